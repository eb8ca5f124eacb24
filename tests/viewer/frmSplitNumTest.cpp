/*
 * Tests frmSplitNum, which asks how many pieces a page is split into and whether they sit side by
 * side or one above the other. After InitFrom the box reads 2 and optSplitType(1) is checked; each
 * row may type a count and tick an option before closing, and the test checks IsSuccess,
 * SplitPageNum and iSplitType.
 */
#include "viewer/frmSplitNum.h"

#include "support/CaseName.h"
#include "support/DialogDriver.h"
#include "support/TestEnv.h"

#include <QRadioButton>

#include <gtest/gtest.h>

using namespace testenv;

namespace {

// One row: the text typed, the option ticked, the closing button and the expected result fields.
struct SplitCase {
    const char* name;
    const char* typed; // nullptr: leave the box as it opens
    const char* option; // nullptr: leave the option as it opens
    const char* button; // nullptr: the close box
    bool success;
    int pieces;
    int type;
};

class SplitNum : public ::testing::TestWithParam<SplitCase> {
protected:
    testenv::TestEnv env;
};

TEST_P(SplitNum, ResultFields)
{
    const SplitCase& c = GetParam();
    frmSplitNum dlg;
    dlg.InitFrom();
    testenv::onNextModal([&](QWidget* w) {
        if (c.typed)
            typeInto(w, QStringLiteral("txtSplitNum"), QString::fromUtf8(c.typed));
        answerWith(w, QString::fromLatin1(c.option), c.button);
    });
    dlg.exec();
    EXPECT_EQ(dlg.IsSuccess, c.success);
    // The count and type are compared only on success; cancel rows carry 0 as a filler.
    if (c.success) {
        EXPECT_EQ(dlg.SplitPageNum, c.pieces);
        EXPECT_EQ(dlg.iSplitType, c.type);
    }
}

// Worked counts: "abc" gives 0, "3.5" rounds half to even to 4, "99999" keeps the starting 2, and
// "-3" is taken as typed; the type stays 1 unless optSplitType(0) is ticked.
INSTANTIATE_TEST_SUITE_P(Typed, SplitNum,
    ::testing::Values(SplitCase { "opens_with_two_side_by_side", nullptr, nullptr, "btnOK", true, 2, 1 },
        SplitCase { "three_one_above_the_other", "3", "optSplitType(0)", "btnOK", true, 3, 0 },
        SplitCase { "side_by_side_ticked", "4", "optSplitType(1)", "btnOK", true, 4, 1 },
        SplitCase { "not_a_number_is_zero", "abc", nullptr, "btnOK", true, 0, 1 },
        SplitCase { "half_goes_to_even", "3.5", nullptr, "btnOK", true, 4, 1 },
        SplitCase { "beyond_16_bits_keeps_two", "99999", nullptr, "btnOK", true, 2, 1 },
        SplitCase { "negative_as_typed", "-3", nullptr, "btnOK", true, -3, 1 },
        SplitCase { "cancel", "5", nullptr, "btnCancle", false, 0, 0 },
        SplitCase { "close_box", "5", nullptr, nullptr, false, 0, 0 }),
    testenv::rowsNamedBy(&SplitCase::name));

TEST(SplitNumDialog, OpensAsGiven)
{
    testenv::TestEnv env;
    frmSplitNum dlg;
    dlg.InitFrom();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("页分割"));
    // SplitPageNum already holds 2 straight after InitFrom, before exec has run.
    EXPECT_EQ(dlg.SplitPageNum, 2);
    EXPECT_TRUE(dlg.findChild<QRadioButton*>(QStringLiteral("optSplitType(1)"))->isChecked());
    EXPECT_EQ(
        dlg.findChild<QRadioButton*>(QStringLiteral("optSplitType(1)"))->text(), QStringLiteral("左右分割"));
    EXPECT_EQ(
        dlg.findChild<QRadioButton*>(QStringLiteral("optSplitType(0)"))->text(), QStringLiteral("上下分割"));
    EXPECT_EQ(dlg.findChild<QLineEdit*>(QStringLiteral("txtSplitNum"))->text(), QStringLiteral("2"));
}

} // namespace
