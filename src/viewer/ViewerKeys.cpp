/*
 * Translates Qt key presses into Windows virtual-key codes and hands the four viewer keys to the
 * host. A handled code is set to 0, which is how keyPressed reports the key as taken.
 */
#include "viewer/ViewerKeys.h"

#include "platform/VirtualKey.h"

#include <QKeyEvent>

namespace viewer {

namespace {

// The virtual-key codes the viewer handles.
constexpr int kVkSpace = 32;
constexpr int kVkDelete = 46;
constexpr int kVkComma = 188;
constexpr int kVkPeriod = 190;

} // namespace

void ViewerKeys::UserControl_KeyDown(int& KeyCode)
{
    switch (KeyCode) {
    case kVkSpace:
        // Space is reported as taken even when spacebarDeletes is off.
        KeyCode = 0;
        if (m_host.spacebarDeletes())
            m_host.deleteSelectedPage();
        break;
    case kVkDelete:
        KeyCode = 0;
        m_host.deleteSelectedPage();
        break;
    case kVkComma:
        m_host.pageBack();
        KeyCode = 0;
        break;
    case kVkPeriod:
        m_host.pageOn();
        KeyCode = 0;
        break;
    default:
        break;
    }
}

bool ViewerKeys::keyPressed(const QKeyEvent& event)
{
    int code = platform::virtualKey(event.key(), event.modifiers() & Qt::KeypadModifier);
    // A key that has no virtual-key code is passed on untouched.
    if (code == 0)
        return false;
    UserControl_KeyDown(code);
    // Any other key leaves code non-zero and is passed on.
    return code == 0;
}

} // namespace viewer
