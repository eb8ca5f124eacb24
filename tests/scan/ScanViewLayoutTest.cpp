#include "scan/ScanViewLayout.h"

#include "support/CaseName.h"

#include <QRect>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct LayoutCase {
    const char* what;
    int width, height;
    bool show;
    QRect viewer, panel;
    int tab, frame;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.width << "x" << c.height << (c.show ? " shown" : " hidden");
}

class ScanViewLayoutTest : public ::testing::TestWithParam<LayoutCase> { };

TEST_P(ScanViewLayoutTest, FollowsTheControlSize)
{
    const LayoutCase& c = GetParam();
    const ScanViewLayout l(c.width, c.height, c.show);
    EXPECT_EQ(l.viewer(), c.viewer);
    EXPECT_EQ(l.preview(), c.viewer);
    EXPECT_EQ(l.panel(), c.panel);
    EXPECT_EQ(l.tabHeight(), c.tab);
    EXPECT_EQ(l.frameHeight(), c.frame);
    EXPECT_EQ(l.panelVisible(), c.show);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScanViewLayoutTest,
    ::testing::Values(LayoutCase { "full size with the panel shown", 14205, 11700, true,
                          QRect(3305, 5, 10900, 11700), QRect(0, 5, 3225, 11700), 8600, 8281 },
        LayoutCase { "full size with the panel hidden", 14205, 11700, false, QRect(0, 5, 14205, 11700),
            QRect(0, 5, 3225, 11700), 8600, 8281 },
        // Too small for the tabs: the heights stop at 0.
        LayoutCase { "too small for the tabs", 2000, 1000, true, QRect(3305, 5, 0, 1000),
            QRect(0, 5, 3225, 1000), 0, 0 }),
    testenv::rowsNamedBy(&LayoutCase::what));

// Edges, not sizes, are converted: a rectangle that starts where another
// ends in twips starts where that one ends in pixels, and keeps its own far
// edge (a converted size would end it a pixel short here).
TEST(ScanViewLayout, ConvertsEdgesSoNeighboursStillTouch)
{
    const QRect left = ScanViewLayout::toPixels(QRect(0, 0, 29, 14));
    const QRect right = ScanViewLayout::toPixels(QRect(29, 14, 29, 16));
    EXPECT_EQ(left, QRect(0, 0, 1, 0));
    EXPECT_EQ(right, QRect(1, 0, 2, 2));
    EXPECT_EQ(left.x() + left.width(), right.x());
}

} // namespace
