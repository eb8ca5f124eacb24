/*
 * Tests frmMergeSetting, which shows the previous and next pages and lets the user merge with
 * either one, one above the other or side by side. The fixture writes two drawn pages as TIFF
 * files; InitFrom takes their two paths, with an empty path standing for a missing neighbour.
 * Tests check the result fields for each option and button, what the views and buttons show when a
 * neighbour is missing, and the captions.
 */
#include "viewer/frmMergeSetting.h"

#include "ViewerTestDocument.h"
#include "support/CaseName.h"
#include "support/DialogDriver.h"
#include "viewer/PageView.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace viewertest;
using namespace testenv;

namespace {

class MergeSetting : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both files live in the test's own folder; an ASSERT in SetUp stops the test if a page
        // cannot be written.
        prePath = env.path(QStringLiteral("pre.tif"));
        nextPath = env.path(QStringLiteral("next.tif"));
        ASSERT_TRUE(writePage(prePath, drawnPage(1, 1)));
        // The next page is drawn with 8 as its second argument, and the neighbour test later reads
        // it back at 8 bits per pixel.
        ASSERT_TRUE(writePage(nextPath, drawnPage(2, 8)));
    }
    testenv::TestEnv env;
    QString prePath, nextPath;
};

// Expected results: type -1 for the previous page, 1 for the next and 0 when cancelled; upDown is
// true unless optType(1) was ticked.
struct MergeCase {
    const char* name;
    const char* option; // nullptr: as opened ("上下合并")
    const char* button; // nullptr: the close box
    bool success;
    int type;
    bool upDown;
};

class MergeChoice : public MergeSetting, public ::testing::WithParamInterface<MergeCase> { };

TEST_P(MergeChoice, ResultFields)
{
    const MergeCase& c = GetParam();
    frmMergeSetting dlg;
    dlg.InitFrom(prePath, nextPath);
    testenv::onNextModal([&](QWidget* w) { answerWith(w, QString::fromLatin1(c.option), c.button); });
    dlg.exec();
    EXPECT_EQ(dlg.IsSuccess, c.success);
    EXPECT_EQ(dlg.iMergeType, c.type);
    // bUpDownMerge is checked only on success, so its value after the close box is left unchecked.
    if (c.success) {
        EXPECT_EQ(dlg.bUpDownMerge, c.upDown);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, MergeChoice,
    ::testing::Values(MergeCase { "previous_up_down", nullptr, "btnOpPre", true, -1, true },
        MergeCase { "next_up_down", nullptr, "btnOpNext", true, 1, true },
        MergeCase { "previous_side_by_side", "optType(1)", "btnOpPre", true, -1, false },
        MergeCase { "next_side_by_side", "optType(1)", "btnOpNext", true, 1, false },
        MergeCase { "close_box_cancels", "optType(1)", nullptr, false, 0, false }),
    testenv::rowsNamedBy(&MergeCase::name));

struct NeighbourCase {
    const char* name;
    bool pre, next;
};

class MergeNeighbours : public MergeSetting, public ::testing::WithParamInterface<NeighbourCase> { };

TEST_P(MergeNeighbours, MissingNeighbourHasNoViewAndNoButton)
{
    const NeighbourCase& c = GetParam();
    frmMergeSetting dlg;
    // A missing neighbour is passed as an empty QString.
    dlg.InitFrom(c.pre ? prePath : QString(), c.next ? nextPath : QString());
    auto* pre = dlg.findChild<viewer::PageView*>(QStringLiteral("ImagPrePage"));
    auto* next = dlg.findChild<viewer::PageView*>(QStringLiteral("ImagNextPage"));
    // Both views exist whichever neighbours are given; only their content and their buttons
    // differ.
    ASSERT_TRUE(pre && next);
    EXPECT_EQ(pre->control().hasImage(), c.pre);
    EXPECT_EQ(next->control().hasImage(), c.next);
    EXPECT_EQ(dlg.findChild<QPushButton*>(QStringLiteral("btnOpPre"))->isEnabled(), c.pre);
    EXPECT_EQ(dlg.findChild<QPushButton*>(QStringLiteral("btnOpNext"))->isEnabled(), c.next);
    // A loaded next page keeps its 8 bits per pixel and has fit code 2.
    if (c.next) {
        EXPECT_EQ(next->control().bitsPerPixel(), 8);
        EXPECT_EQ(next->control().fitCode(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, MergeNeighbours,
    ::testing::Values(NeighbourCase { "first_page", false, true }, NeighbourCase { "last_page", true, false },
        NeighbourCase { "middle_page", true, true }),
    testenv::rowsNamedBy(&NeighbourCase::name));

TEST_F(MergeSetting, CaptionsAsGiven)
{
    frmMergeSetting dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("合并页"));
    // The trailing space in the button text is part of the expected caption.
    EXPECT_EQ(
        dlg.findChild<QPushButton*>(QStringLiteral("btnOpNext"))->text(), QStringLiteral("合并后一页 "));
    EXPECT_TRUE(dlg.findChild<QAbstractButton*>(QStringLiteral("optType(0)"))->isChecked());
}

} // namespace
