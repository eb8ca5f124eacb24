// Black border removal on drawn pages: a sheet turned on the scanner with a
// dark strip along one side, a photographed page whose corner lies in shadow,
// and both at once. The border goes whole; the page's own content, shadow and
// text stays as it came.
#include "imaging/ImageControl.h"

#include "imaging/TestPages.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using imaging::ImageControl;
using imaging::PixHandle;
using testpages::Canvas;
using testpages::darkPixels;
using testpages::samePixels;

namespace {

int pixDepth(int bits)
{
    return bits == 24 ? 32 : bits;
}

// The border removal the page corrections make at the page's depth.
void clean(ImageControl& img)
{
    if (img.bitsPerPixel() < 2)
        img.removeBorder1Bit();
    else
        img.removeBorder(0.3, 1);
}

// c turned by degreesCcw about its centre (nearest pixel), `fill` brought in.
Canvas turned(const Canvas& c, double degreesCcw, std::uint8_t fill)
{
    Canvas out(c.w, c.h, c.colour, fill);
    const double a = degreesCcw * M_PI / 180.0;
    const double ca = std::cos(a), sa = std::sin(a);
    const double cx = c.w / 2.0, cy = c.h / 2.0;
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
            const double dx = x - cx, dy = y - cy;
            const int u = int(std::lround(ca * dx - sa * dy + cx));
            const int v = int(std::lround(sa * dx + ca * dy + cy));
            if (u < 0 || v < 0 || u >= c.w || v >= c.h)
                continue;
            if (c.colour) {
                const std::uint8_t* p = &c.px[(std::size_t(v) * c.w + u) * 3];
                out.set(x, y, p[0], p[1], p[2]);
            } else {
                out.px[std::size_t(y) * c.w + x] = c.px[std::size_t(v) * c.w + u];
            }
        }
    }
    return out;
}

// An A4 sheet at 150 dpi: text between margins of 125 pixels.
Canvas a4Sheet()
{
    Canvas sheet(1240, 1754);
    testpages::drawText(sheet, 125);
    return sheet;
}

// ---- A turned sheet with a dark strip on its left side ---------------------------

struct StripCase {
    const char* name;
    int bits;
    bool noisyGrey; // a dark-grey noisy strip instead of a black one
    std::uint8_t broughtIn; // what the turn brings in at the corners
};

void PrintTo(const StripCase& c, std::ostream* os)
{
    *os << c.name;
}

Canvas stripPage(const StripCase& c)
{
    Canvas sheet = a4Sheet();
    unsigned seed = 7;
    for (int y = 0; y < sheet.h; ++y) {
        for (int x = 0; x < 45; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int((seed >> 24) % 41) - 20;
            sheet.set(x, y, std::uint8_t(c.noisyGrey ? 60 + noise : 12));
        }
    }
    Canvas page = turned(sheet, 2.0, c.broughtIn);
    if (c.bits != 24)
        return page;
    Canvas colour(page.w, page.h, true);
    for (int y = 0; y < page.h; ++y)
        for (int x = 0; x < page.w; ++x) {
            const std::uint8_t v = page.px[std::size_t(y) * page.w + x];
            colour.set(x, y, v, std::uint8_t(std::max(0, v - 8)), std::uint8_t(std::max(0, v - 16)));
        }
    return colour;
}

class TurnedStrip : public ::testing::TestWithParam<StripCase> { };

TEST_P(TurnedStrip, GoesWholeAndTheTextStays)
{
    const StripCase& c = GetParam();
    const Canvas page = stripPage(c);
    ImageControl img;
    img.assignHandle(page.toPix(pixDepth(c.bits), 150));
    const PixHandle before = img.copyHandle();
    clean(img);
    EXPECT_EQ(img.bitsPerPixel(), c.bits);
    EXPECT_EQ(darkPixels(img.handle(), 0, 0, 80, 1754), 0) << "no wedge, no edge line";
    // The text area inside the sheet's own edges.
    EXPECT_EQ(darkPixels(img.handle(), 95, 100, 1085, 1554), darkPixels(before, 95, 100, 1085, 1554));
}

