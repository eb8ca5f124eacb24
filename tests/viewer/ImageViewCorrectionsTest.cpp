// The viewer's corrections of the page on screen and what "保存" writes:
// turns, a relayout before a save, the page's depth and its properties.
#include "ImageViewFixture.h"
#include "imaging/ImageControl.h"
#include "platform/AppFolder.h"
#include "store/mdlGlobal.h"
#include "support/CaseName.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using viewer::ImageView;
using viewertest::ImageViewTest;
using viewertest::Spy;

namespace {

// Left90 without the save box changes only the screen: the width becomes 160 while the file keeps
// its bytes.
TEST_F(ImageViewTest, TurnWritesOnlyWithSaveTicked)
{
    view->LoadImage(QStringLiteral("D1"), 2);
    const QString file = mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P2.tif");
    const QByteArray before = testenv::readBytes(file);
    button("Left90")->trigger();
    EXPECT_EQ(*view->ImageWidth(), 160);
    EXPECT_EQ(testenv::readBytes(file), before);
    view->setRotateAndSave(true);
    EXPECT_TRUE(view->RotateAndSave());
    // With RotateAndSave on, each turn writes the page as the screen holds it, the unsaved Left90
    // included: 160 x 120, then 120 x 160, then 160 x 120. A file turned only by the saved turns
    // would be 120 x 160.
    button("Right90")->trigger();
    button("Right90")->trigger();
    imaging::ImageControl reread;
    reread.load(file);
    EXPECT_EQ(reread.width(), 160);
    EXPECT_EQ(reread.height(), 120);
    // No message box may appear along the way.
    EXPECT_TRUE(env.prompts().messages().empty());
}

// A relayout (a resize, Refresh) keeps the pages, their tags and the
// selection: the page on screen is written over its own file, and a view
// that a release then selects writes its own page, never the one before.
struct RelayoutCase {
    // Names the generated test through rowsNamedBy and labels its failure messages.
    const char* what;
    // Passed to setViewMode: how many page views are shown, 1 or 4 in the rows below.
    int mode;
    // The page selected before the relayout.
    int page;
    int releasedView; // -1: no release after the relayout
    int written; // the page whose file the turn writes
};

class ImageViewRelayout : public ImageViewTest, public ::testing::WithParamInterface<RelayoutCase> { };

TEST_P(ImageViewRelayout, TurnWithSaveAfterARelayout)
{
    const RelayoutCase& c = GetParam();
    view->LoadImage(QStringLiteral("D1"));
    view->setViewMode(c.mode);
    view->SelectPage(c.page);
    QStringList tags;
    // Records each view's tag before the relayout, so the loop after it can check that Refresh and
    // the resize keep them.
    for (int i = 0; i < c.mode; ++i)
        tags << view->ImgView(i)->tag();
    view->Refresh();
    // The resize by 40 x 30 forces a second relayout after Refresh.
    view->resize(view->width() - 40, view->height() - 30);
    for (int i = 0; i < c.mode; ++i)
        EXPECT_EQ(view->ImgView(i)->tag(), tags[i]) << c.what << ", view " << i;
    EXPECT_EQ(view->SelectedPageNum(), c.page) << c.what;
    if (c.releasedView >= 0) {
        viewer::PageView* v = view->ImgView(c.releasedView);
        // A press and then a release at widget point (5, 5). sendEvent delivers each event at
        // once, so the selection can be checked right after the loop.
        for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QMouseEvent e(type, QPointF(5, 5), v->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(v, &e);
        }
        ASSERT_EQ(view->SelectedViewIndex(), c.releasedView) << c.what;
    }
    std::map<int, QByteArray> before;
    // Snapshot of all ten page files, so the check after the turn can tell which single file
    // changed.
    for (int n = 1; n <= 10; ++n)
        before[n] = testenv::readBytes(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P%1.tif").arg(n));
    view->setRotateAndSave(true);
    button("Left90")->trigger();
    for (int n = 1; n <= 10; ++n) {
        imaging::ImageControl reread;
        reread.load(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P%1.tif").arg(n));
        // Only the expected page's file may change: a Left90 on a 120-wide page leaves it 160
        // wide. Every other file must keep its bytes.
        if (n == c.written)
            EXPECT_EQ(reread.width(), 160) << c.what;
        else
            EXPECT_EQ(testenv::readBytes(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P%1.tif").arg(n)),
                before[n])
                << c.what << ", page " << n;
    }
    // The selection follows the released view. In the last row, page 6 is selected, view 2 is
    // released and page 7 is written, so view 2 holds page 7.
    EXPECT_EQ(view->SelectedPageNum(), c.written) << c.what;
    EXPECT_TRUE(env.prompts().messages().empty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Modes, ImageViewRelayout,
    ::testing::Values(RelayoutCase { "one page", 1, 2, -1, 2 },
        RelayoutCase { "four pages, the selected view", 4, 6, -1, 6 },
        RelayoutCase { "four pages, another view released", 4, 6, 2, 7 }),
    testenv::rowsNamedBy(&RelayoutCase::what));

// Rotate and Despeckle(false) touch only the screen. Despeckle(true) writes the page, and the
// reread width of 160 shows that the write carries the earlier Rotate(90) as well.
TEST_F(ImageViewTest, CorrectionsWriteOnlyWithSave)
{
    view->LoadImage(QStringLiteral("D1"), 2);
    const QString file = mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P2.tif");
    const QByteArray before = testenv::readBytes(file);
    view->Rotate(90);
    view->Despeckle(false);
    EXPECT_EQ(testenv::readBytes(file), before);
    view->Despeckle(true);
    imaging::ImageControl reread;
    reread.load(file);
    EXPECT_EQ(reread.width(), 160);
}

TEST_F(ImageViewTest, PageProperties)
{
    // Mixed gets three pages of depths 1, 8 and 24 from the depth callback. Each selected page
    // must report its own depth, with the 120 x 160 size and 300 dpi that all three share.
    viewertest::makeDocument(QStringLiteral("Mixed"), 3, [](int n) { return n == 1 ? 1 : n == 2 ? 8 : 24; });
    view->LoadImage(QStringLiteral("Mixed"));
    const int depths[] = { 1, 8, 24 };
    for (int n = 1; n <= 3; ++n) {
        view->SelectPage(n);
        EXPECT_EQ(view->ImageIBPP(), depths[n - 1]);
        EXPECT_EQ(view->ImageWidth(), 120);
        EXPECT_EQ(view->ImageHeight(), 160);
        EXPECT_EQ(view->ImageDPI_X(), 300.0);
        EXPECT_EQ(view->ImageDPI_Y(), 300.0);
    }
    // After ClearAll nothing is shown, so the properties come back as empty optionals, not as
    // zero.
    view->ClearAll();
    EXPECT_FALSE(view->ImageIBPP().has_value());
}

} // namespace

// ---- Depth kept through turns and cuts saved with "保存" ------------------------

namespace {

struct DepthCase {
    const char* name;
    // Bits per pixel given to makeDocument for every page of the document.
    int depth;
};

class ImageViewDepth : public ImageViewTest, public ::testing::WithParamInterface<DepthCase> {
protected:
    // The widget the tlPage toolbar made for the keyed action, so that QTest can click it as a
    // mouse would instead of triggering the action.
    QWidget* toolButton(const char* key)
    {
        auto* bar = view->findChild<QToolBar*>(QStringLiteral("tlPage"));
        return bar->widgetForAction(button(key));
    }
    // Loads the file afresh and returns its bits per pixel. A load error fails the test but still
    // returns the depth.
    int fileDepth(const QString& file)
    {
        imaging::ImageControl reread;
        reread.load(file);
        EXPECT_EQ(reread.lastError(), 0) << file.toStdString();
        return reread.bitsPerPixel();
    }
};

} // namespace

TEST_P(ImageViewDepth, AQuarterTurnAndACutSavedWithSaveKeepThePagesDepth)
{
    const int depth = GetParam().depth;
    viewertest::makeDocument(QStringLiteral("Deep"), 2, [depth](int) { return depth; });
    view->LoadImage(QStringLiteral("Deep"));
    view->setMouseOpType(1); // a band cuts the page
    const QString file = mdlGlobal::CurrentBatchPath + QStringLiteral("/Deep/P1.tif");
    ASSERT_EQ(fileDepth(file), depth);
    // Ticking chkRotateSave with the mouse must turn RotateAndSave on, so the next turn writes
    // P1.tif.
    QTest::mouseClick(view->findChild<QCheckBox*>(QStringLiteral("chkRotateSave")), Qt::LeftButton);
    ASSERT_TRUE(view->RotateAndSave());
    QTest::mouseClick(toolButton("Left90"), Qt::LeftButton);
    EXPECT_EQ(fileDepth(file), depth);

    // A cut by a right-button band, then a turn that saves it.
    viewer::PageView* v = view->ImgView(0);
    // A 60 x 60 band centred in view 0, drawn with the right button: a press, one move with the
    // button held, then a release.
    const QPoint from = v->rect().center() - QPoint(30, 30);
    const QPoint to = v->rect().center() + QPoint(30, 30);
    QTest::mousePress(v, Qt::RightButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), v->mapToGlobal(QPointF(to)), Qt::NoButton,
        Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(v, &move);
    QTest::mouseRelease(v, Qt::RightButton, Qt::NoModifier, to);
    // The cut makes the screen image narrower than the 160 of the turned page. The saved Right90
    // then turns that width into the file's height.
    const int cutWidth = *view->ImageWidth();
    ASSERT_LT(cutWidth, 160);
    QTest::mouseClick(toolButton("Right90"), Qt::LeftButton);
    EXPECT_EQ(fileDepth(file), depth);
    imaging::ImageControl reread;
    reread.load(file);
    EXPECT_EQ(reread.height(), cutWidth);
    EXPECT_TRUE(env.prompts().messages().empty());
}

// Each depth is run through the whole sequence, so no depth is lost in a turn or a cut.
INSTANTIATE_TEST_SUITE_P(Depths, ImageViewDepth,
    ::testing::Values(DepthCase { "OneBit", 1 }, DepthCase { "Grey", 8 }, DepthCase { "Colour", 24 }),
    testenv::rowsNamedBy(&DepthCase::name));
