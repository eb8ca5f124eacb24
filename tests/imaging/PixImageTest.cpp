/*
 * Tests that converting a PixHandle to a QImage keeps the pixels, format and resolution at depths
 * 1, 8 and 32, and that going back through fromQImage is exact. They also test that toDisplayImage
 * fits a whole page or one region into a target size. pattern builds each source page row by row,
 * and expected gives the colour each pixel must read back as.
 */
#include "imaging/PixImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using imaging::PixHandle;

namespace {

// A 37 x 3 page (an odd width crosses word and byte boundaries) with a
// recognisable pattern: pixel (x, y) is "on" when (x + 2y) % 3 == 0.
bool on(int x, int y)
{
    // Worked example: (0,0) and (1,1) are on because 0 and 3 divide by 3; (2,0) is off.
    return (x + 2 * y) % 3 == 0;
}

PixHandle pattern(int depth)
{
    const int w = 37, h = 3;
    PixHandle pix = PixHandle::create(w, h, depth);
    for (int y = 0; y < h; ++y) {
        // 32-bit rows are handed over as packed RGB at 3 bytes per pixel. A 1-bit row uses only
        // its first (37+7)/8 = 5 bytes, and the rest stay zero.
        std::vector<std::uint8_t> row(depth == 32 ? 3 * w : w, 0);
        for (int x = 0; x < w; ++x) {
            if (depth == 1) {
                // The leftmost pixel is the byte's high bit: x = 9 goes to byte 1 with mask 0x40.
                if (on(x, y))
                    row[x >> 3] |= std::uint8_t(0x80 >> (x & 7));
            } else if (depth == 8) {
                // The largest value is 36*7+2 = 254, so no value wraps.
                row[x] = std::uint8_t(x * 7 + y);
            } else {
                row[3 * x] = std::uint8_t(x * 5);
                row[3 * x + 1] = std::uint8_t(y * 60);
                row[3 * x + 2] = std::uint8_t(255 - x);
            }
        }
        pix.setRow(y, row.data());
    }
    // The two axes get unequal resolutions so a swap of x and y would fail the checks.
    pix.setResolution(300, 200);
    return pix;
}

QRgb expected(int depth, int x, int y)
{
    // A set bit in a 1-bit page must read back as black.
    if (depth == 1)
        return on(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    if (depth == 8)
        return qRgb(x * 7 + y, x * 7 + y, x * 7 + y);
    return qRgb(x * 5, y * 60, 255 - x);
}

class PixImageDepth : public ::testing::TestWithParam<int> { };

TEST_P(PixImageDepth, ToQImageKeepsPixelsAndResolution)
{
    const int depth = GetParam();
    const QImage img = imaging::toQImage(pattern(depth));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.format(),
        depth == 1 ? QImage::Format_Mono : (depth == 8 ? QImage::Format_Grayscale8 : QImage::Format_RGB32));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(img.pixel(x, y), expected(depth, x, y)) << x << "," << y;
    // There are 39.37 inches per metre, so 300 dpi is about 11811 dots per metre.
    EXPECT_EQ(qRound(img.dotsPerMeterX() / 39.3700787), 300);
    EXPECT_EQ(qRound(img.dotsPerMeterY() / 39.3700787), 200);
}

TEST_P(PixImageDepth, RoundTripIsExact)
{
    const int depth = GetParam();
    const PixHandle src = pattern(depth);
    const PixHandle back = imaging::fromQImage(imaging::toQImage(src));
    ASSERT_TRUE(back);
    EXPECT_EQ(back.depth(), depth);
    EXPECT_EQ(back.xResolution(), 300);
    EXPECT_EQ(back.yResolution(), 200);
    const QImage a = imaging::toQImage(src);
    const QImage b = imaging::toQImage(back);
    EXPECT_EQ(a, b);
}

INSTANTIATE_TEST_SUITE_P(Depths, PixImageDepth, ::testing::Values(1, 8, 32),
    [](const auto& info) { return "Bpp" + std::to_string(info.param); });

TEST(PixImage, MonoWithBlackAtIndexZeroIsRead)
{
    QImage img(10, 1, QImage::Format_Mono);
    // fill(1) picks index 1, which this table makes white. fromQImage must follow the colour table
    // rather than the raw bit values.
    img.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
    img.fill(1); // white
    img.setPixel(3, 0, 0); // black
    const QImage back = imaging::toQImage(imaging::fromQImage(img));
    EXPECT_EQ(back.pixel(3, 0), qRgb(0, 0, 0));
    EXPECT_EQ(back.pixel(4, 0), qRgb(255, 255, 255));
}

TEST(PixImage, DisplayImageFitsAndKeepsThinStrokesVisible)
{
    // A 1-bit A4 page at 300 dpi with a 1-pixel vertical line.
    PixHandle page = PixHandle::create(2480, 3508, 1);
    std::vector<std::uint8_t> row(310, 0);
    // 2480/8 = 310 bytes per row; x = 1240 lands in byte 155 with mask 0x80 because 1240 & 7 is 0.
    row[1240 >> 3] = std::uint8_t(0x80 >> (1240 & 7));
    for (int y = 0; y < 3508; ++y)
        page.setRow(y, row.data());
    const QImage shown = imaging::toDisplayImage(page, QSize(400, 400));
    ASSERT_FALSE(shown.isNull());
    EXPECT_LE(shown.width(), 400);
    // The page is taller than wide, so height limits the fit: 2480*400/3508 gives a width of about
    // 283.
    EXPECT_EQ(shown.height(), 400);
    int darkest = 255;
    for (int x = 0; x < shown.width(); ++x)
        darkest = std::min(darkest, qGray(shown.pixel(x, 200)));
    EXPECT_LT(darkest, 235) << "the line vanished when scaled down";
}

TEST(PixImage, DisplayRegionScalesOnlyThePart)
{
    const PixHandle src = pattern(8);
    const QImage part = imaging::toDisplayImage(src, QRect(2, 1, 4, 2), QSize(8, 4));
    ASSERT_EQ(part.size(), QSize(8, 4));
    // The 4 x 2 region is scaled by 2, so (0,0) comes from source (2,1) = 15 and (7,3) from source
    // (5,2) = 37.
    EXPECT_EQ(qGray(part.pixel(0, 0)), 2 * 7 + 1);
    EXPECT_EQ(qGray(part.pixel(7, 3)), 5 * 7 + 2);
}

TEST(PixImage, NullStaysNull)
{
    // Null input must give null output for each of the three conversions.
    EXPECT_TRUE(imaging::toQImage(PixHandle()).isNull());
    EXPECT_FALSE(imaging::fromQImage(QImage()));
    EXPECT_TRUE(imaging::toDisplayImage(PixHandle(), QSize(10, 10)).isNull());
}

} // namespace
