// Page geometry: parts cut out, crops cut at the page's edge, resizes that
// keep the depth, and blank canvases of a Windows colour.
#include "imaging/Geometry.h"
#include "imaging/ImageControl.h"
#include "imaging/ImagingError.h"

#include "imaging/TestPages.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using imaging::ImageControl;
using imaging::ImageError;
using imaging::ImagingError;
using imaging::PixHandle;
using testpages::darkPixels;
using testpages::grid;
using testpages::rowsOf;
namespace corrections = imaging::corrections;

namespace {

// Four columns by five rows with no symmetry, so each crop case's expected rows can only come from
// the right offset. The rows are checked again after cropping.
const std::vector<std::string> kPage = {
    "#...",
    ".#..",
    "..#.",
    "...#",
    "##..",
};

// The error code an operation throws; None when it throws nothing.
template <typename F> ImageError thrownCode(F&& f)
{
    // Only ImagingError is caught. Any other exception leaves the lambda and fails the test
    // through gtest, and a normal return yields None, so a case that expects a code fails when
    // nothing is thrown.
    try {
        f();
    } catch (const ImagingError& e) {
        return e.code();
    }
    return ImageError::None;
}

// The rectangle is in page coordinates and may start before or run past the page. Expected holds
// only the part that overlaps the page.
struct CropCase {
    const char* name;
    int left, top, width, height;
    std::vector<std::string> expected;
};

// Combining the areas with the depths runs every crop case at 1, 8 and 32 bits.
class GeometryCrop : public ::testing::TestWithParam<std::tuple<CropCase, int>> { };

TEST_P(GeometryCrop, KeepsThePartOfThePageInsideAndItsDepthAndResolution)
{
    const auto& [c, depth] = GetParam();
    PixHandle page = grid(kPage, depth);
    // The two axes get different resolutions, so a crop that copied one axis into the other would
    // be caught.
    page.setResolution(300, 200);
    const PixHandle out = corrections::crop(page, c.left, c.top, c.width, c.height);
    EXPECT_EQ(rowsOf(out), c.expected);
    EXPECT_EQ(out.depth(), depth);
    EXPECT_EQ(out.xResolution(), 300);
    EXPECT_EQ(out.yResolution(), 200);
    // The page is compared again after the crop, which shows that crop returns a new handle and
    // leaves the source as it was.
    EXPECT_EQ(rowsOf(page), kPage) << "the source is never changed";
}

// Trace of PastTheRightAndBottomEdges: left 2, top 3, size 10 clips to columns 2..3 and rows 3..4,
// giving ".#" and "..". BeforeTheLeftAndTopEdges spans x -2..1 and y -1..1, which clips to the
// top-left 2x2.
INSTANTIATE_TEST_SUITE_P(Areas, GeometryCrop,
    ::testing::Combine(::testing::Values(CropCase { "Inside", 1, 1, 2, 3, { "#.", ".#", ".." } },
                           CropCase { "TheWholePage", 0, 0, 4, 5, kPage },
                           CropCase { "PastTheRightAndBottomEdges", 2, 3, 10, 10, { ".#", ".." } },
                           CropCase { "BeforeTheLeftAndTopEdges", -2, -1, 4, 3, { "#.", ".#" } },
                           CropCase { "OnePixel", 3, 3, 1, 1, { "#" } }),
        ::testing::Values(1, 8, 32)),
    [](const auto& info) {
        // Names read like Inside_8bit, so a failure shows both the area and the depth.
        return testenv::caseName(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param))
            + "bit";
    });

// When page is false, the crop is given a default PixHandle with no image.
struct RefusedCropCase {
    const char* name;
    bool page;
    int left, top, width, height;
    ImageError code;
};

class GeometryCropRefused : public ::testing::TestWithParam<RefusedCropCase> { };

TEST_P(GeometryCropRefused, WhenNothingOfThePageIsInside)
{
    const RefusedCropCase& c = GetParam();
    const PixHandle page = c.page ? grid(kPage) : PixHandle();
    EXPECT_EQ(thrownCode([&] { corrections::crop(page, c.left, c.top, c.width, c.height); }), c.code);
}

