// The mouse on the page views: who draws a band and when a band takes the
// press from the view's mouse tool, what a release or a click selects, the
// page drag of "拖动页" and what a click leaves on the screen.
#include "viewer/ViewerMouse.h"

#include "ImageViewFixture.h"
#include "support/CaseName.h"
#include "support/ToolbarDriver.h"
#include "viewer/ImageView.h"
#include "viewer/PageView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

using viewer::ImageView;
using viewer::PageView;
using namespace viewertest;

namespace {

// In two-page mode from page 1, view 1 shows page 2. The band from (20,20) to (22,30) is drawn but
// cuts nothing, so the control stays 120 wide, yet its release still selects view 1.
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

// The band's release selects view 1, so Left90 with saving writes P2.tif, turned to 160 wide.
// P1.tif stays 120, so the page written is the released view's page, not the one selected before.
TEST_F(BandTest, TurnWithSaveAfterAReleaseWritesThePageOnScreen)
{
    view->setViewMode(2);
    view->SelectPage(1);
    actualSize(1);
    band(view->ImgView(1), Qt::RightButton, at(20, 20), at(21, 21));
    view->setRotateAndSave(true);
    testenv::clickToolButton(view->findChild<QAction*>(QStringLiteral("Left90")));
    imaging::ImageControl p1, p2;
    p1.load(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P1.tif"));
    p2.load(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P2.tif"));
    EXPECT_EQ(p1.width(), 120);
    EXPECT_EQ(p2.width(), 160);
}

// allowDrawing and opType set up the viewer, button is pressed and held, and band says whether a
// rubber band must be on after the move.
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
    // Press at (5,5) and move to (9,9) with the button held; the band is checked before the
    // release.
    mouse(view->ImgView(0), QEvent::MouseButtonPress, c.button, c.button, at(5, 5));
    mouse(view->ImgView(0), QEvent::MouseMove, Qt::NoButton, c.button, at(9, 9));
    EXPECT_EQ(view->ImgView(0)->rubberBandOn(), c.band);
    mouse(view->ImgView(0), QEvent::MouseButtonRelease, c.button, Qt::NoButton, at(9, 9));
    // Only a band under tool 1 cuts, leaving page 0 just 4 wide from the (5,5) to (9,9) drag;
    // every other row keeps the file's 120. View 0 ends selected in every row.
    EXPECT_EQ(page0().width(), c.band && c.opType == 1 ? 4 : 120);
    EXPECT_EQ(view->SelectedViewIndex(), 0);
}

// Without drawing, tool 1 bands only with the right button; with drawing, either button bands.
// Tool 0 with the right button and tool 6 with the left draw no band even with drawing allowed.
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
    // Mouse actions 6 to 8 must be on for views 0 and 1 and off for views 2 to 7, which makes 8 x
    // 3 = 24 checks.
    for (int i = 0; i < 8; ++i)
        for (int a = 6; a <= 8; ++a)
            EXPECT_EQ(view->ImgView(i)->control().mouseAction(a), i < 2) << i << "/" << a;
}

// Mode 8 from page 1 puts page 7 in view 6. A left click there selects page 7 and view 6 and tints
// the view (192,192,255), but raises no SelectedPageNumEvent.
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

// In four-page mode with page 9 selected, view 3 shows no page, so a click selects the view but
// leaves page 9 in both the selection and the cboPage box.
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
    testenv::clickToolButton(view->findChild<QAction*>(QStringLiteral("Right90")));
    EXPECT_EQ(fileState(), before);
    EXPECT_EQ(env.prompts().messages().size(), 1u);
}

struct DragCase {
    Qt::MouseButton button;
    int moveTwips;
    bool drags;
};

class DragPage : public BandTest, public ::testing::WithParamInterface<DragCase> { };

// The drag hook records the index of the view that starts a drag and is reset to nullptr before
// the checks, so it does not outlive this test.
TEST_P(DragPage, StartsBeyondTwoHundredTwips)
{
    const DragCase& c = GetParam();
    int started = -1;
    PageView::setDragStarter([&started](PageView& v) { started = v.index(); });
    view->findChild<QCheckBox*>(QStringLiteral("chkMovePage"))->setChecked(true);
    view->setAllowDrawing(true);
    PageView* v = view->ImgView(0);
    mouse(v, QEvent::MouseButtonPress, c.button, c.button, QPoint(100, 100));
    // Moves are sent at 15 twips a pixel: 150 twips is 10 pixels, 255 is 17 (integer division),
    // 600 is 40.
    mouse(v, QEvent::MouseMove, Qt::NoButton, c.button, QPoint(100 + c.moveTwips / 15, 100));
    EXPECT_FALSE(v->rubberBandOn());
    mouse(v, QEvent::MouseButtonRelease, c.button, Qt::NoButton, QPoint(100 + c.moveTwips / 15, 100));
    PageView::setDragStarter(nullptr);
    EXPECT_EQ(started, c.drags ? 0 : -1);
    EXPECT_EQ(page0().width(), 120);
}

