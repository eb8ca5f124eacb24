#pragma once
// ImageView: the page viewer. It binds one Document and shows its pages in
// eight page views, ImgView(0) .. ImgView(7), one, two, four or eight at a
// time, with its own toolbar tlPage (paging, zoom, quarter turns, the mouse
// tools of the selected view and the four view modes). Its host (the
// scanning workspace, as ImageView1) drives it through the members below and
// hears from it only through its three signals.
//
// Its parts, each owning its state: the toolbar is a ViewerToolbar;
// PageViews holds the eight views and the selected one; ViewerFrame the view
// mode and the layout; ViewerPaging the bound document, SelectedPageNum and
// the page box; ViewerZoom the zoom box; ViewerKeys the keys; ViewerMouse
// the mouse on the views; ViewerBand the band tool, what a finished band
// does and the erase sample; PageCorrectionCommands the corrections and the
// save of the page on screen; PageListEdits the page-list edits. ImageView
// makes them, hands each only the collaborators it needs and carries their
// signals. A part that calls back into the viewer does so only through its
// Host (ViewerFrame, ViewerPaging, ViewerKeys, ViewerBand), which the viewer
// implements privately; the toolbar and the views are widgets and tell the
// viewer by their signals; the corrections and the page-list edits get the
// viewer's widget only as the parent of their dialogs. The members and the
// part that does each:
//   LoadImage(doc, page = 0)         ViewerPaging (page 1 when 0 or outside)
//   SelectPage(n)                    ViewerPaging
//   PrePage()                        ViewerPaging (by groups of the view mode)
//   NextPage()                       ViewerPaging (by groups of the view mode)
//   ClearAll()                       ViewerPaging (the document stays bound)
//   CloseDocument()                  ViewerPaging (no document bound after it)
//   PageCount()                      ViewerPaging
//   SelectedPageNum()                ViewerPaging (-1 when no page is selected)
//   Document()                       ViewerPaging (shared with the host)
//   Refresh()                        ViewerFrame (also on a resize)
//   ViewMode, setViewMode            ViewerFrame (1, 2, 4 or 8 pages at once)
//   ZoomFactor, setZoomFactor        ViewerZoom
//   ZoomToFit(code)                  ViewerZoom (0 width, 1 and 2 the whole page)
//   GetZoomText()                    ViewerZoom
//   UserControl_KeyDown              ViewerKeys (a handled key comes back as 0)
//   AllowDrawing, setAllowDrawing    ViewerMouse
//   MouseOpType, setMouseOpType      ViewerBand (a BandAction code)
//   CopyRubberbandDib()              ViewerBand
//   ImgReplace()                     ViewerBand (the erase sample)
//   SetSelectReplaceImage(sample)    ViewerBand
//   DeleteSelectBlobFromImage        ViewerBand
//   RevDeleteSelectBlobFromImage     ViewerBand
//   Rotate(degrees)                  PageCorrectionCommands
//   Deskew(bSave)                    PageCorrectionCommands
//   Despeckle(bSave)                 PageCorrectionCommands
//   AutoClearBlack(bSave, rate)      PageCorrectionCommands
//   RotateAndSave, setRotateAndSave  PageCorrectionCommands ("保存")
//   IO_Rotate(degrees, bBatch)       PageCorrectionCommands
//   IO_BackClear(bBatch)             PageCorrectionCommands
//   IO_Despeckle(bBatch)             PageCorrectionCommands
//   IO_Deskew(bBatch)                PageCorrectionCommands
//   IO_RemovalBlob(bBatch)           PageCorrectionCommands
//   IO_RemovalLine(bBatch)           PageCorrectionCommands
//   IO_Brightness(bBatch)            PageCorrectionCommands
//   IO_Background_Color(bBatch)      PageCorrectionCommands
//   IO_AdjustFontBlack(bBatch)       PageCorrectionCommands
//   IO_Remove_BW_Background(bBatch)  PageCorrectionCommands
//   IO_SharpenFont(bBatch)           PageCorrectionCommands
//   IO_SoftenFont(bBatch)            PageCorrectionCommands
//   IO_ToBW(bBatch)                  PageCorrectionCommands
//   IO_SaveGotoNextPage()            PageCorrectionCommands
//   IO_CancleProcess()               PageCorrectionCommands
//   MovePage(before)                 PageListEdits
//   RefreshMovedPage(index, source)  PageListEdits
//   InsertIntoPage(file)             PageListEdits (all pages: IsInsertAllPage)
//   AppendPage(file)                 PageListEdits (all pages: IsAppendAllPage)
//   RefreshAppendedPage()            PageListEdits
//   DeletePage()                     PageListEdits
//   RefreshDeletedPage()             PageListEdits
//   IO_SplitPage()                   PageListEdits
//   IO_MergePage()                   PageListEdits
//   IO_ModifyPage(program)           PageListEdits
//   ImgView(i)                       PageViews
//   SelectedViewIndex()              PageViews
// ImageView's own: Terminate() releases the images, once, at close;
// IO_FlagSelectColor() sets IsSelectColor so the next band is the erase
// sample; ImageIBPP .. ImageHeight read the selected view's image. Of the
// fields, ViewerKeys reads CanUseSpacebar and ViewerBand IsSelectColor;
// CanUseDeleteKey and CanMovePage are kept for the host and read nowhere.
// Signals: SelectedPageNumEvent() after every selection that did not fail;
//   SelecttedColorNumEvent() once a picked erase sample stands in
//   "ReplaceColor.tif" in the application folder; PageViewType(0) by ClearAll.
//
// The views' pictures may differ from their page files: the corrections and
// the band actions change only the picture; loading the page again drops the
// change. A view shows a page when its tag is that page's number. Nothing
// writes a page file unless the selected view holds an image, shows
// SelectedPageNum and its picture was loaded from that page's file. Laying
// the views out (Refresh, a resize) changes their geometry only.
#include "imaging/ImageControl.h"
#include "store/Document.h"
#include "viewer/ViewerBand.h"
#include "viewer/ViewerFrame.h"
#include "viewer/ViewerKeys.h"
#include "viewer/ViewerPaging.h"
#include "viewer/WorkImages.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace viewer {

