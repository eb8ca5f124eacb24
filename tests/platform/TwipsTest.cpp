#include "platform/Twips.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

// Lengths the windows lay out in twips, with the whole pixels each rounding
// gives: the windows that divide drop the rest, the dialogs take the nearest.
struct WholePixelCase {
    const char* what;
    int twips;
    int down;
    int nearest;
};

class TwipsWholePixels : public ::testing::TestWithParam<WholePixelCase> { };

TEST_P(TwipsWholePixels, DropsTheRestOrTakesTheNearest)
{
    EXPECT_EQ(platform::twipsToPixelsDown(GetParam().twips), GetParam().down);
    EXPECT_EQ(platform::twipsToWholePixels(GetParam().twips), GetParam().nearest);
}

INSTANTIATE_TEST_SUITE_P(Table, TwipsWholePixels,
    ::testing::Values(WholePixelCase { "nothing", 0, 0, 0 }, WholePixelCase { "a 5 twip gap", 5, 0, 0 },
        WholePixelCase { "7 twips under half a pixel", 7, 0, 0 },
        WholePixelCase { "8 twips over half a pixel", 8, 0, 1 }, WholePixelCase { "a 50 twip gap", 50, 3, 3 },
        WholePixelCase { "a 100 twip margin", 100, 6, 7 }, WholePixelCase { "a 120 twip margin", 120, 8, 8 },
        WholePixelCase { "a 150 twip button inset", 150, 10, 10 },
        WholePixelCase { "a 375 twip status bar", 375, 25, 25 },
        WholePixelCase { "a 420 twip slider", 420, 28, 28 },
        WholePixelCase { "a 615 twip page box", 615, 41, 41 },
        WholePixelCase { "an 800 twip status panel", 800, 53, 53 },
        WholePixelCase { "a 1040 twip status panel", 1040, 69, 69 },
        WholePixelCase { "a 1335 twip progress frame", 1335, 89, 89 },
        WholePixelCase { "a 3225 twip correction panel", 3225, 215, 215 },
        WholePixelCase { "a 3800 twip list column", 3800, 253, 253 },
        WholePixelCase { "a 4935 twip input box", 4935, 329, 329 },
        WholePixelCase { "an 8055 twip progress frame", 8055, 537, 537 },
        WholePixelCase { "a 14385 twip quality window", 14385, 959, 959 },
        WholePixelCase { "a 17310 twip batch window", 17310, 1154, 1154 }),
    testenv::rowsNamedBy(&WholePixelCase::what));

// The dialogs used to add a half and drop the rest; for every length a window
// lays out the nearest pixel is that same pixel.
TEST(TwipsWholePixels, NearestIsTheHalfAddedAndTheRestDropped)
{
    for (int twips = 0; twips <= 30000; ++twips)
        ASSERT_EQ(platform::twipsToWholePixels(twips), int(twips / 15.0 + 0.5)) << twips << " twips";
}

} // namespace
