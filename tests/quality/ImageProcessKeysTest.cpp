// The key map of the quality-check window on its own: which button each
// virtual-key code runs, and which other keys still reach the focused control.
#include "quality/ImageProcessKeys.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

using quality::ImageProcessKeys;

struct ButtonCase {
    const char* name;
    // Virtual-key code; letters are given as uppercase characters, so 'Q' is 81.
    int code;
    const char* button; // "" for none
};

class KeyButton : public ::testing::TestWithParam<ButtonCase> { };

TEST_P(KeyButton, RunsItsButton)
{
    // An empty `button` expects buttonFor to return an empty string.
    EXPECT_EQ(ImageProcessKeys::buttonFor(GetParam().code), QString::fromLatin1(GetParam().button));
}

// Comma, period and Delete run buttons through codes 188, 190 and 46, while A, F2 (113), F5 (116),
// keypad 6 (102) and 0 run nothing.
INSTANTIATE_TEST_SUITE_P(Keys, KeyButton,
    ::testing::Values(ButtonCase { "Comma188IsPreviousPage", 188, "btnPrePage" },
        ButtonCase { "Period190IsNextPage", 190, "btnNextPage" },
        ButtonCase { "QTurnsLeft90", 'Q', "btnLeft90" }, ButtonCase { "WTurnsRight90", 'W', "btnRight90" },
        ButtonCase { "ETurns180", 'E', "btnRotate180" },
        ButtonCase { "RTurnsLeftOneDegree", 'R', "btn1Rotate" },
        ButtonCase { "TTurnsRightOneDegree", 'T', "btnRotate1" },
        ButtonCase { "ZRemovesTheBorder", 'Z', "btnBackClear" },
        ButtonCase { "XDespeckles", 'X', "btnDespeckle" }, ButtonCase { "CDeskews", 'C', "btnAutoDeskew" },
        ButtonCase { "VRemovesPunchHoles", 'V', "btnBlobRemoval" },
        ButtonCase { "BRemovesLines", 'B', "btnLineRemoval" },
        ButtonCase { "FSavesAndGoesOn", 'F', "btnSaveGotoNextPage" },
        ButtonCase { "HUndoes", 'H', "btnCancle" },
        ButtonCase { "Delete46DeletesThePage", 46, "btnDeletePage" }, ButtonCase { "AHasNoButton", 'A', "" },
        ButtonCase { "F2Code113RunsNothing", 113, "" }, ButtonCase { "F5Code116RunsNothing", 116, "" },
        ButtonCase { "Keypad6Code102RunsNothing", 102, "" }, ButtonCase { "ZeroRunsNothing", 0, "" }),
    testenv::rowsNamedBy(&ButtonCase::name));

struct ReachCase {
    const char* name;
    // Qt key of a key the map does not name.
    int qtKey;
    // Whether a focused text box gets the key.
    bool reachesTextBox;
    // Whether a focused button gets the key.
    bool reachesButton;
};

class KeyReachesFocus : public ::testing::TestWithParam<ReachCase> { };

// A key the map does not name: a focused text box gets it, a focused button
// only when it moves the focus (Space and Enter click nothing there).
TEST_P(KeyReachesFocus, AfterTheWindow)
{
    // The second argument picks the focused control: true for a text box, false for a button.
    EXPECT_EQ(ImageProcessKeys::reachesFocus(GetParam().qtKey, true), GetParam().reachesTextBox);
    EXPECT_EQ(ImageProcessKeys::reachesFocus(GetParam().qtKey, false), GetParam().reachesButton);
}

// Every row reaches a text box, including Qt::Key_unknown for typed Chinese; only Tab and Backtab
// also reach a button, since they move the focus.
INSTANTIATE_TEST_SUITE_P(Keys, KeyReachesFocus,
    ::testing::Values(ReachCase { "TypedDigit", Qt::Key_3, true, false },
        ReachCase { "TypedLetter", Qt::Key_K, true, false },
        ReachCase { "TypedBlank", Qt::Key_Space, true, false },
        ReachCase { "TypedChinese", Qt::Key_unknown, true, false },
        ReachCase { "Backspace", Qt::Key_Backspace, true, false },
        ReachCase { "Return", Qt::Key_Return, true, false },
        ReachCase { "KeypadEnter", Qt::Key_Enter, true, false }, ReachCase { "Tab", Qt::Key_Tab, true, true },
        ReachCase { "Backtab", Qt::Key_Backtab, true, true }, ReachCase { "F2", Qt::Key_F2, true, false },
        ReachCase { "Delete", Qt::Key_Delete, true, false }, ReachCase { "Home", Qt::Key_Home, true, false },
        ReachCase { "End", Qt::Key_End, true, false }, ReachCase { "LeftArrow", Qt::Key_Left, true, false },
        ReachCase { "Escape", Qt::Key_Escape, true, false },
        ReachCase { "ShiftAlone", Qt::Key_Shift, true, false }),
    testenv::rowsNamedBy(&ReachCase::name));

} // namespace