class PageCorrectionCommands;
class PageListEdits;
class PageView;
class PageViews;
class ProgressFrame;
class ViewerMouse;
class ViewerToolbar;
class ViewerZoom;

class ImageView : public QWidget,
                  private ViewerPaging::Host,
                  private ViewerKeys::Host,
                  private ViewerBand::Host,
                  private ViewerFrame::Host {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);
    ~ImageView() override;

    // Public fields, False when created.
    bool IsAppendAllPage = false;
    bool IsInsertAllPage = false;
    bool IsSelectColor = false;
    bool CanUseDeleteKey = false;
    bool CanMovePage = false;
    bool CanUseSpacebar = false;

    // Page-list edits (PageListEdits): they rewrite "Doc.dat" at once and
    // then bring the views up to date, shifting images where they can.
    // Moves the selected page before page InsertBefore and selects it.
    void MovePage(int InsertBefore);
    // After a drop of view Source on view Index: shifts the view images.
    void RefreshMovedPage(int Index, int Source);

    // The key handler of the control, and the host's way in. Shift is unused.
    void UserControl_KeyDown(int& KeyCode, int Shift);
    void Refresh();
    void LoadImage(const QString& sDocName, int iSelectedPageNum = 0);
    void SelectPage(int iPageNum);
    // The image inside the band of the selected view (null when none).
    imaging::PixHandle CopyRubberbandDib();
    int ViewMode() const;
    void setViewMode(int vNewValue);
    bool AllowDrawing() const;
    void setAllowDrawing(bool vNewValue);
    // The selected view's zoom factor (1 = actual size); 0 without one.
    float ZoomFactor() const;
    void setZoomFactor(float factor);
    int PageCount() const;
    void Terminate();

    // The first page (IsInsertAllPage: every page) of the file before the
    // selected page; AppendPage after the last page (IsAppendAllPage).
    bool InsertIntoPage(const QString& sSourceFile);
    bool AppendPage(const QString& sSourceFile);
    void RefreshAppendedPage();
    // Asks, then deletes the selected page and its file.
    bool DeletePage();
    void RefreshDeletedPage();

    void ClearAll();
    // ClearAll, then no document is bound: paging selects nothing and every
    // page command finds no page, as before the first LoadImage.
    void CloseDocument();
    int SelectedPageNum() const;
    // Read from the image of the selected view; empty without one.
    std::optional<int> ImageIBPP() const;
    std::optional<double> ImageDPI_X() const;
    std::optional<double> ImageDPI_Y() const;
    std::optional<int> ImageWidth() const;
    std::optional<int> ImageHeight() const;
    // Turns the selected view's image (positive counter-clockwise); no save.
    void Rotate(int iRotateValue);
    // Corrections of the selected view; with bSave the page file of
    // SelectedPageNum is written, but only while the view shows that page.
    // A failed image operation throws imaging::ImagingError.
    void Deskew(bool bSave);
    void Despeckle(bool bSave);
    void AutoClearBlack(bool bSave, double sBlackRate = 0);
    void ZoomToFit(int eType);
    void NextPage();
    void PrePage();
    bool RotateAndSave() const;
    void setRotateAndSave(bool on);
    std::shared_ptr<::Document> Document() const;

    // Page corrections. bBatch false: the page on screen, in memory only;
    // true: pages chosen in frmPageArea, each saved at once (see
    // PageCorrectionCommands.h). iRotate in degrees, positive counter-clockwise.
    void IO_Rotate(int iRotate, bool bBatch);
    void IO_BackClear(bool bBatch);
    void IO_Despeckle(bool bBatch);
    void IO_Deskew(bool bBatch);
    void IO_RemovalBlob(bool bBatch);
    void IO_RemovalLine(bool bBatch);
    void IO_Brightness(bool bBatch);
    void IO_Background_Color(bool bBatch);
    void IO_AdjustFontBlack(bool bBatch);
    void IO_Remove_BW_Background(bool bBatch);
    void IO_SharpenFont(bool bBatch);
    void IO_SoftenFont(bool bBatch);

    int MouseOpType() const;
    void setMouseOpType(int value);
    bool DeleteSelectBlobFromImage(imaging::ImageControl& Img);
    bool RevDeleteSelectBlobFromImage(imaging::ImageControl& Img);
    void SetSelectReplaceImage(const imaging::ImageControl& Img);

    // Saves the page on screen over its file and goes on to the next page;
    // undo loads the page on screen again from its file.
    void IO_SaveGotoNextPage();
    void IO_CancleProcess();

    void IO_FlagSelectColor();

    // Split and merge of the selected page, as on screen (PageListEdits).
    void IO_SplitPage();
    void IO_MergePage();
    // Starts the outside editor with the selected page's file.
    bool IO_ModifyPage(const QString& sExeFilePath);
    void IO_ToBW(bool bBatch);

    // The views and the selection, for the viewer's own parts and tests.
    PageView* ImgView(int i) const;
    int SelectedViewIndex() const;
    const imaging::ImageControl& ImgReplace() const;
    // The zoom box's text for the selected view's factor ("" without one).
    QString GetZoomText() const;

