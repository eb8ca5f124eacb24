// The workspace's key map: the keys pressed inside the control reach it
// before the focus child; it presses the scan and tool buttons by their keys
// and hands every other key to the viewer.
#include "scan/ScanViewKeys.h"

#include "platform/MessagePump.h"
#include "platform/VirtualKey.h"
#include "scan/ScanKeyMap.h"
#include "scan/ScanToolButtons.h"
#include "scan/ScanViewToolTabs.h"
#include "scan/ToolTarget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cstring>

namespace {

const ScanToolButton* findTool(const char* name)
{
    for (const auto list : { ScanToolButtons::singlePage(), ScanToolButtons::chosenPages() }) {
        for (const ScanToolButton& b : list) {
            if (std::strcmp(b.name, name) == 0)
                return &b;
        }
    }
    for (const ScanToolButton* b : { &ScanToolButtons::saveGotoNextPage(), &ScanToolButtons::cancle() }) {
        if (std::strcmp(b->name, name) == 0)
            return b;
    }
    return nullptr;
}

} // namespace

ScanViewKeys::ScanViewKeys(QWidget& control, ScanViewToolTabs& tools, Host& host)
    : m_control(control)
    , m_tools(tools)
    , m_host(host)
{
}

void ScanViewKeys::UserControl_KeyDown(int& KeyCode, int& Shift)
{
    // A key while a command runs is dropped: it must not start a second
    // command inside the first, nor queue one to run after it.
    if (platform::BusyGuard::busy()) {
        KeyCode = 0;
        return;
    }
    const ScanKeyMap::Binding b = ScanKeyMap::lookup(KeyCode, Shift, m_host.panelShown());
    switch (b.kind) {
    case ScanKeyMap::Kind::PassOn:
        m_tools.toolTarget().UserControl_KeyDown(KeyCode, Shift);
        return;
    case ScanKeyMap::Kind::Swallow:
        break;
    case ScanKeyMap::Kind::MovePage:
        KeyCode = 0;
        m_host.movePage();
        return;
    case ScanKeyMap::Kind::ScanButton:
        KeyCode = 0;
        m_host.pressScanButton(b.button);
        return;
    case ScanKeyMap::Kind::ToolButton:
        KeyCode = 0;
        if (const ScanToolButton* tool = findTool(b.button))
            m_tools.pressTool(*tool);
        return;
    }
    KeyCode = 0;
}

bool ScanViewKeys::eventFilter(QObject* watched, QEvent* e)
{
    // The control sees the keys pressed inside it before the child that has
    // the focus. A host that hands its keys over first (the batch work
    // window) has already taken those it handled.
    // A text field inside it (the viewer's zoom and page boxes) gets only
    // the keys the map leaves: digits, Backspace, Enter, Home, End, arrows.
    if (e->type() == QEvent::KeyPress && watched == QApplication::focusWidget() && watched != &m_control
        && m_control.isAncestorOf(static_cast<QWidget*>(watched))) {
        auto* k = static_cast<QKeyEvent*>(e);
        int code = platform::virtualKey(k->key(), k->modifiers().testFlag(Qt::KeypadModifier));
        if (code != 0) {
            int shift = platform::shiftState(k->modifiers());
            UserControl_KeyDown(code, shift);
            if (code == 0) {
                // Keys pressed while the key's command ran are dropped.
                platform::dropPendingInput();
                e->accept();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, e);
}