// The off-page cases only touch an edge without overlapping it. RightOfThePage starts at column 4
// of a 4-wide page, LeftOfThePage covers x -3..-1, and AboveThePage covers rows -9..-1. NoPage
// uses a valid area, so its code depends only on the missing image.
INSTANTIATE_TEST_SUITE_P(Areas, GeometryCropRefused,
    ::testing::Values(RefusedCropCase { "ZeroWidth", true, 1, 1, 0, 2, ImageError::BadArgument },
        RefusedCropCase { "NegativeHeight", true, 1, 1, 2, -1, ImageError::BadArgument },
        RefusedCropCase { "RightOfThePage", true, 4, 0, 2, 2, ImageError::BadArgument },
        RefusedCropCase { "BelowThePage", true, 0, 5, 2, 2, ImageError::BadArgument },
        RefusedCropCase { "LeftOfThePage", true, -3, 0, 3, 2, ImageError::BadArgument },
        RefusedCropCase { "AboveThePage", true, 0, -9, 2, 9, ImageError::BadArgument },
        RefusedCropCase { "NoPage", false, 0, 0, 2, 2, ImageError::NoImage }),
    testenv::rowsNamedBy(&RefusedCropCase::name));

TEST(GeometryClip, APartOutsideThePageFailsWithTheCallersText)
{
    const PixHandle page = grid(kPage);
    // Columns 2..3 of rows 0..1 hold no dark pixel, so an in-page clip returns two blank rows.
    EXPECT_EQ(rowsOf(corrections::clip(page, 2, 0, 2, 2, "Op", "failed")),
        (std::vector<std::string> { "..", ".." }));
    try {
        // An area outside the page is reported as OperationFailed rather than BadArgument. The
        // text joins the caller's operation name and message with ": ", and non-ASCII text is
        // kept.
        corrections::clip(page, 10, 10, 2, 2, "Cut", "切割失败");
        // This is reached only if clip returned instead of throwing.
        ADD_FAILURE() << "a part outside the page was cut";
    } catch (const ImagingError& e) {
        EXPECT_EQ(e.code(), ImageError::OperationFailed);
        EXPECT_EQ(e.text(), QStringLiteral("Cut: 切割失败"));
    }
}

class GeometryResize : public ::testing::TestWithParam<int> { };