// Only the left button past 200 twips starts a drag. 150 twips is too short, and the right button
// never drags, even at 600. No row draws a band or changes page 0.
INSTANTIATE_TEST_SUITE_P(Moves, DragPage,
    ::testing::Values(DragCase { Qt::LeftButton, 150, false }, DragCase { Qt::LeftButton, 255, true },
        DragCase { Qt::RightButton, 600, false }),
    [](const auto& info) {
        const DragCase& c = info.param;
        return testenv::caseName(std::string(c.button == Qt::LeftButton ? "left" : "right") + " button "
            + std::to_string(c.moveTwips) + " twips");
    });

// For each document, a click at the centre with erase tool 4 and drawing allowed must leave view 0
// pixel for pixel as before. A second, off-centre click followed by paging to 2 and back to 1 must
// leave no trace either.
TEST_F(ImageViewTest, AClickOnAPageLeavesNoMarkOnTheScreen)
{
    viewertest::makeDocument(QStringLiteral("D2"), 2);
    view->setAllowDrawing(true);
    view->setMouseOpType(4); // the workspace's start: erase, bands with any button
    for (const char* doc : { "D1", "D2" }) {
        view->LoadImage(QString::fromLatin1(doc));
        viewer::PageView* v = view->ImgView(0);
        const QImage before = v->grab().toImage();
        QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, v->rect().center());
        EXPECT_EQ(v->grab().toImage(), before) << doc;
        QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, v->rect().center() + QPoint(40, 10));
        view->SelectPage(2);
        view->SelectPage(1);
        EXPECT_EQ(v->grab().toImage(), before) << doc << " after paging";
    }
}

// The toolbar's zoom-in tool on view 0 and a band tool: a band the viewer
// starts takes the press, and the tool zooms only when no band is drawn.
struct ToolAndBandCase {
    // zooms expects ZoomFactor above 1.01 after the band, and cuts expects page 0 cut to 40 wide,
    // the width of the (20,20) to (60,60) band.
    const char* what;
    bool allowDrawing;
    int opType;
    Qt::MouseButton button;
    bool zooms;
    bool cuts;
};

class ToolAndBand : public BandTest, public ::testing::WithParamInterface<ToolAndBandCase> { };

TEST_P(ToolAndBand, ABandTakesThePressFromTheMouseTool)
{
    const ToolAndBandCase& c = GetParam();
    testenv::clickToolButton(view->findChild<QAction*>(QStringLiteral("opZoomIn")));
    // Clicking opZoomIn must give view 0 mouse tool 1 before the band is drawn.
    ASSERT_EQ(view->ImgView(0)->mouseTool(), 1);
    view->setAllowDrawing(c.allowDrawing);
    view->setMouseOpType(c.opType);
    band(view->ImgView(0), c.button, at(20, 20), at(60, 60));
    EXPECT_EQ(view->ZoomFactor() > 1.01f, c.zooms) << c.what << ": zoom " << view->ZoomFactor();
    EXPECT_EQ(page0().width(), c.cuts ? 40 : 120) << c.what;
    EXPECT_EQ(fileState(), before) << c.what;
    EXPECT_TRUE(env.prompts().messages().empty()) << c.what;
}

// The left button zooms unless drawing is allowed with tool 1, in which case it cuts. The right
// button cuts with tool 1 even without drawing and does nothing with tool 0. No row writes a file
// or prompts.
INSTANTIATE_TEST_SUITE_P(Cases, ToolAndBand,
    ::testing::Values(ToolAndBandCase { "no band tool left zooms", false, 0, Qt::LeftButton, true, false },
        ToolAndBandCase { "band tool left without drawing zooms", false, 1, Qt::LeftButton, true, false },
        ToolAndBandCase { "band tool left with drawing cuts", true, 1, Qt::LeftButton, false, true },
        ToolAndBandCase { "band tool right cuts", false, 1, Qt::RightButton, false, true },
        ToolAndBandCase { "no band tool right does nothing", false, 0, Qt::RightButton, false, false }),
    testenv::rowsNamedBy(&ToolAndBandCase::what));

// A drag with "拖动页" ticked drags the page of its view and draws no band,
// even with drawing allowed; its release selects that view.
TEST_F(BandTest, APageDragDrawsNoBandAndSelectsItsView)
{
    // View 1 shows page 2 here. chkMovePage is ticked by a real click and drawing is allowed, yet
    // the drag hook must report view 1 with no band and no cut. The release selects view 1 and
    // page 2, and no file is written.
    view->setViewMode(2);
    view->SelectPage(1);
    actualSize(1);
    QTest::mouseClick(view->findChild<QCheckBox*>(QStringLiteral("chkMovePage")), Qt::LeftButton);
    ASSERT_TRUE(view->findChild<QCheckBox*>(QStringLiteral("chkMovePage"))->isChecked());
    view->setAllowDrawing(true);
    int started = -1;
    PageView::setDragStarter([&started](PageView& v) { started = v.index(); });
    band(view->ImgView(1), Qt::LeftButton, at(20, 20), at(60, 60));
    PageView::setDragStarter(nullptr);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(view->ImgView(1)->rubberBandOn());
    EXPECT_EQ(view->ImgView(1)->control().width(), 120);
    EXPECT_EQ(view->SelectedViewIndex(), 1);
    EXPECT_EQ(view->SelectedPageNum(), 2);
    EXPECT_EQ(fileState(), before);
}

} // namespace
