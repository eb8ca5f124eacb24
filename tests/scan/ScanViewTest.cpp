/*
 * Drives a ScanView built by the ScanViewTest fixture through its viewer properties, paging, page
 * corrections, panel layout and work images. Most tests open a batch with a document through the
 * fixture, then call the view's public methods and read the results back through the embedded
 * viewer, the batch path global or the page files on disk. The open batch is the shared
 * mdlGlobal::CurrentBatchPath, which RootPath reads and setRootPath writes, so a test that clears
 * it changes what the view's buttons allow.
 */
#include "ScanViewFixture.h"

#include "scan/ScanView.h"
#include "store/mdlGlobal.h"
#include "support/DialogDriver.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

using scantest::kAppendInsert;
using scantest::ScanViewTest;

namespace {

// A new view's viewer is named ImageView1, allows the delete key and drawing, and starts with
// mouse operation 4 while the radio optMouseSelect(3) is checked; with no document shown the page
// number is -1 and append and insert are off.
TEST_F(ScanViewTest, CreationSetsTheViewerUpForErasingBands)
{
    ScanView::Viewer* v = view.imageView();
    EXPECT_EQ(v->objectName(), QStringLiteral("ImageView1"));
    EXPECT_TRUE(v->CanUseDeleteKey);
    EXPECT_TRUE(v->AllowDrawing());
    EXPECT_EQ(v->MouseOpType(), 4);
    EXPECT_TRUE(child<QRadioButton>("optMouseSelect(3)")->isChecked());
    EXPECT_TRUE(enabled("btnChangeColor"));
    EXPECT_FALSE(view.ShowScanProfile());
    EXPECT_FALSE(child("FrameScanner")->isVisibleTo(&view));
    EXPECT_FALSE(child("scanImgView")->isVisibleTo(&view));
    EXPECT_EQ(view.DocumentID(), QString());
    EXPECT_EQ(view.SelectedPageNum(), -1);
    for (const char* b : kAppendInsert)
        EXPECT_FALSE(enabled(b)) << b;
}

TEST_F(ScanViewTest, AppendAndInsertNeedAShownDocumentOfTheOpenBatch)
{
    // The scanner name is loaded first so that only the shown document and the open batch decide
    // the two kinds of button.
    testenv::writeBytes(mdlGlobal::IniFilePath, "[ScanView]\r\nScannerName=Test scanner\r\n");
    view.LoadSetting();
    openBatchWithDocument(3);
    view.setShowScanProfile(true);
    for (const char* b : kAppendInsert)
        EXPECT_FALSE(enabled(b)) << "nothing shown yet: " << b;

    // The second argument selects page 2 directly; without it LoadImage selects page 1, as the
    // paging test shows.
    view.LoadImage(QStringLiteral("D1"), 2);
    EXPECT_EQ(view.SelectedPageNum(), 2);
    for (const char* b : kAppendInsert)
        EXPECT_TRUE(enabled(b)) << b;

    // After ClearAll the viewer still holds the document but shows no page.
    view.ClearAll();
    EXPECT_EQ(view.SelectedPageNum(), -1);
    EXPECT_EQ(view.PageCount(), 3);
    for (const char* b : kAppendInsert)
        EXPECT_FALSE(enabled(b)) << b;

    // Hiding the panel leaves the buttons; showing it again re-evaluates them.
    view.LoadImage(QStringLiteral("D1"));
    // Hiding the panel does not re-evaluate the buttons, so btnScanAppendPage stays on even after
    // the batch is cleared; only showing the panel again recomputes them.
    view.setShowScanProfile(false);
    EXPECT_TRUE(enabled("btnScanAppendPage"));
    mdlGlobal::CurrentBatchPath.clear();
    view.setShowScanProfile(true);
    for (const char* b : kAppendInsert)
        EXPECT_FALSE(enabled(b)) << "no batch open: " << b;
}

// Every paging call raises SelectedPageNumEvent once, even when the page does not move: LoadImage
// gives 1, then PrePage on page 1, three NextPage (the last one at page 3), GotoPage, FristPage
// and LastPage add 7, making 8.
TEST_F(ScanViewTest, PagingAndEventsGoThroughTheViewer)
{
    openBatchWithDocument(3);
    int events = 0;
    QObject::connect(&view, &ScanView::SelectedPageNumEvent, &view, [&] { ++events; });
    view.LoadImage(QStringLiteral("D1"));
    EXPECT_EQ(view.SelectedPageNum(), 1);
    EXPECT_EQ(events, 1);
    // Paging back from the first page and forward past the last clamps rather than wrapping.
    view.PrePage();
    EXPECT_EQ(view.SelectedPageNum(), 1);
    view.NextPage();
    view.NextPage();
    view.NextPage();
    EXPECT_EQ(view.SelectedPageNum(), 3);
    view.GotoPage(2);
    EXPECT_EQ(view.SelectedPageNum(), 2);
    view.FristPage();
    EXPECT_EQ(view.SelectedPageNum(), 1);
    view.LastPage();
    EXPECT_EQ(view.SelectedPageNum(), 3);
    EXPECT_EQ(events, 8);

    // Keys the workspace does not take go to the viewer: "," pages back.
    int key = 188;
    int shift = 0;
    // A key the viewer takes is reset to 0 to mark it handled; key 68 comes back unchanged because
    // neither the workspace nor the viewer acts on it.
    view.UserControl_KeyDown(key, shift);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(view.SelectedPageNum(), 2);
    key = 68; // D: nobody's key
    view.UserControl_KeyDown(key, shift);
    EXPECT_EQ(key, 68);
}

TEST_F(ScanViewTest, ViewPropertiesAreTheViewers)
{
    openBatchWithDocument(5);
    view.ViewDocument(QStringLiteral("D1"));
    viewer::ImageView* viewer = view.imageView();
    EXPECT_EQ(view.SelectedPageNum(), 1);
    EXPECT_EQ(viewer->Document()->DocName(), QStringLiteral("D1"));

    // The view's setters forward to the viewer and its getters read back from it, so both report
    // the same value.
    view.setViewMode(4);
    EXPECT_EQ(viewer->ViewMode(), 4);
    EXPECT_EQ(view.ViewMode(), 4);
    view.setZoomFactor(2.0f);
    EXPECT_FLOAT_EQ(viewer->ZoomFactor(), 2.0f);
    EXPECT_FLOAT_EQ(view.ZoomFactor(), 2.0f);

    view.setRotateAndSave(true);
    EXPECT_TRUE(child<QCheckBox>("chkRotateSave")->isChecked());
    view.resize(1200, 900);
    view.show();
    // The view is sized and shown so the box is on screen to click; the click clears
    // RotateAndSave, so box and property are one state.
    testenv::clickOption(&view, QStringLiteral("chkRotateSave"));
    EXPECT_FALSE(view.RotateAndSave());
    view.setCanUseSpacebarDeletePage(true);
    EXPECT_TRUE(viewer->CanUseSpacebar);
    EXPECT_TRUE(view.CanUseSpacebarDeletePage());
    view.setCanMovePage(true);
    EXPECT_TRUE(viewer->CanMovePage);
    EXPECT_TRUE(view.CanMovePage());
}

TEST_F(ScanViewTest, TurnsAndCorrectionsActOnThePageOnScreen)
{
    openBatchWithDocument(1);
    view.LoadImage(QStringLiteral("D1"));
    const QString file = mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P1.tif");
    // Reads the page file from disk so the checks see what was saved, not what the viewer shows.
    const auto fileSize = [&file] {
        imaging::ImageControl page;
        page.load(file);
        return QSize(page.width(), page.height());
    };
    ASSERT_EQ(fileSize(), QSize(50, 60));

    // A turn changes the screen only; a correction with bSave writes what
    // the screen shows into the page's file.
    view.Rotate(90);
    EXPECT_EQ(view.imageView()->ImageWidth(), 60);
    view.Despeckle(false);
    EXPECT_EQ(fileSize(), QSize(50, 60));
    view.Deskew(true);
    EXPECT_EQ(fileSize(), QSize(60, 50));
    view.Rotate(-90);
    view.AutoClearBlack(true);
    EXPECT_EQ(fileSize(), QSize(50, 60));
}

TEST_F(ScanViewTest, RootPathIsTheOpenBatch)
{
    // setRootPath writes the global batch path and RootPath reads it back, so a change to the
    // global made elsewhere shows through the view.
    view.setRootPath(QStringLiteral("/x/b2"));
    EXPECT_EQ(mdlGlobal::CurrentBatchPath, QStringLiteral("/x/b2"));
    mdlGlobal::CurrentBatchPath = QStringLiteral("/x/b3");
    EXPECT_EQ(view.RootPath(), QStringLiteral("/x/b3"));
    view.setIsAppendAllPage(true);
    EXPECT_TRUE(view.IsAppendAllPage());
    // Setting the append-all flag leaves the insert-all flag false.
    EXPECT_FALSE(view.IsInsertAllPage());
}

TEST_F(ScanViewTest, ThePanelTakesItsPlaceBesideTheViewer)
{
    view.resize(900, 700);
    view.setShowScanProfile(true);
    QWidget* panel = child("FrameScanner");
    QWidget* viewer = child("ImageView1");
    EXPECT_TRUE(panel->isVisibleTo(&view));
    EXPECT_EQ(panel->x(), 0);
    // Worked numbers: 3225 / 15 is 215 pixels of panel and (3225 + 80) / 15 is 220, so the viewer
    // starts at 220 and fills the remaining 680 of the 900-pixel width; the scan image view lies
    // exactly over the viewer.
    EXPECT_EQ(panel->width(), 3225 / 15);
    EXPECT_EQ(viewer->x(), (3225 + 80) / 15);
    EXPECT_EQ(viewer->x() + viewer->width(), 900);
    EXPECT_EQ(child("scanImgView")->geometry(), viewer->geometry());
    // With the panel hidden the viewer takes the whole width from x 0.
    view.setShowScanProfile(false);
    EXPECT_FALSE(panel->isVisibleTo(&view));
    EXPECT_EQ(viewer->x(), 0);
    EXPECT_EQ(viewer->width(), 900);
}

TEST_F(ScanViewTest, TerminateEmptiesTheWorkImages)
{
    // Both work images are given handles first so that Terminate has something to empty.
    view.ImgCrop().assignHandle(imaging::PixHandle::create(8, 8, 1));
    view.ImgMerge().assignHandle(imaging::PixHandle::create(8, 8, 8));
    ASSERT_TRUE(view.ImgCrop().hasImage());
    view.Terminate();
    EXPECT_FALSE(view.ImgCrop().hasImage());
    EXPECT_FALSE(view.ImgMerge().hasImage());
}

} // namespace
