#include "platform/MessagePump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace platform {

namespace {
int g_busy = 0;

// Drops user input while a command runs.
class InputDropper : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (g_busy > 0) {
            switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Close:
                if (e->type() == QEvent::Close && !e->spontaneous())
                    break;
                e->ignore();
                return true;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, e);
    }
};

void ensureFilter()
{
    static InputDropper* dropper = nullptr;
    if (!dropper && QCoreApplication::instance()) {
        dropper = new InputDropper;
        dropper->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(dropper);
    }
}
} // namespace

void pumpMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void dropPendingInput()
{
    if (!QCoreApplication::instance() || g_busy > 0)
        return;
    BusyGuard drop;
    QCoreApplication::processEvents();
}

BusyGuard::BusyGuard()
{
    ensureFilter();
    ++g_busy;
}

BusyGuard::~BusyGuard()
{
    --g_busy;
}

bool BusyGuard::busy()
{
    return g_busy > 0;
}

BusyPause::BusyPause()
    : m_saved(g_busy)
{
    g_busy = 0;
}

BusyPause::~BusyPause()
{
    g_busy = m_saved;
}

} // namespace platform
