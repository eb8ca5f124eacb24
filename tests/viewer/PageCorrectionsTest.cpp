/*
 * Pins the pure helpers of viewer::PageCorrections with case tables: the punch-hole search strip
 * for a location and page size, the text darkness options derived from a level, and the message
 * naming the pages that failed to save.
 */
#include "viewer/PageCorrections.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace pc = viewer::PageCorrections;

namespace {

struct AreaCase {
    const char* name;
    int location, width, height, divisor;
    pc::Area area;
};

class PunchHoleArea : public ::testing::TestWithParam<AreaCase> { };

TEST_P(PunchHoleArea, ByLocation)
{
    const AreaCase& c = GetParam();
    const pc::Area a = pc::punchHoleArea(c.location, c.width, c.height, c.divisor);
    EXPECT_EQ(a.left, c.area.left);
    EXPECT_EQ(a.top, c.area.top);
    EXPECT_EQ(a.width, c.area.width);
    EXPECT_EQ(a.height, c.area.height);
}

// Strips are the page size over the divisor, with each edge rounded half to even on its own: 2553
// / 6 = 425.5 gives width 426, while 2553 * 5 / 6 = 2127.5 gives left 2128. Likewise 802 / 4 =
// 200.5 gives 200, while 601.5 gives 602.
INSTANTIATE_TEST_SUITE_P(Sixths, PunchHoleArea,
    ::testing::Values(AreaCase { "whole_page", 0, 2400, 600, 6, { 0, 0, 0, 0 } },
        AreaCase { "left", 1, 2400, 600, 6, { 0, 0, 400, 600 } },
        AreaCase { "right_half_to_even", 2, 2553, 600, 6, { 2128, 0, 426, 600 } },
        AreaCase { "top", 3, 2400, 600, 6, { 0, 0, 2400, 100 } },
        AreaCase { "bottom_is_the_bottom_strip", 4, 2400, 600, 6, { 0, 500, 2400, 100 } },
        AreaCase { "unknown_location_whole_page", 9, 2400, 600, 6, { 0, 0, 0, 0 } },
        AreaCase { "quarters_left", 1, 2402, 800, 4, { 0, 0, 600, 800 } },
        AreaCase { "quarters_bottom_strip", 4, 2400, 802, 4, { 0, 602, 2400, 200 } },
        AreaCase { "bottom_edge_rounded_on_its_own", 4, 2400, 2553, 6, { 0, 2128, 2400, 426 } }),
    testenv::rowsNamedBy(&AreaCase::name));

struct LevelCase {
    const char* name;
    int level, low, high;
};

class TextDarknessLevels : public ::testing::TestWithParam<LevelCase> { };

// Low is the level minus 20 but never below 1 (170 gives 150, while 20 and 15 give 1). High is the
// level itself, and the two flags stay 1 and 0.
TEST_P(TextDarknessLevels, LowLevelTwentyBelowAtLeastOne)
{
    const LevelCase& c = GetParam();
    const imaging::TextDarknessOptions o = pc::textDarknessOptions(c.level, pc::kViewerCleanUp);
    EXPECT_EQ(o.low, c.low);
    EXPECT_EQ(o.high, c.high);
    EXPECT_EQ(o.flag1, 1);
    EXPECT_EQ(o.flag2, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, TextDarknessLevels,
    ::testing::Values(LevelCase { "l170", 170, 150, 170 }, LevelCase { "l20", 20, 1, 20 },
        LevelCase { "l15", 15, 1, 15 }, LevelCase { "l21", 21, 1, 21 }, LevelCase { "l255", 255, 235, 255 }),
    testenv::rowsNamedBy(&LevelCase::name));

TEST(PageCorrectionsText, FailedSavesNameThePages)
{
    EXPECT_EQ(pc::failedSavesText({ 2, 5 }), QStringLiteral("以下页保存失败：2、5"));
}

} // namespace
