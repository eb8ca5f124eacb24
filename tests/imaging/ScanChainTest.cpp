// The scan-time chain works on the page itself (the blank test's 1-bit form
// made straight from it, the border painted over in place, the deskew turn
// made by shears on the page's own lines); each step must give exactly the
// pixels the copying form of the step gives.
#include "imaging/Corrections.h"
#include "imaging/ImageControl.h"

#include "imaging/TestPages.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using imaging::ImageControl;
using imaging::PixHandle;
using testpages::samePixels;
namespace corr = imaging::corrections;

namespace {

int pixDepth(int bits)
{
    return bits == 24 ? 32 : bits;
}

// A scanned sheet of half the size of A4 at 300 dpi: text turned by skew on a dark lid, with paper noise
// on the deeper pages.
PixHandle sheet(int bits, double skew)
{
    return testpages::scannedPage(skew, 24, bits == 24, bits != 1, 1240, 1754).toPix(pixDepth(bits));
}

class ScanChain : public ::testing::TestWithParam<int> { };

TEST_P(ScanChain, GivesThePixelsOfTheCopyingSteps)
{
    const int bits = GetParam();
    const PixHandle page = sheet(bits, 2.0);

    // The steps as they were made, each on a new copy.
    const PixHandle bitonal = corr::toDepth(page.copy(), 1, 1, 0);
    const bool oneBit = bits == 1;
    PixHandle cleared = corr::removeBorder(page, oneBit ? 0.5 : 0.3, oneBit ? 0 : 1);
    double confidence = 0;
    const double turn = corr::measureSkew(cleared, 80, 5.0, &confidence);
    ASSERT_GT(confidence, 0.0);
    ASSERT_GT(std::abs(turn), 1.0) << "the sheet must need a turn";
    const PixHandle turned = corr::rotate(cleared, turn);

    ImageControl preview, crop;
    preview.assignHandle(page.copy());
    preview.copyBitonalTo(crop);
    EXPECT_TRUE(samePixels(crop.handle(), bitonal));
    EXPECT_TRUE(samePixels(preview.handle(), page)) << "the blank test never changes the page";
    if (oneBit)
        preview.removeBorder1Bit();
    else
        preview.removeBorder(0.3, 1);
    EXPECT_TRUE(samePixels(preview.handle(), cleared));
    const double made = oneBit ? preview.deskew1Bit(0.2, 50, 0xFFFFFF, false, 80) : preview.deskew(0);
    EXPECT_DOUBLE_EQ(made, turn);
    EXPECT_TRUE(samePixels(preview.handle(), turned));
    EXPECT_EQ(preview.xResolution(), 300);
}

INSTANTIATE_TEST_SUITE_P(Depths, ScanChain, ::testing::Values(1, 8, 24),
    [](const ::testing::TestParamInfo<int>& info) { return "bits" + std::to_string(info.param); });

struct TurnCase {
    const char* name;
    int bits;
    double degrees;
};

void PrintTo(const TurnCase& c, std::ostream* os)
{
    *os << c.name;
}

class TurnInPlace : public ::testing::TestWithParam<TurnCase> { };

// Every range of the turn: too small to make, two shears, three shears, and
// the turns rotate() makes otherwise (sampling, area mapping, quarter turns).
TEST_P(TurnInPlace, EqualsTheTurnOnACopy)
{
    const TurnCase& c = GetParam();
    const PixHandle page = sheet(c.bits, 0.0);
    const PixHandle expected = corr::rotate(page, c.degrees);
    PixHandle work = page.copy();
    corr::rotateInPlace(work, c.degrees);
    EXPECT_TRUE(samePixels(work, expected));
}

INSTANTIATE_TEST_SUITE_P(Angles, TurnInPlace,
    ::testing::Values(TurnCase { "bits1_none", 1, 0.03 }, TurnCase { "bits1_two_shears", 1, 1.7 },
        TurnCase { "bits1_two_shears_back", 1, -3.3 }, TurnCase { "bits1_sampled", 1, 4.5 },
        TurnCase { "bits8_none", 8, -0.04 }, TurnCase { "bits8_two_shears", 8, 2.0 },
        TurnCase { "bits8_three_shears", 8, 4.5 }, TurnCase { "bits8_three_shears_back", 8, -5.9 },
        TurnCase { "bits8_area_mapped", 8, 12.0 }, TurnCase { "bits24_two_shears", 24, -1.2 },
        TurnCase { "bits24_three_shears", 24, 3.6 }, TurnCase { "bits24_area_mapped", 24, -30.0 },
        TurnCase { "bits24_quarter_turn", 24, 90.0 }),
    testenv::rowsNamedBy(&TurnCase::name));

} // namespace