TEST_P(GeometryResize, KeepsTheDepthAndResolution)
{
    // The 4x4 page is made of 2x2 blocks, and halving it maps each block to one pixel: "#." over
    // ".#".
    PixHandle page = grid({ "##..", "##..", "..##", "..##" }, GetParam());
    page.setResolution(300, 300);
    const PixHandle half = corrections::resize(page, 2, 2);
    EXPECT_EQ(half.width(), 2);
    EXPECT_EQ(half.height(), 2);
    EXPECT_EQ(half.depth(), GetParam());
    EXPECT_EQ(half.xResolution(), 300);
    EXPECT_EQ(rowsOf(half), (std::vector<std::string> { "#.", ".#" }));
    // Doubling the width while halving the height checks that an unequal scale on each axis still
    // keeps the depth.
    const PixHandle wide = corrections::resize(page, 8, 2);
    EXPECT_EQ(wide.width(), 8);
    EXPECT_EQ(wide.depth(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Depths, GeometryResize, ::testing::Values(1, 8, 32),
    [](const auto& info) { return std::to_string(info.param) + "bit"; });

TEST(GeometryResize, ToNoSizeOrOfNoPageIsRefused)
{
    const PixHandle page = grid(kPage);
    // A zero width, a negative height and an empty handle are each refused. The empty handle gives
    // NoImage, not BadArgument.
    EXPECT_EQ(thrownCode([&] { corrections::resize(page, 0, 2); }), ImageError::BadArgument);
    EXPECT_EQ(thrownCode([&] { corrections::resize(page, 2, -1); }), ImageError::BadArgument);
    EXPECT_EQ(thrownCode([&] { corrections::resize(PixHandle(), 2, 2); }), ImageError::NoImage);
}

// bpp is the depth asked for and depth is the one the canvas gets, which can differ, as in 24
// becoming 32.
struct ColourCase {
    const char* name;
    int bpp;
    quint32 colour; // 0x00BBGGRR, or a system colour
    int depth;
    std::uint32_t pixel; // PixHandle::pixel of every pixel
};

class GeometryCanvas : public ::testing::TestWithParam<ColourCase> { };

TEST_P(GeometryCanvas, IsFilledWithTheWindowsColour)
{
    const ColourCase& c = GetParam();
    const PixHandle canvas = corrections::blankCanvas(3, 2, c.bpp, c.colour);
    ASSERT_EQ(canvas.depth(), c.depth);
    EXPECT_EQ(canvas.width(), 3);
    EXPECT_EQ(canvas.height(), 2);
    // Each of the six pixels is checked, and the message names its coordinates.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(canvas.pixel(x, y), c.pixel) << x << "," << y;
}

// Red in the low byte of the input reads back in the high byte of the 24-bit pixel. Grey uses
// 299/587/114 weights: red 255 gives 255*299/1000 = 76, and 0x00204080 gives
// (38272+37568+3648)/1000 = 79. In one bit, 1 is dark and 0 is light, bpp 0 becomes one bit, and
// bpp 4 becomes eight.
INSTANTIATE_TEST_SUITE_P(Colours, GeometryCanvas,
    ::testing::Values(ColourCase { "RedIsTheLowByte", 24, 0x000000FFu, 32, 0xFF0000u },
        ColourCase { "BlueIsTheThirdByte", 32, 0x00FF0000u, 32, 0x0000FFu },
        ColourCase { "GreyOfRed", 8, 0x000000FFu, 8, 76u },
        ColourCase { "GreyOfAMixedColour", 8, 0x00204080u, 8, (0x80 * 299 + 0x40 * 587 + 0x20 * 114) / 1000 },
        ColourCase { "DarkColourIsBlackInOneBit", 1, 0x00202020u, 1, 1u },
        ColourCase { "LightColourIsWhiteInOneBit", 1, 0x00A0A0A0u, 1, 0u },
        ColourCase { "SystemColourIsWhiteInColour", 24, 0x80000005u, 32, 0xFFFFFFu },
        ColourCase { "SystemColourIsWhiteInOneBit", 1, 0x80000000u, 1, 0u },
        ColourCase { "NoBitsIsOneBit", 0, 0x00000000u, 1, 1u },
        ColourCase { "FourBitsIsGrey", 4, 0x00FFFFFFu, 8, 255u }),
    testenv::rowsNamedBy(&ColourCase::name));

// Zero width or negative height throws BadArgument before any colour is used.
TEST(GeometryCanvas, OfNoSizeIsRefused)
{
    EXPECT_EQ(thrownCode([] { corrections::blankCanvas(0, 2, 8, 0); }), ImageError::BadArgument);
    EXPECT_EQ(thrownCode([] { corrections::blankCanvas(2, -2, 8, 0); }), ImageError::BadArgument);
}

// bpp is the depth requested, and expectedBits is what bitsPerPixel reports afterwards.
struct CanvasCase {
    int bpp, expectedBits;
};

class BlankCanvas : public ::testing::TestWithParam<CanvasCase> { };

TEST_P(BlankCanvas, WindowColourGivesAWhiteCanvasOfTheDepth)
{
    ImageControl img;
    img.blankCanvas(7, 3, GetParam().bpp, 0x80000005u);
    EXPECT_EQ(img.width(), 7);
    EXPECT_EQ(img.height(), 3);
    EXPECT_EQ(img.bitsPerPixel(), GetParam().expectedBits);
    // Zero dark pixels alone could still allow a mid grey, so the centre pixel's grey level is
    // also checked against 255.
    EXPECT_EQ(darkPixels(img.handle(), 0, 0, 7, 3), 0);
    EXPECT_EQ(qGray(imaging::toQImage(img.handle()).pixel(3, 1)), 255);
}

// A 32-bit request reports 24, because bitsPerPixel shows colour pages as 24 bits.
INSTANTIATE_TEST_SUITE_P(Depths, BlankCanvas,
    ::testing::Values(CanvasCase { 1, 1 }, CanvasCase { 8, 8 }, CanvasCase { 24, 24 }, CanvasCase { 32, 24 }),
    [](const auto& info) { return "Bpp" + std::to_string(info.param.bpp); });

} // namespace
