/*
 * Checks viewer::PageGrouping, which places a page into a group of one, two, four or eight views,
 * picks the selected view, works out the next and previous paging targets and decides whether the
 * paging buttons are enabled. The fill cases pass the page through clampPage first, so
 * out-of-range pages are covered too. Separate tests pin the results when fill's last flag is true
 * or when the document has no entries.
 */
#include "viewer/PageGrouping.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <vector>

using viewer::PageGrouping;

namespace {

struct FillCase {
    const char* what;
    int mode;
    int page;
    int pageCount;
    // Only as many views as the row lists are compared, so a row may leave the later views
    // unchecked.
    std::vector<int> pages; // the mode's views, 0 = emptied
    int selectedView;
};

class FillTest : public ::testing::TestWithParam<FillCase> { };

TEST_P(FillTest, GroupAndSelectedView)
{
    const FillCase& c = GetParam();
    // Clamping turns -3 and 0 into 1, and 15 of 10 into 10, which is what the rows expect.
    const int n = PageGrouping::clampPage(c.page, c.pageCount);
    const viewer::GroupFill f = PageGrouping::fill(c.mode, n, c.pageCount, false);
    ASSERT_TRUE(f.changes) << c.what;
    for (size_t i = 0; i < c.pages.size(); ++i)
        EXPECT_EQ(f.pages[i], c.pages[i]) << c.what << " view " << i;
    ASSERT_TRUE(f.selectedViewIndex.has_value());
    EXPECT_EQ(*f.selectedViewIndex, c.selectedView) << c.what;
}

// Groups start at a multiple of the mode plus one, and the selected view is the page's offset
// within the group. Page 6 with four views gives pages 5 to 8 and view 1; page 18 of 20 with eight
// gives 17 to 20, four empty views and view 1. Mode 3 acts as one page.
INSTANTIATE_TEST_SUITE_P(Modes, FillTest,
    ::testing::Values(FillCase { "one page, first", 1, 1, 10, { 1 }, 0 },
        FillCase { "one page, below 1 selects 1", 1, -3, 10, { 1 }, 0 },
        FillCase { "one page, zero selects 1", 1, 0, 10, { 1 }, 0 },
        FillCase { "one page, beyond the end selects the last", 1, 15, 10, { 10 }, 0 },
        FillCase { "other modes count as one page", 3, 4, 10, { 4 }, 0 },
        FillCase { "two pages, odd page left", 2, 3, 10, { 3, 4 }, 0 },
        FillCase { "two pages, even page right", 2, 4, 10, { 3, 4 }, 1 },
        FillCase { "two pages, last odd page alone", 2, 5, 5, { 5, 0 }, 0 },
        FillCase { "four pages, page 6", 4, 6, 10, { 5, 6, 7, 8 }, 1 },
        FillCase { "four pages, last group partly empty", 4, 9, 10, { 9, 10, 0, 0 }, 0 },
        FillCase { "four pages, page 10", 4, 10, 10, { 9, 10, 0, 0 }, 1 },
        FillCase { "eight pages, page 1", 8, 1, 20, { 1, 2, 3, 4, 5, 6, 7, 8 }, 0 },
        FillCase { "eight pages, page 16", 8, 16, 20, { 9, 10, 11, 12, 13, 14, 15, 16 }, 7 },
        FillCase { "eight pages, page 18 of 20", 8, 18, 20, { 17, 18, 19, 20, 0, 0, 0, 0 }, 1 }),
    testenv::rowsNamedBy(&FillCase::what));

TEST(PageGroupingFill, OnePageOutsideTheDocumentChangesNothing)
{
    const viewer::GroupFill f = PageGrouping::fill(1, 0, 0, true);
    EXPECT_FALSE(f.changes);
    EXPECT_FALSE(f.selectedViewIndex.has_value());
}

TEST(PageGroupingFill, EmptyPageBoxLoadsNothing)
{
    EXPECT_FALSE(PageGrouping::fill(2, 3, 10, true).changes);
    const viewer::GroupFill four = PageGrouping::fill(4, 6, 10, true);
    EXPECT_FALSE(four.changes);
    // With the flag set, four views still report view 0 as selected even though nothing changes.
    EXPECT_EQ(four.selectedViewIndex, 0);
}

struct PagingCase {
    const char* what;
    int mode;
    const char* firstTag;
    int picked; // page box's picked index (one-page PrePage) or the box's page number (NextPage)
    int entries;
    int next;
    int pre;
};

class PagingTest : public ::testing::TestWithParam<PagingCase> { };

TEST_P(PagingTest, Targets)
{
    const PagingCase& c = GetParam();
    const QString tag = QString::fromLatin1(c.firstTag);
    // The box text passed to nextTarget is the one-based page, picked plus one.
    EXPECT_EQ(PageGrouping::nextTarget(c.mode, tag, QString::number(c.picked + 1), c.entries), c.next)
        << c.what;
    EXPECT_EQ(PageGrouping::preTarget(c.mode, tag, c.picked, c.entries), c.pre) << c.what;
}

// Next is the first tag plus the mode, capped at entries (9 + 4 = 13 gives 10). Previous is the
// picked value, at least 1, for one and two views, but the first tag minus the mode for four and
// eight (17 - 8 = 9). An empty tag makes next read the box, 5, giving 6.
INSTANTIATE_TEST_SUITE_P(Modes, PagingTest,
    ::testing::Values(PagingCase { "one page, page 1", 1, "1", 0, 10, 2, 1 },
        PagingCase { "one page, page 2", 1, "2", 1, 10, 3, 1 },
        PagingCase { "one page, page 7", 1, "7", 6, 10, 8, 6 },
        PagingCase { "one page, last", 1, "10", 9, 10, 10, 9 },
        PagingCase { "one page, empty tag reads the box", 1, "", 4, 10, 6, 4 },
        PagingCase { "two pages, pair (1,2)", 2, "1", 0, 10, 3, 1 },
        PagingCase { "two pages, pair (5,6)", 2, "5", 4, 10, 7, 4 },
        PagingCase { "two pages, last pair", 2, "9", 8, 10, 10, 8 },
        PagingCase { "four pages, group 5-8", 4, "5", 5, 10, 9, 1 },
        PagingCase { "four pages, group 9-12", 4, "9", 8, 10, 10, 5 },
        PagingCase { "eight pages, group 9-16", 8, "9", 8, 20, 17, 1 },
        PagingCase { "eight pages, group 17-24", 8, "17", 16, 20, 20, 9 }),
    testenv::rowsNamedBy(&PagingCase::what));

TEST(PageGroupingPaging, NoEntriesNoTarget)
{
    EXPECT_FALSE(PageGrouping::nextTarget(1, QStringLiteral("1"), QStringLiteral("1"), 0).has_value());
    EXPECT_FALSE(PageGrouping::preTarget(1, QStringLiteral("1"), 0, 0).has_value());
}

struct EnableCase {
    const char* what;
    const char* firstTag;
    const char* lastTag;
    int entries;
    bool pre;
    bool next;
};

class EnableTest : public ::testing::TestWithParam<EnableCase> { };

TEST_P(EnableTest, Buttons)
{
    const EnableCase& c = GetParam();
    EXPECT_EQ(PageGrouping::preEnabled(QString::fromLatin1(c.firstTag)), c.pre) << c.firstTag;
    EXPECT_EQ(PageGrouping::nextEnabled(QString::fromLatin1(c.lastTag), c.entries), c.next) << c.lastTag;
}

// Previous is enabled unless the first tag is "1"; next needs a non-empty last tag below the entry
// count.
INSTANTIATE_TEST_SUITE_P(Ends, EnableTest,
    ::testing::Values(EnableCase { "first page", "1", "1", 10, false, true },
        EnableCase { "last page", "10", "10", 10, true, false },
        EnableCase { "one page only", "1", "1", 1, false, false },
        EnableCase { "last view empty", "9", "", 10, true, false },
        EnableCase { "a group inside", "5", "8", 10, true, true }),
    testenv::rowsNamedBy(&EnableCase::what));

} // namespace
