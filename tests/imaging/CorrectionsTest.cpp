// Measuring operations on drawn A4 pages with known answers, and the exact
// ones on small grids.
#include "imaging/Corrections.h"
#include "imaging/ImageControl.h"

#include "imaging/TestPages.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

using imaging::ImageControl;
using imaging::PixHandle;
using testpages::Canvas;
using testpages::darkPixels;

namespace {

int pixDepth(int bits)
{
    return bits == 24 ? 32 : bits;
}

// ---- Deskew -------------------------------------------------------------------

struct SkewCase {
    int bits;
    double angle;
};

class Deskew : public ::testing::TestWithParam<SkewCase> { };

TEST_P(Deskew, TurnsAPageBackWithinATenthOfADegree)
{
    const SkewCase c = GetParam();
    // A sheet turned by a known angle on a white lid (no border).
    Canvas page = testpages::scannedPage(c.angle, 0, c.bits == 24, false);
    for (auto& v : page.px)
        if (v == 25)
            v = 238;
    ImageControl img;
    img.assignHandle(page.toPix(pixDepth(c.bits)));
    const double turn = c.bits == 1 ? img.deskew1Bit(0.2, 50, 0xFFFFFF, false, 80) : img.deskew(0);
    EXPECT_NEAR(turn, -c.angle, 0.1);
    EXPECT_EQ(img.bitsPerPixel(), c.bits);
    EXPECT_EQ(img.width(), 2480);
    // Measured again, the page is straight: no further turn is made.
    EXPECT_EQ(img.deskew1Bit(0.2, 50, 0xFFFFFF, false, 80), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Pages, Deskew,
    ::testing::Values(SkewCase { 1, 2.0 }, SkewCase { 1, -3.5 }, SkewCase { 8, 2.0 }, SkewCase { 24, -1.0 }),
    [](const auto& info) {
        return "Bpp" + std::to_string(info.param.bits) + (info.param.angle < 0 ? "Cw" : "Ccw");
    });

TEST(Deskew, StraightOrEmptyPageIsLeftAlone)
{
    ImageControl img;
    img.assignHandle(PixHandle::create(2480, 3508, 1));
    EXPECT_EQ(img.deskew1Bit(0.2, 50, 0xFFFFFF, false, 80), 0.0);
    Canvas straight(2480, 3508);
    testpages::drawText(straight);
    img.assignHandle(straight.toPix(1));
    EXPECT_EQ(img.deskew1Bit(0.2, 50, 0xFFFFFF, false, 80), 0.0);
}

// Handwriting on ruled paper, photographed in poor light: an A4 sheet at 300
// dpi with rules every 90 pixels and, on them, words of slanted strokes of
// uneven height joined along a wavering baseline (paper 232, ink 40, rules
// 100), turned by skewCcw degrees, lit unevenly and covered in heavy grain
// (+-100 levels), so its 1-bit form is thick with specks.
Canvas ruledHandwriting(double skewCcw)
{
    constexpr int kNoise = 201;
    const int w = 2480, h = 3508;
    Canvas sheet(w, h, false, 232);
    for (int y = 300; y < h - 200; y += 90)
        sheet.box(0, y, w, 3, 100);
    unsigned seed = 77;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(n));
    };
    for (int base = 390; base < h - 300; base += 90) {
        int x = 250 + next(80);
        while (x < w - 400) {
            const int word = 80 + next(220);
            for (int sx = x; sx < x + word; sx += 14 + next(8)) {
                const int tall = 20 + next(40);
                const int drop = next(100) < 15 ? 25 : 0; // descenders
                const int wobble = int(6 * std::sin((sx + base) / 97.0));
                for (int t = -tall; t < drop; ++t) {
                    const int px = sx + (-t) / 3; // slanted to the right
                    sheet.box(px, base - 3 + wobble + t, 4, 1, 40);
                }
                sheet.box(sx, base - 6 + wobble, 16, 3, 40);
            }
            x += word + 40 + next(60);
        }
    }
    Canvas out(w, h, false, 232);
    const double a = skewCcw * M_PI / 180.0;
    const double ca = std::cos(a), sa = std::sin(a);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x - w / 2.0, dy = y - h / 2.0;
            const int u = int(std::lround(ca * dx - sa * dy + w / 2.0));
            const int v = int(std::lround(sa * dx + ca * dy + h / 2.0));
            if (u >= 0 && v >= 0 && u < w && v < h) {
                const double light = 1.0 - 0.2 * double(x) / w;
                seed = seed * 1664525u + 1013904223u;
                out.px[std::size_t(y) * w + x] = std::uint8_t(std::clamp(
                    int(sheet.px[std::size_t(v) * w + u] * light) + int((seed >> 24) % kNoise) - kNoise / 2,
                    0, 255));
            }
        }
    return out;
}

