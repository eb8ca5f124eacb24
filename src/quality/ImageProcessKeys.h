#pragma once
// The key map of the quality-check window: which button's click a key runs.
// Keys are Windows virtual-key codes (a letter by its capital whatever the
// case typed); the table is searched in its order and the first match wins.
// Function keys and the numeric keypad run nothing.
#include <QString>

namespace quality {

struct ImageProcessKeys {
    // The objectName of the button whose click the key runs; "" for none.
    static QString buttonFor(int virtualKeyCode);
    // True for keys that still reach the focused control after the window
    // has seen them: typed characters, Backspace, Enter and Tab.
    static bool reachesControl(int qtKey, const QString& text);
};

} // namespace quality
