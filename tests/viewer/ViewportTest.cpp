/*
 * These tests check the image-to-view geometry in Viewport on its own: zoom bounds, the fit codes,
 * centring, panning limits, zooming about a point and mapping view rectangles back to image
 * pixels. Each test builds a viewport from an image size and a view size, sets a zoom or fit, then
 * checks zoom, scroll or mapped rectangles, with expected numbers worked out from those sizes. The
 * order matters where a zoom is set before panning, because the scroll limits depend on the zoomed
 * image size.
 */
#include "viewer/Viewport.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

using viewer::Viewport;

namespace {

Viewport make(QSize image, QSize view)
{
    Viewport v;
    v.setImageSize(image);
    v.setViewSize(view);
    return v;
}

struct FitCase {
    const char* what;
    QSize image;
    QSize view;
    int code;
    double zoom;
};

class FitTest : public ::testing::TestWithParam<FitCase> { };

TEST_P(FitTest, Zoom)
{
    const FitCase& c = GetParam();
    Viewport v = make(c.image, c.view);
    v.zoomToFit(c.code);
    EXPECT_DOUBLE_EQ(v.zoom(), c.zoom) << c.what;
    EXPECT_EQ(v.scroll(), QPointF(0, 0)) << c.what;
}

// Codes 1 and 2 use the smaller of the two ratios: 620/3508 beats 620/2480. Code 0 uses the width
// alone, 620/2480 = 0.25. Results are held within [0.01, 32], so 500/2 = 250 becomes 32 and
// 100/100000 becomes 0.01.
INSTANTIATE_TEST_SUITE_P(Codes, FitTest,
    ::testing::Values(FitCase { "whole page, tall page", { 2480, 3508 }, { 620, 620 }, 2, 620.0 / 3508 },
        FitCase { "whole page, wide view", { 1000, 500 }, { 500, 500 }, 2, 0.5 },
        FitCase { "code 1 is the whole page too", { 2480, 3508 }, { 620, 620 }, 1, 620.0 / 3508 },
        FitCase { "width", { 2480, 3508 }, { 620, 620 }, 0, 0.25 },
        FitCase { "tiny image held at 3200%", { 2, 2 }, { 500, 500 }, 2, 32.0 },
        FitCase { "huge image held at 1%", { 100000, 100000 }, { 100, 100 }, 2, 0.01 }),
    testenv::rowsNamedBy(&FitCase::what));

TEST(Viewport, ZoomIsBounded)
{
    Viewport v = make({ 100, 100 }, { 100, 100 });
    v.setZoom(1000);
    EXPECT_DOUBLE_EQ(v.zoom(), Viewport::kMaxZoom);
    v.setZoom(0.0001);
    EXPECT_DOUBLE_EQ(v.zoom(), Viewport::kMinZoom);
    v.setZoom(-2);
    EXPECT_DOUBLE_EQ(v.zoom(), Viewport::kMinZoom);
}

TEST(Viewport, SmallImageIsCentred)
{
    Viewport v = make({ 100, 50 }, { 300, 300 });
    v.setZoom(1);
    // At zoom 1, the 100 x 50 image sits at ((300-100)/2, (300-50)/2) = (100, 125), so view point
    // (150, 150) maps to image point (50, 25).
    EXPECT_EQ(v.imageRectInView(), QRectF(100, 125, 100, 50));
    EXPECT_EQ(v.viewToImage(QPointF(150, 150)), QPointF(50, 25));
}

TEST(Viewport, PanStopsAtTheEdges)
{
    Viewport v = make({ 1000, 1000 }, { 100, 100 });
    v.zoomToFit(0); // factor 0.1: the whole image fits
    v.setZoom(1);
    // A positive pan moves the scroll towards the origin, and it stops at 0.
    v.panBy(QPointF(10000, 10000)); // drag far right and down: back to the top-left
    EXPECT_EQ(v.scroll(), QPointF(0, 0));
    v.panBy(QPointF(-10000, -10000));
    // At zoom 1, the 1000-pixel image in a 100-pixel view can scroll at most 1000 - 100 = 900.
    EXPECT_EQ(v.scroll(), QPointF(900, 900));
    EXPECT_EQ(v.visibleImageRect(), QRect(900, 900, 100, 100));
}

TEST(Viewport, ZoomAboutKeepsThePointUnderThePointer)
{
    Viewport v = make({ 1000, 1000 }, { 200, 200 });
    v.setZoom(1);
    const QPointF under = v.viewToImage(QPointF(50, 60));
    v.zoomAbout(QPointF(50, 60), 2);
    const QPointF after = v.viewToImage(QPointF(50, 60));
    EXPECT_NEAR(after.x(), under.x(), 1e-9);
    EXPECT_NEAR(after.y(), under.y(), 1e-9);
}

struct BandCase {
    const char* what;
    double zoom;
    QRect band;
    QRect image;
};

class BandMapTest : public ::testing::TestWithParam<BandCase> { };

// An image of 400 x 400 pixels in a 400 x 400 view, scrolled to the top-left.
TEST_P(BandMapTest, WidgetToImagePixels)
{
    const BandCase& c = GetParam();
    Viewport v = make({ 400, 400 }, { 400, 400 });
    v.setZoom(c.zoom);
    // A very large positive pan brings the scroll to the top-left, as in PanStopsAtTheEdges.
    v.panBy(QPointF(1e6, 1e6));
    EXPECT_EQ(v.viewRectToImage(c.band), c.image) << c.what;
}

// At zoom 2, band 11..15 maps to 5.5..7.5 and is widened to 5..8. At zoom 0.5, the 200-pixel image
// is centred at 100, so band 100..110 maps to 0..20, while band 0..50 lies wholly outside the
// image and gives an empty rect. Bands are also cut to the image edge, so 390..440 becomes
// 390..400.
INSTANTIATE_TEST_SUITE_P(Zooms, BandMapTest,
    ::testing::Values(BandCase { "actual size", 1, QRect(10, 20, 3, 3), QRect(10, 20, 3, 3) },
        BandCase { "doubled", 2, QRect(10, 20, 6, 6), QRect(5, 10, 3, 3) },
        BandCase { "doubled, odd edges round outwards", 2, QRect(11, 21, 4, 4), QRect(5, 10, 3, 3) },
        BandCase { "half size, image centred", 0.5, QRect(100, 100, 10, 10), QRect(0, 0, 20, 20) },
        BandCase { "cut to the image", 1, QRect(390, 390, 50, 50), QRect(390, 390, 10, 10) },
        BandCase { "outside the image", 0.5, QRect(0, 0, 50, 50), QRect() }),
    testenv::rowsNamedBy(&BandCase::what));

TEST(Viewport, ZoomToViewRectFillsTheView)
{
    Viewport v = make({ 1000, 1000 }, { 100, 100 });
    v.zoomToFit(2); // 0.1
    // At zoom 0.1, a 50-pixel band covers 500 image pixels, so filling the 100-pixel view needs
    // 100/500 = 0.2.
    v.zoomToViewRect(QRectF(0, 0, 50, 50)); // image 0..500
    EXPECT_DOUBLE_EQ(v.zoom(), 0.2);
    EXPECT_EQ(v.visibleImageRect(), QRect(0, 0, 500, 500));
}

} // namespace