struct RuledCase {
    const char* name;
    int bits;
    double skew;
};

void PrintTo(const RuledCase& c, std::ostream* os)
{
    *os << c.name;
}

class RuledHandwriting : public ::testing::TestWithParam<RuledCase> { };

// The grey page and its 1-bit form (the black-and-white conversion) alike:
// a turned page is levelled, a level one is left alone, and measured again
// a levelled page needs no further turn.
TEST_P(RuledHandwriting, IsLevelledAndALevelPageIsLeftAlone)
{
    const RuledCase& c = GetParam();
    const PixHandle grey = ruledHandwriting(c.skew).toPix(8);
    ImageControl img;
    img.assignHandle(c.bits == 1 ? imaging::corrections::toDepth(grey, 1, 0, 0) : grey.copy());
    const double turn = c.bits == 1 ? img.deskew1Bit(0.2, 50, 0xFFFFFF, false, 80) : img.deskew(0);
    EXPECT_NEAR(turn, -c.skew, 0.1);
    double confidence = 0;
    EXPECT_NEAR(imaging::corrections::measureSkew(img.handle(), 80, 5.0, &confidence), 0.0, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Pages, RuledHandwriting,
    ::testing::Values(RuledCase { "bits1_turned", 1, 2.0 }, RuledCase { "bits8_turned", 8, 2.0 },
        RuledCase { "bits1_level", 1, 0.0 }, RuledCase { "bits8_level", 8, 0.0 },
        RuledCase { "bits1_turned_back", 1, -2.0 }, RuledCase { "bits8_turned_back", 8, -2.0 }),
    testenv::rowsNamedBy(&RuledCase::name));

// ---- Border removal -----------------------------------------------------------

class Border : public ::testing::TestWithParam<int> { };

TEST_P(Border, DarkBorderGoesAndContentStaysWhole)
{
    const int bits = GetParam();
    const Canvas page = testpages::scannedPage(2.0, 40, bits == 24, bits != 1);
    ImageControl img;
    img.assignHandle(page.toPix(pixDepth(bits)));
    const PixHandle before = img.copyHandle();
    if (bits == 1)
        img.removeBorder1Bit();
    else
        img.removeBorder(0.3, 1);
    const PixHandle& after = img.handle();
    EXPECT_EQ(img.bitsPerPixel(), bits);
    // The frame and the wedges are gone: nothing dark along the edges.
    EXPECT_EQ(darkPixels(after, 0, 0, 2480, 160), 0);
    EXPECT_EQ(darkPixels(after, 0, 3508 - 160, 2480, 160), 0);
    EXPECT_EQ(darkPixels(after, 0, 0, 160, 3508), 0);
    EXPECT_EQ(darkPixels(after, 2480 - 160, 0, 160, 3508), 0);
    // The text inside is untouched.
    EXPECT_EQ(darkPixels(after, 200, 200, 2080, 3108), darkPixels(before, 200, 200, 2080, 3108));
    EXPECT_GT(darkPixels(after, 200, 200, 2080, 3108), 100000);
}

INSTANTIATE_TEST_SUITE_P(Depths, Border, ::testing::Values(1, 8, 24),
    [](const auto& info) { return "Bpp" + std::to_string(info.param); });

TEST(Border, ARuleTouchingTheBorderIsKept)
{
    Canvas page(600, 400);
    page.box(0, 0, 30, 400); // left border
    page.box(30, 200, 400, 3); // a rule that runs into it
    ImageControl img;
    img.assignHandle(page.toPix(1));
    img.removeBorder1Bit();
    EXPECT_EQ(darkPixels(img.handle(), 0, 0, 30, 400), 0);
    EXPECT_EQ(darkPixels(img.handle(), 30, 200, 400, 3), 1200);
}

// ---- Despeckle (grey and colour) -----------------------------------------------

// The 8-connected blobs of a mask of w x h.
int blobCount(std::vector<bool> mask, int w, int h)
{
    int blobs = 0;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (!mask[start])
            continue;
        ++blobs;
        mask[start] = false;
        stack.assign(1, start);
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = p % w + dx, y = p / w + dy;
                    if (x < 0 || y < 0 || x >= w || y >= h || !mask[y * w + x])
                        continue;
                    mask[y * w + x] = false;
                    stack.push_back(y * w + x);
                }
        }
    }
    return blobs;
}

class DeepDespeckle : public ::testing::TestWithParam<int> { };

