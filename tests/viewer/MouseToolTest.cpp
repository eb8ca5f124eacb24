/*
 * Tests the mouse tools that MouseTool::make builds from a numeric code, driving press, move and
 * release on a Viewport and reading its zoom and scroll back. Each case starts from a 1000 x 1000
 * image in a 200 x 200 view at zoom 1, panned to the top-left so that the scroll starts at (0, 0).
 * Codes outside 0..5 yield tool 0, which changes nothing. Every tool must be inactive again after
 * its release. The rectangle and magnifier tools report an overlay only while the button is held.
 */
#include "viewer/MouseTool.h"

#include <gtest/gtest.h>

using viewer::MouseTool;
using viewer::Viewport;

namespace {

Viewport actualSize()
{
    Viewport v;
    v.setImageSize({ 1000, 1000 });
    v.setViewSize({ 200, 200 });
    v.setZoom(1);
    v.panBy(QPointF(1e6, 1e6)); // top-left
    return v;
}

// Press, a move to the midpoint, a move to the end, then release: a full drag as a widget would
// deliver it.
void drag(MouseTool& tool, Viewport& v, QPointF from, QPointF to)
{
    tool.press(v, from);
    tool.move(v, (from + to) / 2);
    tool.move(v, to);
    tool.release(v, to);
}

struct ToolCase {
    int code;
    QPointF from;
    QPointF to;
    double zoom;
    QPointF scroll;
};

class MouseToolTest : public ::testing::TestWithParam<ToolCase> { };

TEST_P(MouseToolTest, DragChangesTheView)
{
    const ToolCase& c = GetParam();
    Viewport v = actualSize();
    auto tool = MouseTool::make(c.code);
    // Codes below 0 or above 5, such as the 9 in the rows, fall back to tool 0.
    EXPECT_EQ(tool->code(), c.code < 0 || c.code > 5 ? 0 : c.code);
    drag(*tool, v, c.from, c.to);
    EXPECT_NEAR(v.zoom(), c.zoom, 1e-9) << "tool " << c.code;
    EXPECT_NEAR(v.scroll().x(), c.scroll.x(), 1e-6) << "tool " << c.code;
    EXPECT_NEAR(v.scroll().y(), c.scroll.y(), 1e-6) << "tool " << c.code;
    EXPECT_FALSE(tool->active());
}

// Worked rows: zoom in gives 4/3 and zoom out 0.75. A 100-wide rectangle in a 200-wide view gives
// zoom 200 / 100 = 2. The hand dragged from (100, 100) to (60, 60) adds 40 to each scroll
// coordinate. The magnifier leaves the view as it was.
INSTANTIATE_TEST_SUITE_P(Codes, MouseToolTest,
    ::testing::Values(ToolCase { 0, { 10, 10 }, { 50, 50 }, 1, { 0, 0 } },
        ToolCase { 9, { 10, 10 }, { 50, 50 }, 1, { 0, 0 } },
        // zoom in about the pointer at (0, 0): the corner stays put
        ToolCase { 1, { 0, 0 }, { 0, 0 }, 4.0 / 3, { 0, 0 } },
        ToolCase { 2, { 0, 0 }, { 0, 0 }, 0.75, { 0, 0 } },
        // a 100 x 100 rectangle at the corner fills the 200 x 200 view
        ToolCase { 3, { 0, 0 }, { 100, 100 }, 2, { 0, 0 } },
        // the hand drags the image 40 pixels left and up
        ToolCase { 4, { 100, 100 }, { 60, 60 }, 1, { 40, 40 } },
        ToolCase { 5, { 100, 100 }, { 60, 60 }, 1, { 0, 0 } }),
    [](const auto& info) { return "code" + std::to_string(info.param.code); });

TEST(MouseTool, OverlaysOnlyWhileHeld)
{
    Viewport v = actualSize();
    auto rect = MouseTool::make(3);
    rect->press(v, { 10, 10 });
    rect->move(v, { 40, 30 });
    EXPECT_EQ(rect->overlay(), MouseTool::Overlay::Rectangle);
    // The rectangle spans from the press point (10, 10) to the current point (40, 30): 30 wide and
    // 20 high.
    EXPECT_EQ(rect->rectangle(), QRectF(10, 10, 30, 20));
    rect->release(v, { 40, 30 });
    EXPECT_EQ(rect->overlay(), MouseTool::Overlay::None);

    auto loupe = MouseTool::make(5);
    loupe->press(v, { 10, 10 });
    EXPECT_EQ(loupe->overlay(), MouseTool::Overlay::Magnifier);
    loupe->release(v, { 10, 10 });
    EXPECT_EQ(loupe->overlay(), MouseTool::Overlay::None);
}

} // namespace
