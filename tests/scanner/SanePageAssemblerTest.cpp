// Frame layouts the test device does not send: a short frame (the device
// stopped mid-page), a three-pass page missing a colour, padding and 16-bit
// samples on tiny literal frames.
#include "scanner/SanePageAssembler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using scanner::SanePageAssembler;

namespace {

// format is an int: a backend may send a value that no SANE_Frame names.
SANE_Parameters params(int format, int depth, int pixels, int bytesPerLine, int lines, bool last = true)
{
    // Value-initialised, so every field the helper does not set below starts at zero.
    SANE_Parameters p {};
    // The memcpy on the next line copies exactly sizeof format bytes into the enum field, so the
    // build stops here if the two sizes differ.
    static_assert(sizeof(p.format) == sizeof(format));
    // Copying the bytes instead of converting lets any int be stored, including 42, which
    // RefusesFramesItCannotRead uses and which no SANE_Frame value names.
    std::memcpy(&p.format, &format, sizeof format);
    // The default of true makes a single-frame page; the three-pass case passes false for every
    // frame but the one that ends the page.
    p.last_frame = last ? SANE_TRUE : SANE_FALSE;
    p.depth = depth;
    p.pixels_per_line = pixels;
    p.bytes_per_line = bytesPerLine;
    p.lines = lines;
    return p;
}

} // namespace