// Text strokes on a page sprinkled with black and white specks (impulse noise
// over 4 % of it): the specks go, the strokes keep their pixels and stay
// whole (one blob each word, as drawn).
TEST_P(DeepDespeckle, SpecksGoAndStrokesStayWhole)
{
    const int bits = GetParam();
    Canvas clean(800, 600, bits == 24);
    testpages::drawText(clean, 60);
    Canvas noisy = clean;
    unsigned seed = 5;
    for (int y = 0; y < noisy.h; ++y)
        for (int x = 0; x < noisy.w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const unsigned r = (seed >> 16) % 100;
            if (r < 2)
                noisy.set(x, y, 0);
            else if (r < 4)
                noisy.set(x, y, 255);
        }
    ImageControl img;
    img.assignHandle(noisy.toPix(pixDepth(bits)));
    img.despeckle();
    EXPECT_EQ(img.bitsPerPixel(), bits);
    const PixHandle& out = img.handle();
    // Specks are counted on the paper two pixels or more away from the ink.
    auto nearInk = [&clean](int x, int y) {
        for (int v = std::max(0, y - 2); v <= std::min(clean.h - 1, y + 2); ++v)
            for (int u = std::max(0, x - 2); u <= std::min(clean.w - 1, x + 2); ++u)
                if (clean.grey(u, v) < 128)
                    return true;
        return false;
    };
    std::vector<bool> dark(std::size_t(clean.w) * clean.h), drawn(dark.size()); // ink kept, ink drawn
    long specks = 0, ink = 0, inkKept = 0;
    for (int y = 0; y < clean.h; ++y)
        for (int x = 0; x < clean.w; ++x) {
            const std::uint32_t v = out.pixel(x, y);
            const std::size_t i = std::size_t(y) * clean.w + x;
            drawn[i] = clean.grey(x, y) < 128;
            dark[i] = drawn[i] && (bits == 8 ? int(v) : int((v >> 8) & 0xff)) < 128;
            if (drawn[i]) {
                ++ink;
                inkKept += dark[i];
            } else if (!nearInk(x, y)) {
                specks += (bits == 8 ? int(v) : int((v >> 8) & 0xff)) < 128;
            }
        }
    EXPECT_LT(specks, 20) << "of about 9,000 black specks on the paper";
    EXPECT_GT(inkKept, ink * 97 / 100);
    // No stroke broken: what is left of the words is as many blobs as drawn.
    EXPECT_EQ(blobCount(dark, clean.w, clean.h), blobCount(drawn, clean.w, clean.h));
}

INSTANTIATE_TEST_SUITE_P(Depths, DeepDespeckle, ::testing::Values(8, 24),
    [](const auto& info) { return "Bpp" + std::to_string(info.param); });

// ---- Blank page -----------------------------------------------------------------

TEST(BlankPage, SpecksAreBlankMarksAreNot)
{
    Canvas specks(2180, 3208);
    for (int i = 0; i < 40; ++i)
        specks.box(100 + 50 * i, 300 + 70 * i, 3, 3);
    ImageControl img;
    img.assignHandle(specks.toPix(1));
    EXPECT_TRUE(img.testBlankPage(5, 20, 5, false));
    EXPECT_FALSE(img.testBlankPage(5, 20, 5, true)) << "counting specks, 40 blobs are too many";

    Canvas marks(2180, 3208);
    for (int i = 0; i < 3; ++i)
        marks.box(300, 800 + 400 * i, 1200, 3);
    img.assignHandle(marks.toPix(1));
    EXPECT_FALSE(img.testBlankPage(5, 20, 5, false));

    img.assignHandle(PixHandle::create(100, 100, 8));
    EXPECT_THROW(img.testBlankPage(5, 20, 5, false), imaging::ImagingError);
}

// ---- Area operations and merge ------------------------------------------------

