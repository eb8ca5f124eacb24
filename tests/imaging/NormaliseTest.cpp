// Whatever depth, colour map or alpha a file brings, a page inside the
// imaging layer is 1, 8 or 32 bits per pixel without either.
#include "imaging/Normalise.h"

#include "support/CaseName.h"

#include <leptonica/allheaders.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

using imaging::PixHandle;

namespace {

// A 2 x 1 image made with Leptonica as a decoder would hand it over.
using Made = std::function<PixHandle()>;

// The colour map gets the two colours in order. Pixel 0 indexes entry 0 and pixel 1 indexes entry
// 1. Each colour is split as 0xRRGGBB, so 0xFF0000 gives 255, 0, 0.
PixHandle colourMapped(int depth, std::uint32_t first, std::uint32_t second)
{
    // adopt hands the new image to the handle, which owns it from here on.
    PixHandle pix = PixHandle::adopt(pixCreate(2, 1, depth));
    PIXCMAP* map = pixcmapCreate(depth);
    for (const std::uint32_t c : { first, second })
        pixcmapAddColor(map, int(c >> 16) & 0xff, int(c >> 8) & 0xff, int(c) & 0xff);
    // Leptonica's pixSetColormap makes the map belong to the image, so it is not destroyed here.
    pixSetColormap(pix.get(), map);
    pixSetPixel(pix.get(), 0, 0, 0);
    pixSetPixel(pix.get(), 1, 0, 1);
    return pix;
}

PixHandle ofDepth(int depth, l_uint32 left, l_uint32 right)
{
    PixHandle pix = PixHandle::adopt(pixCreate(2, 1, depth));
    pixSetPixel(pix.get(), 0, 0, left);
    pixSetPixel(pix.get(), 1, 0, right);
    return pix;
}

// A fourth sample per pixel makes the top byte alpha. The left pixel is fully transparent black
// and the right one opaque red.
PixHandle withAlpha()
{
    PixHandle pix = PixHandle::adopt(pixCreate(2, 1, 32));
    pixSetSpp(pix.get(), 4);
    l_uint32 transparentBlack = 0, opaqueRed = 0;
    composeRGBAPixel(0, 0, 0, 0, &transparentBlack);
    composeRGBAPixel(255, 0, 0, 255, &opaqueRed);
    pixSetPixel(pix.get(), 0, 0, transparentBlack);
    pixSetPixel(pix.get(), 1, 0, opaqueRed);
    return pix;
}

struct NormaliseCase {
    const char* name;
    Made made;
    int depth; // after normalising
    // Colour results are written as 0xRRGGBB.
    std::uint32_t left, right; // PixHandle::pixel of both pixels after normalising
};

class Normalise : public ::testing::TestWithParam<NormaliseCase> { };

TEST_P(Normalise, GivesAPageDepthWithoutColourMapOrAlpha)
{
    const NormaliseCase& c = GetParam();
    const PixHandle out = imaging::normalise(c.made());
    ASSERT_TRUE(out);
    EXPECT_EQ(out.depth(), c.depth);
    EXPECT_EQ(pixGetColormap(out.get()), nullptr);
    // Four samples would mean alpha was kept.
    EXPECT_NE(pixGetSpp(out.get()), 4);
    EXPECT_EQ(out.width(), 2);
    EXPECT_EQ(out.pixel(0, 0), c.left);
    EXPECT_EQ(out.pixel(1, 0), c.right);
}

INSTANTIATE_TEST_SUITE_P(Images, Normalise,
    ::testing::Values(NormaliseCase { "BitonalStaysAsItIs", [] { return ofDepth(1, 1, 0); }, 1, 1, 0 },
        NormaliseCase { "GreyStaysAsItIs", [] { return ofDepth(8, 17, 200); }, 8, 17, 200 },
        NormaliseCase { "BitonalColourMapWhiteFirstStaysBitonal",
            [] { return colourMapped(1, 0xFFFFFF, 0x000000); }, 1, 0, 1 },
        NormaliseCase { "BitonalColourMapBlackFirstStaysBitonal",
            [] { return colourMapped(1, 0x000000, 0xFFFFFF); }, 1, 1, 0 },
        NormaliseCase {
            "GreyColourMapBecomesGrey", [] { return colourMapped(8, 0x404040, 0xC0C0C0); }, 8, 0x40, 0xC0 },
        NormaliseCase { "ColourMapOfColoursBecomesColour", [] { return colourMapped(8, 0xFF0000, 0x0000FF); },
            32, 0xFF0000, 0x0000FF },
        NormaliseCase { "AlphaIsLaidOverWhite", withAlpha, 32, 0xFFFFFF, 0xFF0000 },
        NormaliseCase { "TwoBitGreyBecomesEightBits", [] { return ofDepth(2, 0, 3); }, 8, 0, 255 },
        NormaliseCase { "FourBitGreyBecomesEightBits", [] { return ofDepth(4, 15, 0); }, 8, 255, 0 },
        NormaliseCase {
            "SixteenBitsKeepTheirHighByte", [] { return ofDepth(16, 0xAB12, 0x00FF); }, 8, 0xAB, 0x00 }),
    testenv::rowsNamedBy(&NormaliseCase::name));

TEST(Normalise, ANullImageStaysNull)
{
    EXPECT_FALSE(imaging::normalise(PixHandle()));
}

} // namespace