INSTANTIATE_TEST_SUITE_P(Pages, TurnedStrip,
    ::testing::Values(StripCase { "bits1_on_white", 1, false, 255 },
        StripCase { "bits8_on_white", 8, false, 255 }, StripCase { "bits24_on_white", 24, false, 255 },
        StripCase { "bits8_noisy_on_white", 8, true, 255 }, StripCase { "bits1_on_dark", 1, false, 12 },
        StripCase { "bits8_on_dark", 8, false, 12 }, StripCase { "bits24_on_dark", 24, false, 12 },
        StripCase { "bits24_noisy_on_white", 24, true, 255 }),
    testenv::rowsNamedBy(&StripCase::name));

// ---- A photographed page whose lower-left corner lies in shadow -----------------

// The sheet of a4Sheet() photographed under uneven light: paper 235 and ink 35
// darkened towards the lower-left corner, where the paper falls below the
// darkness level of the border removal (0.3) up to about 200 pixels from the
// corner, so the first stroke of the last text line starts in the shadow.
// strip: 0 none, 1 a black strip down the left side, 2 a dark-grey noisy one.
Canvas shadedPage(bool colour, int strip)
{
    const Canvas sheet = a4Sheet();
    Canvas page(sheet.w, sheet.h, colour);
    unsigned seed = 3;
    for (int y = 0; y < sheet.h; ++y) {
        for (int x = 0; x < sheet.w; ++x) {
            const double d = std::hypot(double(x), double(sheet.h - 1 - y));
            const double light = std::min(1.0, 0.08 + d / 800.0) * (0.9 + 0.1 * x / sheet.w);
            const int own = sheet.px[std::size_t(y) * sheet.w + x] < 128 ? 35 : 235;
            seed = seed * 1664525u + 1013904223u;
            int v = std::clamp(int(std::lround(own * light)) + int((seed >> 24) % 7) - 3, 0, 255);
            if (strip == 1 && x < 40)
                v = 12;
            if (strip == 2 && x < 40)
                v = 60 + int((seed >> 16) % 41) - 20;
            page.set(
                x, y, std::uint8_t(v), std::uint8_t(std::max(0, v - 6)), std::uint8_t(std::max(0, v - 12)));
        }
    }
    return page;
}

// The first words of the last text line, which start in the shadow.
constexpr int kLineX = 120, kLineY = 1570, kLineW = 500, kLineH = 42;

struct ShadeCase {
    const char* name;
    int bits;
};

void PrintTo(const ShadeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShadedCorner : public ::testing::TestWithParam<ShadeCase> { };

TEST_P(ShadedCorner, WithoutABorderThePageComesOutAsItWentIn)
{
    const ShadeCase& c = GetParam();
    ImageControl img;
    img.assignHandle(shadedPage(c.bits == 24, 0).toPix(pixDepth(c.bits), 150));
    const PixHandle before = img.copyHandle();
    ASSERT_GT(darkPixels(before, 0, 1554, 200, 200), 10000) << "the shadow is as dark as a border";
    clean(img);
    EXPECT_TRUE(samePixels(img.handle(), before));
}

TEST_P(ShadedCorner, ABorderBesideItGoesAndTheTextStays)
{
    const ShadeCase& c = GetParam();
    for (int strip : { 1, 2 }) {
        SCOPED_TRACE(strip == 1 ? "black strip" : "dark-grey noisy strip");
        ImageControl img;
        img.assignHandle(shadedPage(c.bits == 24, strip).toPix(pixDepth(c.bits), 150));
        const PixHandle before = img.copyHandle();
        clean(img);
        // Beside the lit paper the strip goes; beside the shadow, where the
        // paper next to it is dim, it may stay with the shadow.
        EXPECT_EQ(darkPixels(img.handle(), 0, 0, 40, 1300), 0) << "the strip goes";
        EXPECT_EQ(darkPixels(img.handle(), kLineX, kLineY, kLineW, kLineH),
            darkPixels(before, kLineX, kLineY, kLineW, kLineH));
        EXPECT_EQ(darkPixels(img.handle(), 100, 100, 1040, 1400), darkPixels(before, 100, 100, 1040, 1400));
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, ShadedCorner,
    ::testing::Values(ShadeCase { "grey", 8 }, ShadeCase { "colour", 24 }),
    testenv::rowsNamedBy(&ShadeCase::name));

} // namespace