TEST(AreaOps, MarkRedMakesAColourPageWithRedMarksInTheArea)
{
    ImageControl img;
    img.assignHandle(testpages::grid({ "##..", "##..", "..##", "..##" }));
    img.setProcessingArea(true, 0, 0, 2, 4);
    img.markRed(1, 255, 0, 0);
    img.setProcessingArea(false, 0, 0, 0, 0);
    EXPECT_EQ(img.bitsPerPixel(), 24);
    const QImage q = imaging::toQImage(img.handle());
    EXPECT_EQ(q.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(q.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(q.pixel(0, 3), qRgb(255, 255, 255));
}

TEST(AreaOps, RemoveSpecksClearsSmallBlobsInsideTheAreaOnly)
{
    Canvas page(200, 100);
    page.box(10, 10, 5, 5); // a speck inside
    page.box(30, 10, 40, 40); // a big blob inside
    page.box(150, 10, 5, 5); // a speck outside
    ImageControl img;
    img.assignHandle(page.toPix(1));
    img.setProcessingArea(true, 0, 0, 100, 100);
    img.removeSpecks(200, 0, 0, 1);
    img.setProcessingArea(false, 0, 0, 0, 0);
    EXPECT_EQ(img.bitsPerPixel(), 1);
    EXPECT_EQ(darkPixels(img.handle(), 10, 10, 5, 5), 0);
    EXPECT_EQ(darkPixels(img.handle(), 30, 10, 40, 40), 1600);
    EXPECT_EQ(darkPixels(img.handle(), 150, 10, 5, 5), 25);
}

TEST(AreaOps, StretchingMergeFillsTheAreaWithTheSample)
{
    ImageControl img;
    Canvas black(20, 20, false, 0);
    img.assignHandle(black.toPix(8));
    img.setProcessingArea(true, 5, 5, 10, 10);
    img.setMergeFlag(true);
    img.setMergeMode(true, 3, 0, false, 0, 100, 0);
    img.assignHandle(Canvas(2, 2, false, 200).toPix(8));
    img.setProcessingArea(false, 0, 0, 0, 0);
    img.setMergeMode(false, 0, 0, false, 0, 0, 0);
    const QImage q = imaging::toQImage(img.handle());
    EXPECT_EQ(qGray(q.pixel(5, 5)), 200);
    EXPECT_EQ(qGray(q.pixel(14, 14)), 200);
    EXPECT_EQ(qGray(q.pixel(4, 4)), 0);
    EXPECT_EQ(qGray(q.pixel(15, 15)), 0);
}

// ---- Tone -------------------------------------------------------------------------

TEST(Tone, StepsOfTwoVisiblyChangeBrightnessAndContrast)
{
    ImageControl img;
    img.assignHandle(Canvas(4, 4, false, 100).toPix(8));
    img.brightness(2);
    EXPECT_EQ(qGray(imaging::toQImage(img.handle()).pixel(0, 0)), 108);
    img.brightness(-2);
    img.contrast(2);
    EXPECT_LE(qGray(imaging::toQImage(img.handle()).pixel(0, 0)), 98);
    img.assignHandle(Canvas(4, 4, false, 30).toPix(8));
    img.contrast(2);
    EXPECT_LE(qGray(imaging::toQImage(img.handle()).pixel(0, 0)), 22) << "ink gets darker";
}

// A 1-bit page keeps its depth through every tone step: worked on as grey,
// it is thresholded back as the black-and-white conversion does.
struct BitonalToneCase {
    const char* name;
    bool contrast;
    int amount;
    int darkAfter; // of the 2 x 2 grid's 2 black pixels
};

class BitonalTone : public ::testing::TestWithParam<BitonalToneCase> { };

TEST_P(BitonalTone, StaysOneBit)
{
    const BitonalToneCase& c = GetParam();
    ImageControl img;
    img.assignHandle(testpages::grid({ "#.", ".#" }));
    img.setResolution(300, 300);
    if (c.contrast)
        img.contrast(c.amount);
    else
        img.brightness(c.amount);
    EXPECT_EQ(img.bitsPerPixel(), 1);
    EXPECT_EQ(darkPixels(img.handle(), 0, 0, 2, 2), c.darkAfter);
    EXPECT_EQ(img.xResolution(), 300);
}

INSTANTIATE_TEST_SUITE_P(Steps, BitonalTone,
    ::testing::Values(BitonalToneCase { "Brighter", false, 2, 2 }, BitonalToneCase { "Darker", false, -2, 2 },
        BitonalToneCase { "MoreContrast", true, 2, 2 }, BitonalToneCase { "LessContrast", true, -2, 2 },
        BitonalToneCase { "FarLessContrast", true, -100, 2 },
        BitonalToneCase { "BlackTurnedGreyAsBrightAsPaper", false, 100, 0 },
        BitonalToneCase { "PaperTurnedGreyAsDarkAsInk", false, -100, 4 }),
    testenv::rowsNamedBy(&BitonalToneCase::name));

TEST(Depth, ColourDepthCodes)
{
    Canvas c(10, 10, true);
    c.box(0, 0, 5, 10, 20);
    ImageControl img;
    img.assignHandle(c.toPix(32));
    img.colourDepth(8, 0, 0);
    EXPECT_EQ(img.bitsPerPixel(), 8);
    img.colourDepth(1, 1, 0);
    EXPECT_EQ(img.bitsPerPixel(), 1);
    EXPECT_EQ(darkPixels(img.handle(), 0, 0, 10, 10), 50);
    img.colourDepth(24, 0, 0);
    EXPECT_EQ(img.bitsPerPixel(), 24);
    EXPECT_THROW(img.colourDepth(12, 0, 0), imaging::ImagingError);
    EXPECT_THROW(img.colourDepth(0, 0, 0), imaging::ImagingError);
}

} // namespace
