/*
 * Tests frmPageArea, which lists one ticked row per page along with start and end boxes. InitFrom
 * fills the list from a page count; btnSetting ticks only the typed range after correcting ends
 * that fall outside; OK copies the ticked page numbers into SelectPages and sets IsSelectted. The
 * range tests read the list and boxes inside the modal action and check them once exec has
 * returned.
 */
#include "viewer/frmPageArea.h"

#include "support/CaseName.h"
#include "support/DialogDriver.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testenv;

namespace {

// One row: page count, typed start and end, the 1-based pages expected ticked, and the box texts
// expected after btnSetting.
struct RangeCase {
    const char* name;
    int pages;
    const char* start;
    const char* end;
    QList<int> ticked;
    const char* startAfter;
    const char* endAfter;
};

class PageAreaRange : public ::testing::TestWithParam<RangeCase> {
protected:
    testenv::TestEnv env;
};

TEST_P(PageAreaRange, TicksTheRangeAndCorrectsEndsOutside)
{
    const RangeCase& c = GetParam();
    frmPageArea dlg;
    dlg.InitFrom(c.pages);
    // Filled inside the modal action and compared only after exec returns.
    QList<int> ticked;
    QString startText, endText;
    testenv::onNextModal([&](QWidget* w) {
        typeInto(w, QStringLiteral("txtStartIndex"), QString::fromUtf8(c.start));
        typeInto(w, QStringLiteral("txtEndIndex"), QString::fromUtf8(c.end));
        clickOn(w, QStringLiteral("btnSetting"));
        ticked = tickedRows(w, QStringLiteral("lstPageCount"));
        startText = child<QLineEdit>(w, QStringLiteral("txtStartIndex"))->text();
        endText = child<QLineEdit>(w, QStringLiteral("txtEndIndex"))->text();
        clickOn(w, QStringLiteral("btnOK"));
    });
    dlg.exec();
    EXPECT_EQ(ticked, c.ticked);
    EXPECT_EQ(startText, QString::fromUtf8(c.startAfter));
    EXPECT_EQ(endText, QString::fromUtf8(c.endAfter));
    EXPECT_TRUE(dlg.IsSelectted);
    EXPECT_EQ(dlg.SelectPages, c.ticked);
}

// Worked ends: a start of 0, below 0 or not a number becomes 1 and the box is rewritten; an end of
// 99 or 99999 becomes the count 10; "2.5" rounds half to even to 2 and " 4 pages" reads as 4, with
// both texts left as typed; a start after the end or a start of 99999 ticks nothing.
INSTANTIATE_TEST_SUITE_P(Ends, PageAreaRange,
    ::testing::Values(RangeCase { "inside", 10, "3", "5", { 3, 4, 5 }, "3", "5" },
        RangeCase { "zero_start_becomes_one", 10, "0", "2", { 1, 2 }, "1", "2" },
        RangeCase { "negative_start_becomes_one", 10, "-3", "2", { 1, 2 }, "1", "2" },
        RangeCase { "end_past_count_becomes_count", 10, "8", "99", { 8, 9, 10 }, "8", "10" },
        RangeCase { "start_after_end_ticks_none", 10, "7", "3", {}, "7", "3" },
        RangeCase { "half_start_goes_to_even", 10, "2.5", "3", { 2, 3 }, "2.5", "3" },
        RangeCase { "leading_number_of_text", 10, " 4 pages", "5x", { 4, 5 }, " 4 pages", "5x" },
        RangeCase { "not_a_number_start_is_one", 10, "abc", "2", { 1, 2 }, "1", "2" },
        RangeCase { "start_beyond_16_bits_ticks_none", 10, "99999", "10", {}, "99999", "10" },
        RangeCase { "end_beyond_16_bits_is_count", 10, "9", "99999", { 9, 10 }, "9", "10" }),
    testenv::rowsNamedBy(&RangeCase::name));

// One way of closing, with the expected IsSelectted and SelectPages afterwards.
struct CloseCase {
    const char* name;
    std::function<void(QWidget*)> act;
    bool selected;
    QList<int> pages;
};

class PageAreaClose : public ::testing::TestWithParam<CloseCase> {
protected:
    testenv::TestEnv env;
};

TEST_P(PageAreaClose, ResultFields)
{
    const CloseCase& c = GetParam();
    frmPageArea dlg;
    dlg.InitFrom(4);
    testenv::onNextModal(c.act);
    dlg.exec();
    EXPECT_EQ(dlg.IsSelectted, c.selected);
    EXPECT_EQ(dlg.SelectPages, c.pages);
    // No way of closing raises a prompt.
    EXPECT_TRUE(env.prompts().calls().empty());
}

// Rows open with every page ticked; toggleRow index 1 unticks page 2; btnNoSelect unticks all
// pages and OK still succeeds; Cancel and the close box give false with an empty list; Escape
// leaves the dialog open.
INSTANTIATE_TEST_SUITE_P(Buttons, PageAreaClose,
    ::testing::Values(CloseCase { "ok_takes_every_page",
                          [](QWidget* w) { clickOn(w, QStringLiteral("btnOK")); }, true, { 1, 2, 3, 4 } },
        CloseCase { "unticked_row_left_out",
            [](QWidget* w) {
                toggleRow(w, QStringLiteral("lstPageCount"), 1);
                clickOn(w, QStringLiteral("btnOK"));
            },
            true, { 1, 3, 4 } },
        CloseCase { "none_ticked_gives_empty_list",
            [](QWidget* w) {
                clickOn(w, QStringLiteral("btnNoSelect"));
                clickOn(w, QStringLiteral("btnOK"));
            },
            true, {} },
        CloseCase { "cancel", [](QWidget* w) { clickOn(w, QStringLiteral("btnCancle")); }, false, {} },
        CloseCase { "close_box", [](QWidget* w) { w->close(); }, false, {} },
        CloseCase { "escape_does_not_close_then_cancel",
            [](QWidget* w) {
                QTest::keyClick(w, Qt::Key_Escape);
                EXPECT_TRUE(w->isVisible());
                clickOn(w, QStringLiteral("btnCancle"));
            },
            false, {} }),
    testenv::rowsNamedBy(&CloseCase::name));

// With zero pages the end box reads 0, the list is empty and OK still reports a selection, with no
// pages in it.
TEST(PageArea, NoPagesShowsEmptyListAndEndZero)
{
    testenv::TestEnv env;
    frmPageArea dlg;
    dlg.InitFrom(0);
    QString endText;
    int rows = -1;
    testenv::onNextModal([&](QWidget* w) {
        endText = child<QLineEdit>(w, QStringLiteral("txtEndIndex"))->text();
        rows = child<QListWidget>(w, QStringLiteral("lstPageCount"))->count();
        clickOn(w, QStringLiteral("btnOK"));
    });
    dlg.exec();
    EXPECT_EQ(endText, QStringLiteral("0"));
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(dlg.IsSelectted);
    EXPECT_TRUE(dlg.SelectPages.isEmpty());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("请选择参与批量处理的页"));
}

} // namespace
