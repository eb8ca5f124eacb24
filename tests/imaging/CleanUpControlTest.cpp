// The clean-up component: it takes a page over, cleans it, and hands a new
// image back; every operation needs a loaded page.
#include "imaging/CleanUpControl.h"
#include "imaging/ImagingError.h"

#include "imaging/TestPages.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>

using imaging::CleanUpControl;
using imaging::PixHandle;
using testpages::Canvas;
using testpages::darkPixels;

namespace {

// Two round discs of radius 35 stand in for punch holes in the left margin, beside drawn text; the
// source pix is kept so the text can be compared after the clean-up.
TEST(CleanUp, PunchHolesGoTextStays)
{
    Canvas page(2480, 3508);
    testpages::drawText(page);
    page.disc(120, 1200, 35);
    page.disc(120, 2300, 35);
    // This 60 × 60 square is filled like the discs, but the test expects it to stay whole: 3600
    // dark pixels after removal.
    page.box(300, 3300, 60, 60); // a square mark: not round
    const PixHandle src = page.toPix(8);
    CleanUpControl sf;
    sf.loadHandle(src.copy());
    // Binarising turns the 8-bit page into one bit before the holes are removed, which is why the
    // result's depth is expected to be 1.
    sf.binarise();
    imaging::PunchHoleOptions o;
    o.left = 0, o.top = 0, o.width = 2480, o.height = 3508;
    o.minArea = 80, o.maxArea = 5000, o.minFillPercent = 80;
    sf.removePunchHoles(o);
    const PixHandle out = sf.resultHandle(false);
    EXPECT_EQ(out.depth(), 1);
    // Each 80 × 80 window is centred on a disc and reaches 5 pixels past its radius, so no part of
    // a disc may be left.
    EXPECT_EQ(darkPixels(out, 80, 1160, 80, 80), 0);
    EXPECT_EQ(darkPixels(out, 80, 2260, 80, 80), 0);
    EXPECT_EQ(darkPixels(out, 300, 3300, 60, 60), 3600);
    // The window 250..2250 × 250..3250 takes in neither disc (x 85..155) nor the square (y from
    // 3300), so it counts text alone.
    EXPECT_EQ(darkPixels(out, 250, 250, 2000, 3000), darkPixels(src, 250, 250, 2000, 3000));
}

TEST(CleanUp, PunchHolesOutsideTheAreaStay)
{
    Canvas page(1200, 1200);
    page.disc(100, 600, 35);
    page.disc(1100, 600, 35);
    CleanUpControl sf;
    sf.loadHandle(page.toPix(1));
    // Only the left disc, at x 100, lies in the area these options give; the right one, at x 1100,
    // must keep its ink.
    imaging::PunchHoleOptions o { 0, 0, 200, 1200, 80, 5000, 80 };
    sf.removePunchHoles(o);
    const PixHandle out = sf.resultHandle();
    EXPECT_EQ(darkPixels(out, 60, 560, 80, 80), 0);
    EXPECT_GT(darkPixels(out, 1060, 560, 80, 80), 3000);
}

TEST(CleanUp, RuledLinesGoCrossingStrokesStay)
{
    Canvas page(2480, 1200);
    page.box(100, 600, 2200, 3); // a ruled line
    page.box(1200, 100, 3, 1000); // a vertical rule
    page.box(500, 560, 5, 80); // a stroke crossing the line
    page.box(900, 520, 60, 32); // a word box just above it
    CleanUpControl sf;
    sf.loadHandle(page.toPix(1));
    sf.removeLines(imaging::LineOptions { 50, 20, 1, 20, 10.0 });
    const PixHandle out = sf.resultHandle();
    // These windows skip the crossing stroke's columns 500..505 with a margin, so only the ruled
    // line's own pixels are counted.
    EXPECT_EQ(darkPixels(out, 100, 600, 390, 3), 0);
    EXPECT_EQ(darkPixels(out, 520, 600, 600, 3), 0);
    // The window stops at y 550, above the horizontal rule at y 600, so it measures the vertical
    // rule alone.
    EXPECT_EQ(darkPixels(out, 1200, 100, 3, 450), 0);
    // The crossing stroke is whole, through the line's rows too.
    EXPECT_EQ(darkPixels(out, 500, 560, 5, 80), 400);
    // The box ends at y 552, above the rule, and all of its 60 × 32 = 1920 pixels must stay.
    EXPECT_EQ(darkPixels(out, 900, 520, 60, 32), 1920);
}

// The bars are 50 pixels long with gaps of 30 (28 of them, from x 100 to 2260); every one must
// survive, so the whole page's dark count equals the source's.
TEST(CleanUp, ShortStrokesAreNotLines)
{
    Canvas page(2480, 400);
    for (int x = 100; x < 2300; x += 80)
        page.box(x, 200, 50, 4); // text-like bars, 50 px each
    const PixHandle src = page.toPix(1);
    CleanUpControl sf;
    sf.loadHandle(src.copy());
    sf.removeLines(imaging::LineOptions { 50, 20, 1, 20, 10.0 });
    EXPECT_EQ(darkPixels(sf.resultHandle(), 0, 0, 2480, 400), darkPixels(src, 0, 0, 2480, 400));
}

// Row 50 crosses only the one vertical stroke, so its dark count is that stroke's width.
int strokeWidth(const PixHandle& pix)
{
    return int(darkPixels(pix, 0, 50, pix.width(), 1));
}

TEST(CleanUp, TextDarknessThickensAndThins)
{
    Canvas page(100, 100);
    page.box(45, 0, 10, 100);
    const PixHandle src = page.toPix(1);
    auto run = [&](int low, int high) {
        CleanUpControl sf;
        sf.loadHandle(src.copy());
        sf.textDarkness({ low, high, 1, 0 });
        return strokeWidth(sf.resultHandle());
    };
    // The stroke is 10 pixels wide (x 45..54): this range keeps it as drawn, higher ranges widen
    // it further and lower ones narrow it further.
    EXPECT_EQ(run(150, 170), 10);
    EXPECT_GT(run(180, 210), 10);
    EXPECT_GT(run(235, 255), run(180, 210));
    EXPECT_LT(run(110, 130), 10);
    EXPECT_LT(run(60, 75), run(110, 130));
}

// Each case pairs an operation run on an empty control with the name its error text must begin
// with, followed by ": ".
struct EmptyCase {
    const char* name;
    std::function<void(CleanUpControl&)> call;
    const char* op;
};

class CleanUpWithoutAPage : public ::testing::TestWithParam<EmptyCase> { };

TEST_P(CleanUpWithoutAPage, FailsNamingTheOperation)
{
    CleanUpControl sf;
    try {
        GetParam().call(sf);
        ADD_FAILURE() << "ran without a page";
    } catch (const imaging::ImagingError& e) {
        EXPECT_EQ(e.code(), imaging::ImageError::NoImage);
        EXPECT_TRUE(e.text().startsWith(QString::fromUtf8(GetParam().op) + QStringLiteral(": "))) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, CleanUpWithoutAPage,
    ::testing::Values(EmptyCase { "Binarise", [](CleanUpControl& s) { s.binarise(); }, "Binarize" },
        EmptyCase { "PunchHoles", [](CleanUpControl& s) { s.removePunchHoles({}); }, "RemoveBlob" },
        EmptyCase { "Lines", [](CleanUpControl& s) { s.removeLines({}); }, "RemoveLine" },
        EmptyCase { "TextDarkness", [](CleanUpControl& s) { s.textDarkness({}); }, "FontBlack" },
        EmptyCase { "Result", [](CleanUpControl& s) { s.resultHandle(); }, "ResultDIB" },
        EmptyCase { "ResultAfterAnEmptyLoad",
            [](CleanUpControl& s) {
                // Loading an empty handle still leaves no page, so the result request fails as if
                // nothing was loaded.
                s.loadHandle(PixHandle());
                s.resultHandle();
            },
            "ResultDIB" }),
    testenv::rowsNamedBy(&EmptyCase::name));

TEST(CleanUp, TheResultIsANewImageEachTime)
{
    CleanUpControl sf;
    sf.loadHandle(testpages::grid({ "#.", ".#" }, 8));
    EXPECT_EQ(sf.width(), 2);
    EXPECT_EQ(sf.bitsPerPixel(), 8);
    const PixHandle a = sf.resultHandle();
    const PixHandle b = sf.resultHandle();
    // Two calls give two distinct images with the same pixels, so the caller owns each one.
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(testpages::samePixels(a, b));
    EXPECT_EQ(testpages::rowsOf(a), (std::vector<std::string> { "#.", ".#" }));
}

TEST(CleanUp, AColourPageReports24BitsAndBinarisingMakesItOneBit)
{
    Canvas page(40, 20, true);
    page.box(5, 5, 10, 10);
    CleanUpControl sf;
    // With no page loaded the depth reads 0; a 32-bit pix is then reported as 24 bits.
    EXPECT_EQ(sf.bitsPerPixel(), 0);
    sf.loadHandle(page.toPix(32));
    EXPECT_EQ(sf.bitsPerPixel(), 24);
    sf.binarise();
    EXPECT_EQ(sf.bitsPerPixel(), 1);
    EXPECT_EQ(sf.height(), 20);
    // The 10 × 10 box gives exactly 100 dark pixels after binarising.
    EXPECT_EQ(darkPixels(sf.resultHandle(), 0, 0, 40, 20), 100);
}

} // namespace
