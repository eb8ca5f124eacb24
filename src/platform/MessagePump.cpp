#include "platform/MessagePump.h"

#include "platform/InputStamps.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputEvent>
#include <QObject>

namespace platform {

namespace {
int g_busy = 0;

bool isInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

// The one filter of the application's input. The window system's input
// reaches a window before any widget in it, so input dropped here moves no
// focus and clicks nothing. While a command runs, all of it is dropped (and
// the close box); afterwards, input stamped before the floor
// (inputstamps::dropUntilNow) is dropped too.
class InputDropper : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        const bool input = isInput(t);
        quint64 stamp = 0;
        if (input && e->isInputEvent()) {
            stamp = static_cast<QInputEvent*>(e)->timestamp();
            inputstamps::observe(stamp);
        }
        const bool closeBox = t == QEvent::Close && e->spontaneous();
        const bool drop = (g_busy > 0 && (input || closeBox)) || (input && inputstamps::tooEarly(stamp));
        if (drop) {
            e->ignore();
            return true;
        }
        return QObject::eventFilter(watched, e);
    }
};

} // namespace

void installInputFilter()
{
    static InputDropper* dropper = nullptr;
    if (!dropper && QCoreApplication::instance()) {
        dropper = new InputDropper;
        dropper->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(dropper);
    }
}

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
    installInputFilter();
    ++g_busy;
}

BusyGuard::~BusyGuard()
{
    // What the operator did while the command ran may still be on its way.
    if (--g_busy == 0)
        inputstamps::dropUntilNow();
}

bool BusyGuard::busy()
{
    return g_busy > 0;
}

BusyPause::BusyPause()
    : m_saved(g_busy)
{
    // The box takes only what is done once it is up.
    if (m_saved > 0)
        inputstamps::dropUntilNow();
    g_busy = 0;
}

BusyPause::~BusyPause()
{
    g_busy = m_saved;
}

} // namespace platform
