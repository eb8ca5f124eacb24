// The band actions by MouseOpType, each run by a right-button band on the
// page on screen: the page's picture changes, its files never do.
#include "viewer/BandAction.h"

#include "ImageViewFixture.h"
#include "support/CaseName.h"
#include "viewer/ImageView.h"
#include "viewer/PageView.h"

#include <gtest/gtest.h>

using namespace viewertest;

namespace {

// Without a setMouseOpType call the view's starting type applies. A band from (20, 20) to (23, 23)
// leaves a 3 x 3 page, the end corner excluded, and the band is switched off afterwards.
TEST_F(BandTest, CutToAThreeByThreeBand)
{
    band(view->ImgView(0), Qt::RightButton, at(20, 20), at(23, 23));
    EXPECT_EQ(page0().width(), 3);
    EXPECT_EQ(page0().height(), 3);
    EXPECT_TRUE(black(pixel(page0(), 1, 1)));
    EXPECT_FALSE(view->ImgView(0)->rubberBandOn());
    EXPECT_EQ(fileState(), before);
}

// Type 2 turns the page to 24 bits; inside the band (12, 12) becomes red while (7, 7) stays white,
// so not every pixel in the band is painted.
TEST_F(BandTest, MarkRed)
{
    view->setMouseOpType(2);
    band(view->ImgView(0), Qt::RightButton, at(5, 5), at(20, 20));
    EXPECT_EQ(page0().bitsPerPixel(), 24);
    EXPECT_EQ(pixel(page0(), 12, 12), qRgb(255, 0, 0));
    EXPECT_TRUE(black(pixel(page0(), 30, 30)));
    EXPECT_TRUE(white(pixel(page0(), 7, 7)));
    EXPECT_EQ(fileState(), before);
}

TEST_F(BandTest, RemoveSpecksKeepsOneBit)
{
    view->setMouseOpType(3);
    band(view->ImgView(0), Qt::RightButton, at(5, 5), at(100, 100));
    EXPECT_EQ(page0().bitsPerPixel(), 1);
    EXPECT_EQ(fileState(), before);
}

// Type 4 with no erase sample set shows exactly one information box, leaves the page as it was and
// switches the band off.
TEST_F(BandTest, EraseWithoutSampleAsksForOne)
{
    view->setMouseOpType(4);
    band(view->ImgView(0), Qt::RightButton, at(5, 5), at(30, 30));
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_EQ(env.prompts().messages()[0].text, QStringLiteral("请先设置擦除底色，然后再执行擦除操作"));
    EXPECT_EQ(env.prompts().messages()[0].title, QStringLiteral("提醒"));
    EXPECT_EQ(env.prompts().messages()[0].icon, platform::Icon::Information);
    EXPECT_TRUE(black(pixel(page0(), 12, 12)));
    EXPECT_FALSE(view->ImgView(0)->rubberBandOn());
}

// The band from (5, 5) to (30, 30) covers pixels 5 to 29, so (29, 29) is erased and (40, 40) is
// not.
TEST_F(BandTest, EraseInsideTheBand)
{
    setWhiteSample();
    view->setMouseOpType(4);
    band(view->ImgView(0), Qt::RightButton, at(5, 5), at(30, 30));
    EXPECT_TRUE(white(pixel(page0(), 12, 12)));
    EXPECT_TRUE(white(pixel(page0(), 29, 29)));
    EXPECT_TRUE(black(pixel(page0(), 40, 40)));
    EXPECT_EQ(page0().width(), 120);
    EXPECT_EQ(fileState(), before);
}

// Type 5 is the reverse: the band keeps its black, everything outside turns white, and the page
// keeps its 120 x 160 size.
TEST_F(BandTest, EraseOutsideTheBand)
{
    setWhiteSample();
    view->setMouseOpType(5);
    band(view->ImgView(0), Qt::RightButton, at(5, 5), at(30, 30));
    EXPECT_TRUE(black(pixel(page0(), 12, 12)));
    EXPECT_TRUE(white(pixel(page0(), 40, 40)));
    EXPECT_TRUE(white(pixel(page0(), 20, 70))); // a bar of the page
    EXPECT_EQ(page0().width(), 120);
    EXPECT_EQ(page0().height(), 160);
    EXPECT_EQ(fileState(), before);
}

// The erase bands keep the page's depth whatever the sample: on a 1-bit page
// a light sample erases in white, a dark one in black.
struct EraseDepthCase {
    const char* name;
    int opType; // 4 erase the band, 5 erase around it
    int pageDepth;
    quint32 sampleColour; // 0x00BBGGRR
    QPoint from, to;
    QPoint probe; // an image pixel the erase sets
    bool probeBlack;
};

class EraseDepth : public BandTest, public ::testing::WithParamInterface<EraseDepthCase> { };

TEST_P(EraseDepth, StaysThePagesDepth)
{
    const EraseDepthCase& c = GetParam();
    // Depth 1 uses the fixture's page; other depths build and load a two-page document D2 whose
    // pages all have the case's depth.
    if (c.pageDepth != 1) {
        viewertest::makeDocument(QStringLiteral("D2"), 2, [&c](int) { return c.pageDepth; });
        view->LoadImage(QStringLiteral("D2"));
        actualSize(0);
    }
    imaging::ImageControl sample;
    // A 10 x 10, 24-bit sample filled with sampleColour; in every case its depth differs from the
    // page's, which is what the test checks against.
    sample.blankCanvas(10, 10, 24, c.sampleColour);
    view->SetSelectReplaceImage(sample);
    view->setMouseOpType(c.opType);
    band(view->ImgView(0), Qt::RightButton, at(c.from.x(), c.from.y()), at(c.to.x(), c.to.y()));
    EXPECT_EQ(page0().bitsPerPixel(), c.pageDepth);
    EXPECT_EQ(black(pixel(page0(), c.probe.x(), c.probe.y())), c.probeBlack);
    EXPECT_EQ(page0().width(), 120);
}

// The probe of each row lies where the erase writes: inside the band for type 4 and outside it for
// type 5.
INSTANTIATE_TEST_SUITE_P(Samples, EraseDepth,
    ::testing::Values(EraseDepthCase { "InsideLightOnOneBit", 4, 1, 0x00C0FFFF, QPoint(5, 5), QPoint(30, 30),
                          QPoint(12, 12), false },
        EraseDepthCase { "InsideDarkOnOneBit", 4, 1, 0x00800000, QPoint(75, 100), QPoint(100, 140),
            QPoint(85, 120), true },
        EraseDepthCase {
            "AroundLightOnOneBit", 5, 1, 0x00C0FFFF, QPoint(5, 5), QPoint(30, 30), QPoint(40, 40), false },
        EraseDepthCase {
            "AroundDarkOnOneBit", 5, 1, 0x00800000, QPoint(5, 5), QPoint(30, 30), QPoint(90, 120), true },
        EraseDepthCase {
            "AroundLightOnGrey", 5, 8, 0x00C0FFFF, QPoint(5, 5), QPoint(30, 30), QPoint(40, 40), false }),
    testenv::rowsNamedBy(&EraseDepthCase::name));

// A band is drawn exactly for the values that have an action: every other
// MouseOpType leaves the mouse to the view.
TEST(BandAction, OnlyTheFiveToolValuesHaveAnAction)
{
    // A sample source whose callbacks all report nothing, enough for make to build an action
    // without a real sample.
    const viewer::EraseSample noSample {
        [] { return false; },
        [](imaging::ImageControl&) { return false; },
        [](imaging::ImageControl&) { return false; },
        [] {},
    };
    // The range -1 to 7 covers values below, inside and above 1 to 5; drawsBand and make must
    // agree on every one of them.
    for (int type = -1; type <= 7; ++type) {
        const bool acts = type >= 1 && type <= 5;
        EXPECT_EQ(viewer::BandAction::drawsBand(type), acts) << type;
        EXPECT_EQ(viewer::BandAction::make(type, noSample) != nullptr, acts) << type;
    }
}

} // namespace
