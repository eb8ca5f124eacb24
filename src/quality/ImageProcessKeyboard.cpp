/*
 * Watches every key press in the application before any control gets it, and acts only on presses
 * aimed at this window's focused widget or at the window itself. While a command is busy the press
 * is swallowed outright; otherwise windowKeyDown decides, where true stops the key here and false
 * lets it reach the control.
 */
#include "quality/ImageProcessKeyboard.h"

#include "platform/VirtualKey.h"
#include "quality/ImageProcessCommands.h"
#include "quality/ImageProcessKeys.h"
#include "ui/TextEntry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace quality {

ImageProcessKeyboard::ImageProcessKeyboard(
    QWidget* window, const ImageProcessCommands& commands, const QLineEdit* pageBox, Host& host)
    : m_window(window)
    , m_commands(commands)
    , m_pageBox(pageBox)
    , m_host(host)
{
    // Installed on qApp rather than on the window, so keys sent to child controls pass through
    // here first; the destructor removes it again.
    qApp->installEventFilter(this);
}

ImageProcessKeyboard::~ImageProcessKeyboard()
{
    qApp->removeEventFilter(this);
}

bool ImageProcessKeyboard::windowKeyDown(QKeyEvent* e)
{
    // A key of the map runs its command whatever has the focus, the page
    // box included.
    const bool keypad = e->modifiers().testFlag(Qt::KeypadModifier);
    // Keypad keys get an empty name, so they never match the map.
    const QString button = keypad ? QString() : ImageProcessKeys::buttonFor(platform::virtualKey(e->key()));
    if (!button.isEmpty()) {
        // The key runs the click whatever the button's state.
        m_commands.click(button);
        return true;
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus == m_pageBox && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        m_host.pageBoxEnter();
        return true;
    }
    return !ImageProcessKeys::reachesFocus(e->key(), ui::takesTypedText(focus));
}

bool ImageProcessKeyboard::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == m_window && (w == QApplication::focusWidget() || w == m_window)) {
            if (m_commands.busy())
                return true;
            if (windowKeyDown(static_cast<QKeyEvent*>(e)))
                return true;
        }
    }
    return QObject::eventFilter(watched, e);
}

} // namespace quality
