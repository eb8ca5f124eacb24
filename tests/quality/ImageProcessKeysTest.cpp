// The key map of the quality-check window on its own: which button each
// virtual-key code runs, and which keys still reach the focused control.
#include "quality/ImageProcessKeys.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

using quality::ImageProcessKeys;

struct ButtonCase {
    const char* name;
    int code;
    const char* button; // "" for none
};

class KeyButton : public ::testing::TestWithParam<ButtonCase> { };

TEST_P(KeyButton, RunsItsButton)
{
    EXPECT_EQ(ImageProcessKeys::buttonFor(GetParam().code), QString::fromLatin1(GetParam().button));
}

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
    int qtKey;
    const char* text;
    bool reaches;
};

class KeyReachesControl : public ::testing::TestWithParam<ReachCase> { };

TEST_P(KeyReachesControl, AfterTheWindow)
{
    EXPECT_EQ(ImageProcessKeys::reachesControl(GetParam().qtKey, QString::fromUtf8(GetParam().text)),
        GetParam().reaches);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyReachesControl,
    ::testing::Values(ReachCase { "TypedDigit", Qt::Key_3, "3", true },
        ReachCase { "TypedLetter", Qt::Key_K, "k", true },
        ReachCase { "TypedBlank", Qt::Key_Space, " ", true },
        ReachCase { "TypedChinese", Qt::Key_unknown, "页", true },
        ReachCase { "Backspace", Qt::Key_Backspace, "\b", true },
        ReachCase { "Return", Qt::Key_Return, "\r", true },
        ReachCase { "KeypadEnter", Qt::Key_Enter, "\r", true }, ReachCase { "Tab", Qt::Key_Tab, "\t", true },
        ReachCase { "Backtab", Qt::Key_Backtab, "", true }, ReachCase { "F2", Qt::Key_F2, "", false },
        ReachCase { "Delete", Qt::Key_Delete, "", false }, ReachCase { "Home", Qt::Key_Home, "", false },
        ReachCase { "LeftArrow", Qt::Key_Left, "", false },
        ReachCase { "Escape", Qt::Key_Escape, "\x1b", false },
        ReachCase { "ShiftAlone", Qt::Key_Shift, "", false }),
    testenv::rowsNamedBy(&ReachCase::name));

} // namespace
