#include "viewer/ImageView.h"

#include "ViewerTestDocument.h"
#include "platform/AppFolder.h"
#include "platform/FileSystem.h"
#include "support/CaseName.h"
#include "support/LogText.h"
#include "viewer/PageView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>

using viewer::ImageView;
using viewer::PageView;

namespace {

void mouse(PageView* v, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at)
{
    QMouseEvent e(type, QPointF(at), v->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(v, &e);
}

// Press, two moves and release with one button.
void band(PageView* v, Qt::MouseButton button, QPoint from, QPoint to)
{
    mouse(v, QEvent::MouseButtonPress, button, button, from);
    mouse(v, QEvent::MouseMove, Qt::NoButton, button, (from + to) / 2);
    mouse(v, QEvent::MouseMove, Qt::NoButton, button, to);
    mouse(v, QEvent::MouseButtonRelease, button, Qt::NoButton, to);
}

QRgb pixel(const imaging::ImageControl& c, int x, int y)
{
    return imaging::toQImage(c.handle()).convertToFormat(QImage::Format_RGB32).pixel(x, y);
}

bool black(QRgb p)
{
    return qGray(p) < 60;
}

bool white(QRgb p)
{
    return qGray(p) > 200;
}

class BandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewertest::openBatch(env);
        viewertest::makeDocument(QStringLiteral("D1"), 10);
        view = std::make_unique<ImageView>();
        view->resize(1200, 800);
        view->show();
        view->LoadImage(QStringLiteral("D1"));
        view->setMouseOpType(1);
        actualSize(0);
        before = fileState();
    }
    // Zoom 1 on view i; widget point of image pixel (0, 0).
    void actualSize(int i)
    {
        view->ImgView(i)->setZoom(1);
        const QPointF o = view->ImgView(i)->viewport().imageRectInView().topLeft();
        origin = QPoint(int(std::ceil(o.x())), int(std::ceil(o.y())));
    }
    QPoint at(int x, int y) const { return origin + QPoint(x, y); }
    // Every file of the document with its bytes.
    QMap<QString, QByteArray> fileState() const
    {
        QMap<QString, QByteArray> m;
        const QDir d(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1"));
        for (const QString& f : d.entryList(QDir::Files | QDir::Hidden))
            m[f] = testenv::readBytes(d.filePath(f));
        return m;
    }
    QString logText() const { return testenv::logText(env); }
    void setWhiteSample()
    {
        imaging::ImageControl sample;
        sample.blankCanvas(10, 10, 1, 0x80000005);
        view->SetSelectReplaceImage(sample);
    }
    imaging::ImageControl& page0() { return view->ImgView(0)->control(); }

    testenv::TestEnv env;
    std::unique_ptr<ImageView> view;
    QPoint origin;
    QMap<QString, QByteArray> before;
};

TEST_F(BandTest, CutToAThreeByThreeBand)
{
    band(view->ImgView(0), Qt::RightButton, at(20, 20), at(23, 23));
    EXPECT_EQ(page0().width(), 3);
    EXPECT_EQ(page0().height(), 3);
    EXPECT_TRUE(black(pixel(page0(), 1, 1)));
    EXPECT_FALSE(view->ImgView(0)->rubberBandOn());
    EXPECT_EQ(fileState(), before);
}

TEST_F(BandTest, NarrowBandChangesNothingButSelectsTheView)
{
    view->setViewMode(2);
    view->SelectPage(1);
    actualSize(1);
    band(view->ImgView(1), Qt::RightButton, at(20, 20), at(22, 30));
    EXPECT_EQ(view->ImgView(1)->control().width(), 120);
    EXPECT_TRUE(view->ImgView(1)->rubberBandOn());
    EXPECT_EQ(view->SelectedViewIndex(), 1);
    // The release keeps the selected page in step with the selected view.
    EXPECT_EQ(view->SelectedPageNum(), 2);
    EXPECT_EQ(view->findChild<QComboBox*>(QStringLiteral("cboPage"))->currentText(), QStringLiteral("2"));
}

TEST_F(BandTest, TurnWithSaveAfterAReleaseWritesThePageOnScreen)
{
    view->setViewMode(2);
    view->SelectPage(1);
    actualSize(1);
    band(view->ImgView(1), Qt::RightButton, at(20, 20), at(21, 21));
    view->setRotateAndSave(true);
    view->findChild<QAction*>(QStringLiteral("Left90"))->trigger();
    imaging::ImageControl p1, p2;
    p1.load(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P1.tif"));
    p2.load(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P2.tif"));
    EXPECT_EQ(p1.width(), 120);
    EXPECT_EQ(p2.width(), 160);
}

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
    if (c.pageDepth != 1) {
        viewertest::makeDocument(QStringLiteral("D2"), 2, [&c](int) { return c.pageDepth; });
        view->LoadImage(QStringLiteral("D2"));
        actualSize(0);
    }
    imaging::ImageControl sample;
    sample.blankCanvas(10, 10, 24, c.sampleColour);
    view->SetSelectReplaceImage(sample);
    view->setMouseOpType(c.opType);
    band(view->ImgView(0), Qt::RightButton, at(c.from.x(), c.from.y()), at(c.to.x(), c.to.y()));
    EXPECT_EQ(page0().bitsPerPixel(), c.pageDepth);
    EXPECT_EQ(black(pixel(page0(), c.probe.x(), c.probe.y())), c.probeBlack);
    EXPECT_EQ(page0().width(), 120);
}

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

TEST_F(BandTest, ReloadingDropsTheChange)
{
    band(view->ImgView(0), Qt::RightButton, at(20, 20), at(23, 23));
    view->SelectPage(1);
    EXPECT_EQ(page0().width(), 120);
}

struct DrawCase {
    bool allowDrawing;
    int opType;
    Qt::MouseButton button;
    bool band;
};

class BandStart : public BandTest, public ::testing::WithParamInterface<DrawCase> { };

TEST_P(BandStart, WhoDrawsABand)
{
    const DrawCase& c = GetParam();
    view->setAllowDrawing(c.allowDrawing);
    view->setMouseOpType(c.opType);
    mouse(view->ImgView(0), QEvent::MouseButtonPress, c.button, c.button, at(5, 5));
    mouse(view->ImgView(0), QEvent::MouseMove, Qt::NoButton, c.button, at(9, 9));
    EXPECT_EQ(view->ImgView(0)->rubberBandOn(), c.band);
    mouse(view->ImgView(0), QEvent::MouseButtonRelease, c.button, Qt::NoButton, at(9, 9));
    EXPECT_EQ(page0().width(), c.band && c.opType == 1 ? 4 : 120);
    EXPECT_EQ(view->SelectedViewIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BandStart,
    ::testing::Values(DrawCase { false, 1, Qt::LeftButton, false },
        DrawCase { false, 1, Qt::RightButton, true }, DrawCase { true, 1, Qt::LeftButton, true },
        DrawCase { true, 1, Qt::RightButton, true }, DrawCase { true, 0, Qt::RightButton, false },
        DrawCase { true, 6, Qt::LeftButton, false }),
    [](const auto& info) {
        const DrawCase& c = info.param;
        return testenv::caseName(std::string(c.allowDrawing ? "drawing" : "no drawing") + " tool "
            + std::to_string(c.opType) + (c.button == Qt::LeftButton ? " left" : " right") + " button");
    });

TEST_F(BandTest, AllowDrawingSwitchesViewsZeroAndOne)
{
    view->setAllowDrawing(true);
    EXPECT_TRUE(view->AllowDrawing());
    for (int i = 0; i < 8; ++i)
        for (int a = 6; a <= 8; ++a)
            EXPECT_EQ(view->ImgView(i)->control().mouseAction(a), i < 2) << i << "/" << a;
}

TEST_F(BandTest, ColourSampleIsSavedAndTold)
{
    int told = 0;
    QObject::connect(view.get(), &ImageView::SelecttedColorNumEvent, view.get(), [&told] { ++told; });
    view->IO_FlagSelectColor();
    EXPECT_TRUE(view->IsSelectColor);
    band(view->ImgView(0), Qt::RightButton, at(5, 5), at(25, 15));
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(view->IsSelectColor);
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
    platform::fs::injectFault(platform::fs::Op::Write);
    band(view->ImgView(0), Qt::RightButton, at(5, 5), at(25, 15));
    platform::fs::clearFaults();
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(QFileInfo::exists(platform::appFolder() + QStringLiteral("/ReplaceColor.tif")));
    EXPECT_TRUE(logText().contains(QStringLiteral("mdlImageProcess-")));
}

TEST_F(BandTest, ClickSelectsThePageWithoutEvent)
{
    view->setViewMode(8);
    view->SelectPage(1);
    int selected = 0;
    QObject::connect(view.get(), &ImageView::SelectedPageNumEvent, view.get(), [&selected] { ++selected; });
    PageView* v6 = view->ImgView(6);
    mouse(v6, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(10, 10));
    mouse(v6, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(10, 10));
    EXPECT_EQ(view->SelectedPageNum(), 7);
    EXPECT_EQ(view->SelectedViewIndex(), 6);
    EXPECT_EQ(view->ImgView(6)->backColour(), QColor(192, 192, 255));
    EXPECT_EQ(selected, 0);
}

TEST_F(BandTest, ClickOnAnEmptyViewKeepsThePage)
{
    view->setViewMode(4);
    view->SelectPage(9);
    PageView* v3 = view->ImgView(3);
    mouse(v3, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(10, 10));
    mouse(v3, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(10, 10));
    EXPECT_EQ(view->SelectedPageNum(), 9);
    EXPECT_EQ(view->findChild<QComboBox*>(QStringLiteral("cboPage"))->currentText(), QStringLiteral("9"));
    EXPECT_EQ(view->SelectedViewIndex(), 3);
    // No writer takes the empty view for page 9.
    view->setRotateAndSave(true);
    view->findChild<QAction*>(QStringLiteral("Right90"))->trigger();
    EXPECT_EQ(fileState(), before);
    EXPECT_EQ(env.prompts().messages().size(), 1u);
}

struct DragCase {
    Qt::MouseButton button;
    int moveTwips;
    bool drags;
};

class DragPage : public BandTest, public ::testing::WithParamInterface<DragCase> { };

TEST_P(DragPage, StartsBeyondTwoHundredTwips)
{
    const DragCase& c = GetParam();
    int started = -1;
    PageView::setDragStarter([&started](PageView& v) { started = v.index(); });
    view->findChild<QCheckBox*>(QStringLiteral("chkMovePage"))->setChecked(true);
    view->setAllowDrawing(true);
    PageView* v = view->ImgView(0);
    mouse(v, QEvent::MouseButtonPress, c.button, c.button, QPoint(100, 100));
    mouse(v, QEvent::MouseMove, Qt::NoButton, c.button, QPoint(100 + c.moveTwips / 15, 100));
    EXPECT_FALSE(v->rubberBandOn());
    mouse(v, QEvent::MouseButtonRelease, c.button, Qt::NoButton, QPoint(100 + c.moveTwips / 15, 100));
    PageView::setDragStarter(nullptr);
    EXPECT_EQ(started, c.drags ? 0 : -1);
    EXPECT_EQ(page0().width(), 120);
}

INSTANTIATE_TEST_SUITE_P(Moves, DragPage,
    ::testing::Values(DragCase { Qt::LeftButton, 150, false }, DragCase { Qt::LeftButton, 255, true },
        DragCase { Qt::RightButton, 600, false }),
    [](const auto& info) {
        const DragCase& c = info.param;
        return testenv::caseName(std::string(c.button == Qt::LeftButton ? "left" : "right") + " button "
            + std::to_string(c.moveTwips) + " twips");
    });

TEST_F(BandTest, MouseEventsAreInTwips)
{
    float x = 0, y = 0;
    int button = 0;
    QObject::connect(view->ImgView(0), &PageView::mouseDown, view.get(), [&](int b, int, float px, float py) {
        button = b;
        x = px;
        y = py;
    });
    mouse(view->ImgView(0), QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(10, 20));
    mouse(view->ImgView(0), QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(10, 20));
    EXPECT_EQ(button, 2);
    EXPECT_FLOAT_EQ(x, 150);
    EXPECT_FLOAT_EQ(y, 300);
}

} // namespace
