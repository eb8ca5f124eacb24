#include "batch/ScanMainKeys.h"

#include "platform/MessagePump.h"
#include "platform/VirtualKey.h"
#include "scan/ScanView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

constexpr int kPageUp = 33;
constexpr int kPageDown = 34;

} // namespace

ScanMainKeys::ScanMainKeys(QWidget& window, ScanView& workspace, Host& host)
    : m_window(window)
    , m_workspace(workspace)
    , m_host(host)
{
    qApp->installEventFilter(this);
}

ScanMainKeys::~ScanMainKeys()
{
    qApp->removeEventFilter(this);
}

bool ScanMainKeys::keyDown(QKeyEvent* e)
{
    int code = platform::virtualKey(e->key(), e->modifiers().testFlag(Qt::KeypadModifier));
    if (code == 0)
        return false;
    if (code == kPageUp) {
        m_workspace.PrePage();
        platform::dropPendingInput();
        return true;
    }
    if (code == kPageDown) {
        m_workspace.NextPage();
        platform::dropPendingInput();
        return true;
    }
    // Every other key goes to the workspace's key map first, whatever has
    // the focus (the zoom box too): what the map leaves reaches the control.
    int shift = platform::shiftState(e->modifiers());
    m_workspace.UserControl_KeyDown(code, shift);
    if (code != 0)
        return false;
    // The status panels follow a key command, as they do a toolbar command.
    if (!m_host.windowClosed() && !platform::BusyGuard::busy())
        m_host.keyCommandDone();
    platform::dropPendingInput();
    return true;
}

bool ScanMainKeys::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && !m_host.windowClosed()) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == &m_window && (w == QApplication::focusWidget() || w == &m_window)) {
            if (keyDown(static_cast<QKeyEvent*>(e)))
                return true;
        }
    }
    return QObject::eventFilter(watched, e);
}
