/*
 * Checks ViewLayout's arithmetic without widgets. compute takes a view mode and a 12000 x 9000
 * frame and returns a shown flag and a rectangle for each of kViews slots. emptiesAllTags says
 * which modes clear every view's tag. Each parameter row lists the rectangles a mode should show,
 * and every slot past that list must be hidden.
 */
#include "viewer/ViewLayout.h"

#include <gtest/gtest.h>

#include <vector>

using viewer::ViewLayout;

namespace {

// The number of rectangles in views is the number of slots the mode must show.
struct LayoutCase {
    int mode;
    // left, top, width, height for each shown view
    std::vector<std::array<float, 4>> views;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> { };

// A frame of 12000 x 9000 twips.
TEST_P(LayoutTest, Geometry)
{
    const LayoutCase& c = GetParam();
    const auto g = ViewLayout::compute(c.mode, 12000, 9000);
    for (int i = 0; i < ViewLayout::kViews; ++i) {
        // Slot i is expected shown exactly when the row lists a rectangle for it; mode 2 lists
        // two, so slots 2 onward must be hidden.
        const bool shown = i < int(c.views.size());
        EXPECT_EQ(g[i].shown, shown) << "mode " << c.mode << " view " << i;
        if (!shown)
            continue;
        EXPECT_FLOAT_EQ(g[i].left, c.views[i][0]) << "view " << i;
        EXPECT_FLOAT_EQ(g[i].top, c.views[i][1]) << "view " << i;
        EXPECT_FLOAT_EQ(g[i].width, c.views[i][2]) << "view " << i;
        EXPECT_FLOAT_EQ(g[i].height, c.views[i][3]) << "view " << i;
    }
}

// Mode 7 lays out like mode 1. Heights are 8980, 20 under the frame's 9000. In modes 4 and 8 each
// cell is followed by a 5-twip gap: columns step 5990 + 5 = 5995 and 2980 + 5 = 2985, rows step
// 4480 + 5 = 4485.
INSTANTIATE_TEST_SUITE_P(Modes, LayoutTest,
    ::testing::Values(LayoutCase { 1, { { 0, 0, 12000, 8980 } } },
        LayoutCase { 7, { { 0, 0, 12000, 8980 } } },
        LayoutCase { 2, { { 0, 0, 5995, 8980 }, { 5995, 0, 6000, 8980 } } },
        LayoutCase { 4,
            { { 0, 0, 5990, 4480 }, { 5995, 0, 5990, 4480 }, { 0, 4485, 5990, 4480 },
                { 5995, 4485, 5990, 4480 } } },
        LayoutCase { 8,
            { { 0, 0, 2980, 4480 }, { 2985, 0, 2980, 4480 }, { 5970, 0, 2980, 4480 }, { 8955, 0, 2980, 4480 },
                { 0, 4485, 2980, 4480 }, { 2985, 4485, 2980, 4480 }, { 5970, 4485, 2980, 4480 },
                { 8955, 4485, 2980, 4480 } } }),
    [](const auto& info) { return "mode" + std::to_string(info.param.mode); });

TEST(ViewLayout, TagsEmptiedByMode)
{
    // Modes 1 and 5 keep the tags, while modes 2, 4 and 8 empty them all.
    EXPECT_FALSE(ViewLayout::emptiesAllTags(1));
    EXPECT_FALSE(ViewLayout::emptiesAllTags(5));
    EXPECT_TRUE(ViewLayout::emptiesAllTags(2));
    EXPECT_TRUE(ViewLayout::emptiesAllTags(4));
    EXPECT_TRUE(ViewLayout::emptiesAllTags(8));
}

} // namespace
