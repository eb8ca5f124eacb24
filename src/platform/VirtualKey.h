#pragma once
// Windows virtual-key codes for Qt keys. Key handlers compare these codes,
// never Qt key values: a letter has the code of its capital whatever the
// case typed, a shifted punctuation key the code of its key on a US layout.
#include <Qt>

namespace platform {

// The virtual-key code of a Qt key (Qt::Key), or 0 for a key without one.
// keypad: the key came from the numeric keypad (Qt::KeypadModifier), whose
// digits and operators have codes of their own.
int virtualKey(int qtKey, bool keypad = false);

// The Windows shift-state value of modifiers: 1 Shift, 2 Ctrl, 4 Alt, summed.
int shiftState(Qt::KeyboardModifiers modifiers);

} // namespace platform
