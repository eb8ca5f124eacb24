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
    // True for a key the map does not name that still reaches the focused
    // control after the window has seen it: every such key reaches a text
    // box; any other control (a button) gets only Tab and Backtab, which
    // move the focus.
    static bool reachesFocus(int qtKey, bool focusTakesText);
};

} // namespace quality
