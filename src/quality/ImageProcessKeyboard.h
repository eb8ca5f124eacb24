#pragma once
// The keys of the quality-check window: it sees every key to the window
// before the control that has the focus. A key of the key map
// (ImageProcessKeys) runs its button's click, whatever the button's state and
// whatever has the focus (a letter in the page box too); Enter in the page
// box goes to the page, through the host. The other keys reach a focused
// text box (digits, Backspace, Home, End, the arrows); a focused button gets
// none of them, so Space or Enter never repeats the last click. While a
// command runs every key is refused.
#include <QObject>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace quality {

class ImageProcessCommands;

class ImageProcessKeyboard : public QObject {
    Q_OBJECT
public:
    class Host {
    public:
        // Enter (or the keypad's Enter) in the page box.
        virtual void pageBoxEnter() = 0;

    protected:
        ~Host() = default;
    };

    // Filters the application's keys for window.
    ImageProcessKeyboard(
        QWidget* window, const ImageProcessCommands& commands, const QLineEdit* pageBox, Host& host);
    ~ImageProcessKeyboard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The window's key-down handler; true when the key goes no further.
    bool windowKeyDown(QKeyEvent* e);

    QWidget* m_window;
    const ImageProcessCommands& m_commands;
    const QLineEdit* m_pageBox;
    Host& m_host;
};

} // namespace quality
