// The erase with the erase sample on small images, without any widget.
#include "viewer/BandErase.h"

#include "support/CaseName.h"
#include "support/LogText.h"
#include "support/TestEnv.h"

#include <QDir>

#include <gtest/gtest.h>

#include <string>

using imaging::ImageControl;

namespace {

struct DepthCase {
    const char* name;
    int bits;
};

// A white 12 x 10 page with a band from (3, 2) to (8, 6) (5 x 4 pixels), and
// a black 2 x 2 sample, both at the row's depth.
class BandErase : public ::testing::TestWithParam<DepthCase> {
protected:
    void SetUp() override
    {
        page.blankCanvas(12, 10, GetParam().bits, 0xFFFFFF);
        page.setRubberBand(true, 3, 2);
        page.updateRubberBand(8, 6);
        sample.blankCanvas(2, 2, GetParam().bits, 0x000000);
    }
    bool blackAt(int x, int y) const
    {
        const std::uint32_t p = page.handle().pixel(x, y);
        return page.handle().depth() == 1 ? p == 1 : (p & 0xFF) < 60;
    }
    // True when exactly the pixels inside the band (or outside it) are black.
    bool blackWhere(bool insideBand) const
    {
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const bool inside = x >= 3 && x < 8 && y >= 2 && y < 6;
                if (blackAt(x, y) != (inside == insideBand))
                    return false;
            }
        return true;
    }
    bool workSwitchedOff() const
    {
        return !work.processingAreaOn() && !work.mergeModeOn() && !work.mergeFlag();
    }

    testenv::TestEnv env;
    ImageControl page;
    ImageControl work;
    ImageControl sample;
};

TEST_P(BandErase, InsideTheBandTheSampleCoversTheBandOnly)
{
    viewer::eraseBandWithSample(page, work, sample);
    EXPECT_TRUE(blackWhere(true));
    EXPECT_EQ(page.width(), 12);
    EXPECT_EQ(page.height(), 10);
    EXPECT_EQ(page.bitsPerPixel(), sample.bitsPerPixel());
    EXPECT_TRUE(workSwitchedOff());
}

TEST_P(BandErase, OutsideTheBandThePageKeepsOnlyTheBand)
{
    work.setMergeFlag(true); // the erase outside leaves the flag alone
    viewer::eraseOutsideBandWithSample(page, work, sample);
    EXPECT_TRUE(blackWhere(false));
    EXPECT_EQ(page.width(), 12);
    EXPECT_EQ(page.height(), 10);
    EXPECT_FALSE(work.processingAreaOn());
    EXPECT_FALSE(work.mergeModeOn());
    EXPECT_TRUE(work.mergeFlag());
}

TEST_P(BandErase, AWorkImageWithAFailedLoadIsEmptiedFirst)
{
    work.load(QDir::temp().filePath(QStringLiteral("no-such-page.tif")));
    ASSERT_NE(work.lastError(), 0);
    viewer::eraseOutsideBandWithSample(page, work, sample);
    EXPECT_TRUE(blackWhere(false));
}

INSTANTIATE_TEST_SUITE_P(Depths, BandErase,
    ::testing::Values(DepthCase { "OneBit", 1 }, DepthCase { "Grey", 8 }, DepthCase { "Colour", 32 }),
    testenv::rowsNamedBy(&DepthCase::name));

struct FailCase {
    const char* name;
    bool outside;
    const char* logged;
};

// A page without a band: the erase fails, says so in the log, and leaves
// the page and the work image as they were before.
class BandEraserFailure : public ::testing::TestWithParam<FailCase> { };

TEST_P(BandEraserFailure, LeavesThePageAndLogs)
{
    testenv::TestEnv env;
    ImageControl page;
    ImageControl work;
    ImageControl sample;
    page.blankCanvas(12, 10, 8, 0xFFFFFF);
    sample.blankCanvas(2, 2, 8, 0x000000);
    const void* before = page.handle().get();
    viewer::BandEraser eraser(work, sample);
    EXPECT_FALSE(GetParam().outside ? eraser.eraseOutside(page) : eraser.eraseInside(page));
    EXPECT_EQ(page.handle().get(), before);
    EXPECT_EQ(page.handle().pixel(5, 5), 255u);
    EXPECT_FALSE(work.processingAreaOn());
    EXPECT_FALSE(work.mergeModeOn());
    EXPECT_FALSE(work.mergeFlag());
    const QString log = testenv::logText(env);
    EXPECT_NE(log.indexOf(QString::fromLatin1(GetParam().logged) + QStringLiteral(" Err:")), -1)
        << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Erases, BandEraserFailure,
    ::testing::Values(FailCase { "Inside", false, "ImgView-DeleteSelectBlobFromImage" },
        FailCase { "Outside", true, "ImgView-RevDeleteSelectBlobFromImage" }),
    testenv::rowsNamedBy(&FailCase::name));

// The erase band actions over the eraser: without a sample they ask for one
// and leave the page; with one they erase.
TEST(BandEraser, BandActionsAskForASampleUntilOneIsSet)
{
    testenv::TestEnv env;
    ImageControl page;
    ImageControl work;
    ImageControl sample;
    page.blankCanvas(12, 10, 8, 0xFFFFFF);
    page.setRubberBand(true, 3, 2);
    page.updateRubberBand(8, 6);
    viewer::BandEraser eraser(work, sample);
    const auto erase = viewer::BandAction::make(4, eraser.bandActions());
    erase->run(page);
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_EQ(env.prompts().messages()[0].text, QStringLiteral("请先设置擦除底色，然后再执行擦除操作"));
    EXPECT_EQ(env.prompts().messages()[0].title, QStringLiteral("提醒"));
    EXPECT_EQ(page.handle().pixel(5, 3), 255u);

    sample.blankCanvas(2, 2, 8, 0x000000);
    erase->run(page);
    EXPECT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_EQ(page.handle().pixel(5, 3), 0u);
    EXPECT_EQ(page.handle().pixel(9, 8), 255u);
}

} // namespace
