/*
 * Drives the quality-check window's rubber band with the mouse. With the cut option, the band's
 * content becomes the page shown, a band too thin does nothing and undo brings the page back. With
 * the erase option, the band is painted in the sample colour read from ReplaceColor.tif in the app
 * folder, which the fixture can write before the window opens. A band can also pick a new sample.
 * The cut and erase checks confirm that the page files on disk stay unchanged.
 */
#include "QualityTestSupport.h"

#include "platform/AppFolder.h"
#include "support/CaseName.h"

using platform::Icon;
using qualitytest::blackAt;
using qualitytest::QualityWindowTest;
using qualitytest::whiteAt;

namespace {

class BandTest : public QualityWindowTest {
protected:
    QString samplePath() const { return platform::appFolder() + QStringLiteral("/ReplaceColor.tif"); }
    // An erase colour in "ReplaceColor.tif" before the window opens.
    void writeSample(QColor colour)
    {
        QImage s(8, 8, QImage::Format_RGB32);
        s.fill(colour);
        // ASSERT_TRUE in a void helper only returns from the helper, so the test itself keeps
        // running after a failed write.
        ASSERT_TRUE(viewertest::writePage(samplePath(), s));
    }
    QImage page1() const { return fileImage(pageFile(QStringLiteral("P1"))); }
};

struct BandCase {
    const char* name;
    QPoint from, to;
    Qt::MouseButton button;
    // 120 by 160 is the whole page, the expected size when the band does nothing.
    int width, height; // the view's image afterwards
};

class CutBand : public BandTest, public ::testing::WithParamInterface<BandCase> { };

TEST_P(CutBand, LeavesTheBandsContentAsThePage)
{
    open(2);
    band(GetParam().from, GetParam().to, GetParam().button);
    EXPECT_EQ(img().width(), GetParam().width);
    EXPECT_EQ(img().height(), GetParam().height);
    // A full-width result means no cut happened, so there is no region to compare.
    if (GetParam().width != 120) {
        // The band's corner is the smaller coordinate on each axis, so a band drawn backwards from
        // (60,70) to (5,5) cuts the same 55 by 65 region as one drawn forwards.
        const int left = std::min(GetParam().from.x(), GetParam().to.x());
        const int top = std::min(GetParam().from.y(), GetParam().to.y());
        EXPECT_EQ(viewImage(), page1().copy(left, top, GetParam().width, GetParam().height));
    }
    EXPECT_FALSE(view()->rubberBandOn());
    EXPECT_EQ(fileState(), before);
    EXPECT_TRUE(messages().empty());
}

// A 3 by 3 band acts, while a band two pixels wide or two pixels high is ignored.
INSTANTIATE_TEST_SUITE_P(Bands, CutBand,
    ::testing::Values(BandCase { "LeftButton", QPoint(5, 5), QPoint(60, 70), Qt::LeftButton, 55, 65 },
        BandCase { "RightButtonDrawnBackwards", QPoint(60, 70), QPoint(5, 5), Qt::RightButton, 55, 65 },
        BandCase { "ThreeByThreeActs", QPoint(20, 20), QPoint(23, 23), Qt::LeftButton, 3, 3 },
        BandCase { "TwoWideDoesNothing", QPoint(20, 20), QPoint(22, 70), Qt::LeftButton, 120, 160 },
        BandCase { "TwoHighDoesNothing", QPoint(20, 20), QPoint(70, 22), Qt::LeftButton, 120, 160 }),
    testenv::rowsNamedBy(&BandCase::name));

TEST_F(BandTest, CutThenUndoRestoresTheWholePage)
{
    open(2);
    band(QPoint(5, 5), QPoint(60, 60));
    click("btnCancle");
    EXPECT_EQ(viewImage(), page1());
}

TEST_F(BandTest, EraseChangesOnlyTheBandsPixels)
{
    writeSample(Qt::black);
    open(2);
    click("optDelete");
    EXPECT_TRUE(enabled("btnChangeColor"));
    const QImage was = viewImage();
    const QRect r(70, 10, 30, 40);
    // The band ends at the far corner, so it covers exactly r's 30 by 40 pixels.
    band(r.topLeft(), r.topLeft() + QPoint(r.width(), r.height()));
    const QImage now = viewImage();
    ASSERT_EQ(now.size(), was.size());
    int changedOutside = 0;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x) {
            // Inside the band every pixel must be black; outside, changes are counted into one
            // figure instead of giving one failure per pixel.
            if (r.contains(x, y))
                EXPECT_TRUE(blackAt(now, x, y)) << x << "," << y;
            else if (now.pixel(x, y) != was.pixel(x, y))
                ++changedOutside;
        }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_EQ(fileState(), before);
}

