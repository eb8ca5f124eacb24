/*
 * Checks three things: the mapping from Qt key codes to Windows virtual-key codes, with a keypad
 * flag; the modifier sum that shiftState builds; and the fifteen-twips-per-pixel conversions.
 */
#include "platform/VirtualKey.h"
#include "platform/Twips.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    int qtKey;
    // Set for keys on the keypad, where the digits map to 96 to 105 instead of 48 to 57.
    bool keypad;
    int code;
};

class VirtualKeyTest : public ::testing::TestWithParam<KeyCase> { };

TEST_P(VirtualKeyTest, MapsQtKeysToWindowsCodes)
{
    EXPECT_EQ(platform::virtualKey(GetParam().qtKey, GetParam().keypad), GetParam().code)
        << "Qt key 0x" << std::hex << GetParam().qtKey;
}

// Keys without a mapping give 0. Less and Greater share the codes of Comma and Period, and Exclam
// gives the code of the 1 key.
INSTANTIATE_TEST_SUITE_P(Table, VirtualKeyTest,
    ::testing::Values(KeyCase { Qt::Key_A, false, 65 }, KeyCase { Qt::Key_Z, false, 90 },
        KeyCase { Qt::Key_0, false, 48 }, KeyCase { Qt::Key_9, false, 57 }, KeyCase { Qt::Key_0, true, 96 },
        KeyCase { Qt::Key_9, true, 105 }, KeyCase { Qt::Key_Delete, false, 46 },
        KeyCase { Qt::Key_PageUp, false, 33 }, KeyCase { Qt::Key_PageDown, false, 34 },
        KeyCase { Qt::Key_Comma, false, 188 }, KeyCase { Qt::Key_Less, false, 188 },
        KeyCase { Qt::Key_Period, false, 190 }, KeyCase { Qt::Key_Greater, false, 190 },
        KeyCase { Qt::Key_Space, false, 32 }, KeyCase { Qt::Key_F1, false, 112 },
        KeyCase { Qt::Key_F12, false, 123 }, KeyCase { Qt::Key_Left, false, 37 },
        KeyCase { Qt::Key_Up, false, 38 }, KeyCase { Qt::Key_Right, false, 39 },
        KeyCase { Qt::Key_Down, false, 40 }, KeyCase { Qt::Key_Return, false, 13 },
        KeyCase { Qt::Key_Enter, true, 13 }, KeyCase { Qt::Key_Escape, false, 27 },
        KeyCase { Qt::Key_Home, false, 36 }, KeyCase { Qt::Key_End, false, 35 },
        KeyCase { Qt::Key_Insert, false, 45 }, KeyCase { Qt::Key_Backspace, false, 8 },
        KeyCase { Qt::Key_Plus, true, 107 }, KeyCase { Qt::Key_Minus, false, 189 },
        KeyCase { Qt::Key_Exclam, false, 49 }, KeyCase { Qt::Key_unknown, false, 0 },
        KeyCase { Qt::Key_VolumeUp, false, 0 }),
    [](const auto& info) {
        // Rows are named by code and index, because several rows share a code such as 0 or 188 and
        // test names must be unique.
        return "vk" + std::to_string(info.param.code) + "_" + std::to_string(info.index);
    });

TEST(ShiftState, SumsShiftCtrlAlt)
{
    EXPECT_EQ(platform::shiftState(Qt::NoModifier), 0);
    EXPECT_EQ(platform::shiftState(Qt::ControlModifier), 2);
    // Shift counts 1, Control 2 and Alt 4, so Shift with Alt is 5; the keypad modifier adds
    // nothing.
    EXPECT_EQ(platform::shiftState(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(platform::shiftState(Qt::ControlModifier | Qt::KeypadModifier), 2);
}

TEST(Twips, FifteenPerPixel)
{
    // static_assert needs a constant expression, so pixelsToTwips is checked at compile time: 2
    // pixels times 15 gives 30.
    static_assert(platform::pixelsToTwips(2) == 30);
    EXPECT_DOUBLE_EQ(platform::twipsToPixels(45), 3.0);
}

} // namespace
