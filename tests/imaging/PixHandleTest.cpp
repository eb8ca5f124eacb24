// The owning page handle: who owns the PIX, what copy() makes, and how rows
// go in and pixels come out at each depth.
#include "imaging/PixHandle.h"

#include "imaging/TestPages.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <vector>

using imaging::PixHandle;

namespace {

// Handles can only be moved, never copied, so each PIX has exactly one owner; these checks fail
// the build if a copy constructor or copy assignment appears, or if a move could throw.
static_assert(!std::is_copy_constructible_v<PixHandle>, "a handle is never copied by accident");
static_assert(!std::is_copy_assignable_v<PixHandle>, "a handle is never copied by accident");
static_assert(std::is_nothrow_move_constructible_v<PixHandle>);
static_assert(std::is_nothrow_move_assignable_v<PixHandle>);

// Both the move constructor and move assignment pass on the same PIX pointer, not a duplicate, and
// leave the moved-from handle reading as false.
TEST(PixHandle, MovingHandsTheSameImageOverAndLeavesTheSourceEmpty)
{
    PixHandle a = PixHandle::create(5, 3, 8);
    ASSERT_TRUE(a);
    Pix* const p = a.get();
    PixHandle b(std::move(a));
    EXPECT_EQ(b.get(), p);
    EXPECT_FALSE(a);
    PixHandle c;
    c = std::move(b);
    EXPECT_EQ(c.get(), p);
    EXPECT_FALSE(b);
    EXPECT_EQ(c.width(), 5);
}

// copy() gives a second PIX that carries the resolution as well as the pixels, and its storage is
// separate from the original's.
TEST(PixHandle, CopyMakesANewImageWithTheSamePixelsAndResolution)
{
    PixHandle a = testpages::grid({ "#..", ".#.", "..#" }, 8);
    a.setResolution(300, 200);
    PixHandle b = a.copy();
    ASSERT_TRUE(b);
    EXPECT_NE(b.get(), a.get());
    EXPECT_TRUE(testpages::samePixels(a, b));
    EXPECT_EQ(b.xResolution(), 300);
    EXPECT_EQ(b.yResolution(), 200);
    // The copy is its own image: changing it leaves the original as it was.
    const std::uint8_t black[3] = { 0, 0, 0 };
    // At depth 8 one byte is one pixel, so three zero bytes make row 0 all black: "#.." becomes
    // "###" in the copy only.
    b.setRow(0, black);
    EXPECT_EQ(testpages::rowsOf(a), (std::vector<std::string> { "#..", ".#.", "..#" }));
    EXPECT_EQ(testpages::rowsOf(b), (std::vector<std::string> { "###", ".#.", "..#" }));
}

// A default handle and adopt(nullptr) behave the same way: every getter returns 0, copy() is
// empty, and setRow and setResolution do nothing rather than failing.
TEST(PixHandle, AnEmptyHandleReadsAsNothingAndIgnoresWrites)
{
    for (const bool adopted : { false, true }) {
        PixHandle h = adopted ? PixHandle::adopt(nullptr) : PixHandle();
        EXPECT_FALSE(h);
        EXPECT_EQ(h.get(), nullptr);
        EXPECT_EQ(h.width(), 0);
        EXPECT_EQ(h.height(), 0);
        EXPECT_EQ(h.depth(), 0);
        EXPECT_EQ(h.xResolution(), 0);
        EXPECT_EQ(h.yResolution(), 0);
        EXPECT_EQ(h.pixel(0, 0), 0u);
        EXPECT_FALSE(h.copy());
        const std::uint8_t row[4] = {};
        h.setRow(0, row);
        h.setResolution(300, 300);
        EXPECT_FALSE(h);
    }
}

// release() hands ownership to the caller and empties the handle, adopt() takes ownership again,
// and reset() frees the image.
TEST(PixHandle, ReleaseGivesTheImageAwayAndAdoptTakesItBack)
{
    PixHandle a = PixHandle::create(4, 2, 1);
    Pix* const p = a.release();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(a);
    PixHandle b = PixHandle::adopt(p);
    EXPECT_EQ(b.get(), p);
    EXPECT_EQ(b.width(), 4);
    b.reset();
    EXPECT_FALSE(b);
}

struct CreateCase {
    const char* name;
    int width, height, depth;
    bool made;
    // At depth 1 a set bit is black, so white is 0; grey white is 255, and colour white is
    // 0xFFFFFF, with the red, green and blue bytes full and nothing above them.
    std::uint32_t white; // pixel(0, 0) of a made image
};

class PixHandleCreate : public ::testing::TestWithParam<CreateCase> { };

// Only depths 1, 8 and 32 with a positive width and height produce an image. createUnfilled is
// checked only for whether it was made and for its depth, because its pixels start with no set
// value.
TEST_P(PixHandleCreate, MakesAWhiteImageOfAPageDepthOrNone)
{
    const CreateCase& c = GetParam();
    const PixHandle h = PixHandle::create(c.width, c.height, c.depth);
    const PixHandle unfilled = PixHandle::createUnfilled(c.width, c.height, c.depth);
    EXPECT_EQ(bool(h), c.made);
    EXPECT_EQ(bool(unfilled), c.made);
    if (!c.made)
        return;
    EXPECT_EQ(h.width(), c.width);
    EXPECT_EQ(h.height(), c.height);
    EXPECT_EQ(h.depth(), c.depth);
    EXPECT_EQ(unfilled.depth(), c.depth);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            ASSERT_EQ(h.pixel(x, y), c.white) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, PixHandleCreate,
    ::testing::Values(CreateCase { "Bitonal", 37, 3, 1, true, 0u },
        CreateCase { "Grey", 5, 2, 8, true, 255u }, CreateCase { "Colour", 3, 3, 32, true, 0xFFFFFFu },
        CreateCase { "ZeroWidth", 0, 3, 8, false, 0 }, CreateCase { "NegativeHeight", 3, -1, 8, false, 0 },
        CreateCase { "FourBits", 3, 3, 4, false, 0 }, CreateCase { "TwentyFourBits", 3, 3, 24, false, 0 }),
    testenv::rowsNamedBy(&CreateCase::name));

struct RowCase {
    const char* name;
    int depth;
    std::vector<std::uint8_t> row; // bytes of row 1 of a 10 x 2 image, in reading order
    std::vector<std::uint32_t> pixels; // pixel(x, 1) for x = 0 .. 9
};

class PixHandleRows : public ::testing::TestWithParam<RowCase> { };

// Each row is written over both a white image and an unfilled one, so the expected pixels cannot
// come from what the image held before. Reads outside 0..9 by 0..1 return 0, and setRow for rows 2
// and -1 must not write anything.
TEST_P(PixHandleRows, GoInInReadingOrderAndComeOutAsPixels)
{
    const RowCase& c = GetParam();
    for (const bool unfilled : { false, true }) {
        PixHandle h
            = unfilled ? PixHandle::createUnfilled(10, 2, c.depth) : PixHandle::create(10, 2, c.depth);
        h.setRow(1, c.row.data());
        std::vector<std::uint32_t> got;
        for (int x = 0; x < 10; ++x)
            got.push_back(h.pixel(x, 1));
        EXPECT_EQ(got, c.pixels) << (unfilled ? "unfilled" : "white");
        // Outside the image there is nothing, and rows outside are not written.
        EXPECT_EQ(h.pixel(10, 1), 0u);
        EXPECT_EQ(h.pixel(-1, 1), 0u);
        EXPECT_EQ(h.pixel(0, 2), 0u);
        h.setRow(2, c.row.data());
        h.setRow(-1, c.row.data());
    }
}

// Pixel x gets red x*20, green 100+x and blue 255-x, three bytes each; for x = 9 that is 180, 109,
// 246.
std::vector<std::uint8_t> rgbRow()
{
    std::vector<std::uint8_t> row;
    for (int x = 0; x < 10; ++x)
        row.insert(row.end(), { std::uint8_t(x * 20), std::uint8_t(100 + x), std::uint8_t(255 - x) });
    return row;
}

// Packs each pixel as red<<16 | green<<8 | blue, so x = 9 gives 0xB46DF6.
std::vector<std::uint32_t> rgbPixels()
{
    std::vector<std::uint32_t> out;
    for (int x = 0; x < 10; ++x)
        out.push_back((std::uint32_t(x * 20) << 16) | (std::uint32_t(100 + x) << 8) | std::uint32_t(255 - x));
    return out;
}

INSTANTIATE_TEST_SUITE_P(Depths, PixHandleRows,
    ::testing::Values(
        // Most significant bit first, 1 = black; the second byte holds pixels 8 and 9.
        RowCase { "BitonalMostSignificantBitFirst", 1, { 0xA3, 0x40 }, { 1, 0, 1, 0, 0, 0, 1, 1, 0, 1 } },
        RowCase { "GreyOneBytePerPixel", 8, { 0, 10, 20, 30, 40, 50, 60, 70, 80, 255 },
            { 0, 10, 20, 30, 40, 50, 60, 70, 80, 255 } },
        RowCase { "ColourRedGreenBlue", 32, rgbRow(), rgbPixels() }),
    testenv::rowsNamedBy(&RowCase::name));

} // namespace
