#include "imaging/ImageControl.h"

#include "imaging/TestPages.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using imaging::ImageControl;
using imaging::PixHandle;
using testpages::grid;
using testpages::rowsOf;

namespace {

const std::vector<std::string> kL = {
    "#..",
    "#..",
    "##.",
};

// Wider than tall and without symmetry: a turn that forgets to swap width
// and height, or turns the wrong way, cannot pass.
const std::vector<std::string> kWide = {
    "##..",
    "#...",
    "#..#",
};

struct TurnCase {
    const char* name;
    double degrees;
    std::vector<std::string> expected;
};

class Turns : public ::testing::TestWithParam<std::tuple<TurnCase, int>> { };

TEST_P(Turns, QuarterTurnsAreExactAndCounterClockwise)
{
    const auto& [turn, depth] = GetParam();
    ImageControl img;
    img.assignHandle(grid(kWide, depth));
    img.rotate(turn.degrees);
    EXPECT_EQ(img.handle().depth(), depth);
    EXPECT_EQ(rowsOf(img.handle()), turn.expected);
}

INSTANTIATE_TEST_SUITE_P(ImageControl, Turns,
    ::testing::Combine(
        ::testing::Values(TurnCase { "Left90", 90, { "..#", "...", "#..", "###" } },
            TurnCase { "Right90", -90, { "###", "..#", "...", "#.." } },
            TurnCase { "Half", 180, { "#..#", "...#", "..##" } }, TurnCase { "Full", 360, kWide }),
        ::testing::Values(1, 8, 32)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param))
            + "bit";
    });

TEST(ImageControl, CropKeepsTheChosenPixels)
{
    ImageControl img;
    img.assignHandle(grid({ "....", ".##.", ".#..", "...." }));
    img.crop(1, 1, 2, 2);
    EXPECT_EQ(rowsOf(img.handle()), (std::vector<std::string> { "##", "#." }));
}

TEST(ImageControl, ZeroSizedCropFailsAndKeepsThePage)
{
    ImageControl img;
    img.assignHandle(grid(kL));
    EXPECT_THROW(img.crop(1, 1, 0, 2), imaging::ImagingError);
    EXPECT_THROW(img.crop(5, 5, 2, 2), imaging::ImagingError);
    EXPECT_NE(img.lastError(), 0);
    EXPECT_EQ(rowsOf(img.handle()), kL);
}

TEST(ImageControl, ColourPageReports24Bits)
{
    ImageControl img;
    img.assignHandle(PixHandle::create(4, 4, 32));
    EXPECT_EQ(img.bitsPerPixel(), 24);
    img.assignHandle(PixHandle::create(4, 4, 8));
    EXPECT_EQ(img.bitsPerPixel(), 8);
    img.clearPicture();
    EXPECT_EQ(img.bitsPerPixel(), 0);
}

TEST(ImageControl, HandleCopyIsIndependent)
{
    ImageControl a, b;
    a.assignHandle(grid(kL));
    b.assignHandle(a.copyHandle());
    b.rotate(180);
    EXPECT_EQ(rowsOf(a.handle()), kL);
    EXPECT_NE(rowsOf(b.handle()), kL);
}

TEST(ImageControl, OperationsOnAnEmptyControlFail)
{
    ImageControl img;
    EXPECT_THROW(img.rotate(90), imaging::ImagingError);
    EXPECT_EQ(img.lastError(), int(imaging::ImageError::NoImage));
}

TEST(ImageControl, SavedTiffLoadsBack)
{
    testenv::TestEnv env;
    ImageControl img;
    PixHandle page = grid(kL);
    page.setResolution(300, 300);
    img.assignHandle(std::move(page));
    img.setSaveFileName(env.path("p.tif"));
    img.setSaveFileType(imaging::FileType::TiffBitonal);
    img.setSaveCompression(imaging::Compression::Group4);
    img.save();
    ASSERT_EQ(img.lastError(), 0) << img.lastErrorText().toStdString();
    ImageControl back;
    back.load(env.path("p.tif"));
    ASSERT_EQ(back.lastError(), 0) << back.lastErrorText().toStdString();
    EXPECT_EQ(rowsOf(back.handle()), kL);
    EXPECT_EQ(back.xResolution(), 300);
}

} // namespace