TEST_F(BandTest, EraseWithoutASampleIsRefused)
{
    open(2);
    click("optDelete");
    const QImage was = viewImage();
    band(QPoint(5, 5), QPoint(60, 60));
    ASSERT_EQ(messages().size(), 1u);
    // Without a sample file the erase stops with an information box and leaves the view as it was.
    EXPECT_EQ(messages()[0].text, QStringLiteral("请先设置擦除底色，然后再执行擦除操作"));
    EXPECT_EQ(messages()[0].icon, Icon::Information);
    EXPECT_EQ(messages()[0].title, QStringLiteral("提醒"));
    EXPECT_EQ(viewImage(), was);
}

TEST_F(BandTest, ChangeColourPicksTheNextBandAsTheSample)
{
    open(2);
    click("optDelete");
    click("btnChangeColor");
    const QImage was = viewImage();
    band(QPoint(15, 15), QPoint(45, 45)); // inside the black box: a black sample
    EXPECT_EQ(viewImage(), was);
    // The picked sample is shown in the ImgReplace swatch and written to the sample file.
    EXPECT_TRUE(child<viewer::PageView>("ImgReplace")->control().hasImage());
    const QImage sample = fileImage(samplePath());
    ASSERT_FALSE(sample.isNull());
    EXPECT_TRUE(blackAt(sample, 1, 1));
    // The next band erases with it.
    band(QPoint(70, 5), QPoint(100, 30));
    EXPECT_TRUE(blackAt(viewImage(), 80, 8));
    EXPECT_TRUE(messages().empty());
}

TEST_F(BandTest, CutBandLeavesAPendingColourPick)
{
    open(2);
    click("optDelete");
    click("btnChangeColor");
    // Switching to cut disables the colour button, but the pick asked for earlier stays pending,
    // so after the undo the next erase band still picks rather than erases.
    click("optCur");
    EXPECT_FALSE(enabled("btnChangeColor"));
    band(QPoint(5, 5), QPoint(60, 60));
    EXPECT_EQ(img().width(), 55);
    click("btnCancle");
    click("optDelete");
    band(QPoint(15, 15), QPoint(45, 45)); // still a pick, not an erase
    EXPECT_EQ(viewImage(), page1());
    EXPECT_TRUE(QFileInfo::exists(samplePath()));
}

TEST_F(BandTest, BatchModeBandUsesTheOptionChosenBefore)
{
    writeSample(Qt::black);
    open(2);
    click("optDelete");
    // opIPType(1) selects batch mode; the band still erases with the option chosen before, and the
    // width staying 120 shows no cut took place.
    click("opIPType(1)");
    band(QPoint(70, 10), QPoint(100, 40));
    EXPECT_TRUE(blackAt(viewImage(), 80, 20));
    EXPECT_EQ(img().width(), 120);
    EXPECT_EQ(fileState(), before);
}

TEST_F(BandTest, SampleFromTheFileIsShownInTheSwatch)
{
    writeSample(Qt::red);
    open(1);
    auto* swatch = child<viewer::PageView>("ImgReplace");
    ASSERT_TRUE(swatch->control().hasImage());
    EXPECT_EQ(swatch->size(), QSize(41, 41));
}

} // namespace
