// What a finished band does beyond its action: the erase sample picked with
// a band, saved and told, and a change that lives in the picture only.
#include "viewer/ViewerBand.h"

#include "ImageViewFixture.h"
#include "platform/AppFolder.h"
#include "platform/FileSystem.h"
#include "support/LogText.h"
#include "viewer/ImageView.h"
#include "viewer/PageView.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using viewer::ImageView;
using namespace viewertest;

namespace {

// The same right-button band that leaves page 0 only 3 wide in the next test changes just the
// picture; selecting page 1 reloads from file, so the width is the file's 120 again.
TEST_F(BandTest, ReloadingDropsTheChange)
{
    band(view->ImgView(0), Qt::RightButton, at(20, 20), at(23, 23));
    view->SelectPage(1);
    EXPECT_EQ(page0().width(), 120);
}

TEST_F(BandTest, ColourSampleIsSavedAndTold)
{
    int told = 0;
    // Counts every SelecttedColorNumEvent, so the test can show one band raises it exactly once.
    QObject::connect(view.get(), &ImageView::SelecttedColorNumEvent, view.get(), [&told] { ++told; });
    // Arms colour picking: the next band becomes the erase sample instead of its usual action, and
    // IsSelectColor is cleared after it.
    view->IO_FlagSelectColor();
    EXPECT_TRUE(view->IsSelectColor);
    band(view->ImgView(0), Qt::RightButton, at(5, 5), at(25, 15));
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(view->IsSelectColor);
    // The band from (5,5) to (25,15) gives a 20 x 10 sample, saved as a 1-bit file in the app
    // folder and kept as ImgReplace.
    const QString file = platform::appFolder() + QStringLiteral("/ReplaceColor.tif");
    ASSERT_TRUE(QFileInfo::exists(file));
    imaging::ImageControl sample;
    sample.load(file);
    EXPECT_EQ(sample.width(), 20);
    EXPECT_EQ(sample.height(), 10);
    EXPECT_EQ(sample.bitsPerPixel(), 1);
    EXPECT_EQ(view->ImgReplace().width(), 20);
    EXPECT_EQ(page0().width(), 120); // the page is unchanged
    EXPECT_EQ(fileState(), before);
    // The next band acts by MouseOpType again.
    band(view->ImgView(0), Qt::RightButton, at(20, 20), at(23, 23));
    EXPECT_EQ(page0().width(), 3);
    EXPECT_EQ(told, 1);
}

TEST_F(BandTest, FailedColourSampleSaveRaisesNoEvent)
{
    int told = 0;
    QObject::connect(view.get(), &ImageView::SelecttedColorNumEvent, view.get(), [&told] { ++told; });
    view->IO_FlagSelectColor();
    // The write fault covers only this band's save and is cleared right after, so the failed
    // sample leaves no event, no file and an "mdlImageProcess-" log line.
    platform::fs::injectFault(platform::fs::Op::Write);
    band(view->ImgView(0), Qt::RightButton, at(5, 5), at(25, 15));
    platform::fs::clearFaults();
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(QFileInfo::exists(platform::appFolder() + QStringLiteral("/ReplaceColor.tif")));
    EXPECT_TRUE(logText().contains(QStringLiteral("mdlImageProcess-")));
}

} // namespace