TEST(SanePageAssembler, ShortFrameGivesNoPage)
{
    SanePageAssembler a;
    // The frame promises 3 lines of 4 bytes, which is 12 bytes. Only 8 arrive, so takePage gives
    // an empty handle rather than a page with a missing line.
    ASSERT_TRUE(a.beginFrame(params(SANE_FRAME_GRAY, 8, 4, 4, 3)));
    const std::uint8_t two[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    a.append(two, sizeof two);
    EXPECT_FALSE(a.takePage(300, 300));
}

TEST(SanePageAssembler, UnknownLengthDropsATrailingPartLine)
{
    SanePageAssembler a;
    // A line count of -1 means the length is unknown. Three bytes per line for two 8-bit pixels
    // leaves one padding byte at the end of each line.
    ASSERT_TRUE(a.beginFrame(params(SANE_FRAME_GRAY, 8, 2, 3, -1)));
    const std::uint8_t data[8] = { 10, 20, 0xEE, 30, 40, 0xEE, 50, 60 }; // one padding byte per line
    // The 8 bytes are two full 3-byte lines plus 2 bytes of a third line. The expected height of 2
    // shows that the part line is dropped.
    a.append(data, sizeof data);
    const imaging::PixHandle p = a.takePage(200, 100);
    ASSERT_TRUE(p);
    EXPECT_EQ(p.width(), 2);
    EXPECT_EQ(p.height(), 2);
    // If the padding byte 0xEE were read as a pixel, pixel (1, 0) would still be 20 but (0, 1)
    // would be 0xEE, not 30.
    EXPECT_EQ(p.pixel(1, 0), 20u);
    EXPECT_EQ(p.pixel(0, 1), 30u);
    // The two arguments of takePage become the page's x and y resolution; they differ here so that
    // a swap would show.
    EXPECT_EQ(p.xResolution(), 200);
    EXPECT_EQ(p.yResolution(), 100);
}

TEST(SanePageAssembler, SixteenBitSamplesKeepTheirHighByte)
{
    SanePageAssembler a;
    // One RGB pixel with 16-bit samples is 3 samples of 2 bytes, so 6 bytes per line.
    ASSERT_TRUE(a.beginFrame(params(SANE_FRAME_RGB, 16, 1, 6, 1)));
    const std::uint16_t rgb[3] = { 0xAB12, 0x00FF, 0xFFFF }; // machine byte order
    std::uint8_t bytes[6];
    std::memcpy(bytes, rgb, sizeof bytes);
    a.append(bytes, sizeof bytes);
    const imaging::PixHandle p = a.takePage(300, 300);
    ASSERT_TRUE(p);
    EXPECT_EQ(p.depth(), 32);
    // Each sample keeps its high byte: 0xAB12 gives 0xAB, 0x00FF gives 0x00 and 0xFFFF gives 0xFF.
    // They are packed with red highest, which gives 0xAB00FF.
    EXPECT_EQ(p.pixel(0, 0), 0xAB00FFu);
}

TEST(SanePageAssembler, OneBitGreyStaysOneBitWithOneForBlack)
{
    SanePageAssembler a;
    // Ten 1-bit pixels need 2 bytes, read most significant bit first. 0x80 is pixel 0, and 0x40 in
    // the second byte is pixel 8 + 1 = 9.
    ASSERT_TRUE(a.beginFrame(params(SANE_FRAME_GRAY, 1, 10, 2, 1)));
    const std::uint8_t bits[2] = { 0x80, 0x40 }; // pixels 0 and 9 black
    a.append(bits, sizeof bits);
    const imaging::PixHandle p = a.takePage(300, 300);
    ASSERT_TRUE(p);
    EXPECT_EQ(p.depth(), 1);
    // As in SANE's 1-bit grey, a set bit is black, and the page keeps the value 1 for black
    // instead of inverting it.
    EXPECT_EQ(p.pixel(0, 0), 1u);
    EXPECT_EQ(p.pixel(1, 0), 0u);
    EXPECT_EQ(p.pixel(9, 0), 1u);
}

TEST(SanePageAssembler, ThreePassNeedsAllThreeColours)
{
    SanePageAssembler a;
    const std::uint8_t v[1] = { 7 };
    // First page: red and then green (which is marked last) with no blue frame, so takePage must
    // refuse the page.
    ASSERT_TRUE(a.beginFrame(params(SANE_FRAME_RED, 8, 1, 1, 1, false)));
    a.append(v, 1);
    ASSERT_TRUE(a.beginFrame(params(SANE_FRAME_GREEN, 8, 1, 1, 1, true)));
    a.append(v, 1);
    EXPECT_FALSE(a.takePage(300, 300));

    const std::uint8_t r[1] = { 0x11 }, g[1] = { 0x22 }, b[1] = { 0x33 };
    // The second page's frames arrive blue, red, green, and only green is marked last. Each frame
    // is placed by its format. The result 0x112233 also shows that the 7s from the refused page do
    // not leak into this one.
    ASSERT_TRUE(a.beginFrame(params(SANE_FRAME_BLUE, 8, 1, 1, 1, false)));
    a.append(b, 1);
    ASSERT_TRUE(a.beginFrame(params(SANE_FRAME_RED, 8, 1, 1, 1, false)));
    a.append(r, 1);
    ASSERT_TRUE(a.beginFrame(params(SANE_FRAME_GREEN, 8, 1, 1, 1, true)));
    a.append(g, 1);
    const imaging::PixHandle p = a.takePage(300, 300);
    ASSERT_TRUE(p);
    EXPECT_EQ(p.pixel(0, 0), 0x112233u);
}

TEST(SanePageAssembler, RefusesFramesItCannotRead)
{
    SanePageAssembler a;
    // A 4-bit depth is refused.
    EXPECT_FALSE(a.beginFrame(params(SANE_FRAME_GRAY, 4, 8, 4, 1)));
    // Four 8-bit RGB pixels need 12 bytes per line, which is more than the 11 given.
    EXPECT_FALSE(a.beginFrame(params(SANE_FRAME_RGB, 8, 4, 11, 1))) << "lines shorter than their pixels";
    EXPECT_FALSE(a.beginFrame(params(42, 8, 4, 4, 1)));
    // A frame with zero pixels per line is refused.
    EXPECT_FALSE(a.beginFrame(params(SANE_FRAME_GRAY, 8, 0, 4, 1)));
}

TEST(SanePageAssembler, DataInChunksAcrossLinesGivesTheSamePageAndTheBuffersAreReused)
{
    // 3 pixels of 8-bit grey in lines of 4 bytes (one padding byte), 3 lines.
    const std::uint8_t data[12] = { 1, 2, 3, 0xEE, 4, 5, 6, 0xEE, 7, 8, 9, 0xEE };
    SanePageAssembler a;
    // The same assembler runs three times. A chunk of 5 ends partway through the second line, and
    // a chunk of 1 splits every pixel and padding byte apart.
    for (std::size_t chunk : { std::size_t(1), std::size_t(5), std::size_t(12) }) {
        ASSERT_TRUE(a.beginFrame(params(SANE_FRAME_GRAY, 8, 3, 4, 3)));
        for (std::size_t at = 0; at < sizeof data; at += chunk)
            a.append(data + at, std::min(chunk, sizeof data - at));
        const imaging::PixHandle p = a.takePage(300, 300);
        ASSERT_TRUE(p) << "chunks of " << chunk;
        EXPECT_EQ(p.height(), 3);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(p.pixel(x, y), static_cast<std::uint32_t>(1 + 3 * y + x))
                    << chunk << ": " << x << "," << y;
        }
    }
}