signals:
    void SelecttedColorNumEvent();
    void SelectedPageNumEvent();
    void PageViewType(int ePageViewType);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // ViewerPaging::Host
    int viewMode() const override;
    void showZoomText() override;
    void relayout() override;
    void pageSelected() override;
    void viewsCleared() override;
    // ViewerKeys::Host
    void deleteSelectedPage() override;
    void pageBack() override;
    void pageOn() override;
    bool spacebarDeletes() const override;
    // ViewerBand::Host
    bool picksEraseSample() const override;
    void eraseSampleTaken() override;
    void eraseSampleSaved() override;
    // ViewerFrame::Host
    void viewModeChanged() override;

    void wireToolbar();
    void wireViews();
    // A toolbar command runs only with a selected view; a failure is
    // logged, and the input that came meanwhile is dropped.
    void toolbarCommand(const std::function<void()>& command);

    ViewerToolbar* m_tlPage = nullptr;
    std::unique_ptr<ViewerFrame> m_frame;
    std::unique_ptr<PageViews> m_views;
    ProgressFrame* m_frameProccess = nullptr;
    WorkImages m_work;
    std::unique_ptr<ViewerPaging> m_paging;
    std::unique_ptr<ViewerZoom> m_zoom;
    std::unique_ptr<ViewerBand> m_band;
    std::unique_ptr<ViewerMouse> m_mouse;
    std::unique_ptr<PageCorrectionCommands> m_corrections;
    std::unique_ptr<PageListEdits> m_edits;
    std::unique_ptr<ViewerKeys> m_keys;
};

} // namespace viewer
