#pragma once
// The keys of the quality-check window: it sees every key to the window
// before the control that has the focus. A key of the key map
// (ImageProcessKeys) runs its button's click, whatever the button's state;
// what is typed into the page box is the box's, except Enter, which goes to
// the page. While a command runs every key is refused.
#include <QObject>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace quality {

class ImageProcessCommands;

class ImageProcessKeyboard : public QObject {
    Q_OBJECT
public:
    // Filters the application's keys for window; pageBoxEnter runs Enter in
    // pageBox.
    ImageProcessKeyboard(QWidget* window, const ImageProcessCommands& commands, const QLineEdit* pageBox,
        std::function<void()> pageBoxEnter);
    ~ImageProcessKeyboard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The window's key-down handler; true when the key goes no further.
    bool windowKeyDown(QKeyEvent* e);

    QWidget* m_window;
    const ImageProcessCommands& m_commands;
    const QLineEdit* m_pageBox;
    std::function<void()> m_pageBoxEnter;
};

} // namespace quality
