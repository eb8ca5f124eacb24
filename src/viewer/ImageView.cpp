// The viewer as a whole: its parts, their wiring, the host side of their
// interfaces and the members that forward to them.
#include "viewer/ImageView.h"

#include "platform/MessagePump.h"
#include "platform/Prompts.h"
#include "store/mdlGlobal.h"
#include "ui/CommandTrap.h"
#include "viewer/ImageViewLog.h"
#include "viewer/PageCorrectionCommands.h"
#include "viewer/PageListEdits.h"
#include "viewer/PageView.h"
#include "viewer/PageViews.h"
#include "viewer/ProgressFrame.h"
#include "viewer/ViewerFrame.h"
#include "viewer/ViewerMouse.h"
#include "viewer/ViewerToolbar.h"
#include "viewer/ViewerZoom.h"

#include <QFrame>
#include <QKeyEvent>

namespace viewer {

// Builds the parts in dependency order: the toolbar, then the frame that holds it, then the page
// views on the frame's widget, then the parts that take the views, paging or the band by
// reference. Each reference therefore exists before the part that holds it.
ImageView::ImageView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ImageView"));
    platform::WaitCursor wait;
    // The parts see the viewer only as their host.
    ViewerFrame::Host& frameHost = *this;
    ViewerPaging::Host& pagingHost = *this;
    ViewerBand::Host& bandHost = *this;
    ViewerKeys::Host& keysHost = *this;
    m_tlPage = new ViewerToolbar(this);
    // The frame gets the toolbar before any views exist; setViews hands the views over once
    // PageViews has been built on the frame's widget.
    m_frame = std::make_unique<ViewerFrame>(*this, *m_tlPage, frameHost);
    m_views = std::make_unique<PageViews>(m_frame->frame());
    m_frame->setViews(*m_views);
    m_frameProccess = new ProgressFrame(m_frame->frame());
    m_paging = std::make_unique<ViewerPaging>(*m_views, *m_tlPage, pagingHost);
    m_zoom = std::make_unique<ViewerZoom>(*m_views, m_tlPage->zoomBox());
    // The band part shares the work images' merge control; the corrections get m_work.control and
    // the list edits get the whole set.
    m_band = std::make_unique<ViewerBand>(m_work.merge, bandHost);
    m_mouse = std::make_unique<ViewerMouse>(*m_views, *m_band, *m_paging, m_tlPage->movePageBox());
    m_corrections = std::make_unique<PageCorrectionCommands>(
        *this, *m_views, *m_paging, *m_frameProccess, m_work.control, m_tlPage->rotateSaveBox());
    m_edits = std::make_unique<PageListEdits>(*this, *m_views, *m_paging, m_work);
    m_keys = std::make_unique<ViewerKeys>(keysHost);
    wireToolbar();
    wireViews();
    // No document is loaded yet, so the toolbar starts disabled.
    m_tlPage->setEnabled(false);
    m_views->highlight();
}

// The out-of-line default destructor lets the unique_ptr members delete part types that are
// complete in this file.
ImageView::~ImageView() = default;

// Every toolbar signal runs through toolbarCommand, so a click does nothing while no view is
// selected and a failure is logged instead of leaving the slot.
void ImageView::wireToolbar()
{
    connect(m_tlPage, &ViewerToolbar::previousPageClicked, this,
        [this] { toolbarCommand([this] { PrePage(); }); });
    connect(
        m_tlPage, &ViewerToolbar::nextPageClicked, this, [this] { toolbarCommand([this] { NextPage(); }); });
    connect(m_tlPage, &ViewerToolbar::zoomStepClicked, this,
        [this](double step) { toolbarCommand([this, step] { m_zoom->zoomSelectedViewBy(step); }); });
    connect(m_tlPage, &ViewerToolbar::fitClicked, this,
        [this](int fitCode) { toolbarCommand([this, fitCode] { m_zoom->fitSelectedView(fitCode); }); });
    connect(m_tlPage, &ViewerToolbar::turnClicked, this,
        [this](int degrees) { toolbarCommand([this, degrees] { m_corrections->turn(degrees); }); });
    // toolbarCommand has already checked that a view is selected, so selected() is not null here.
    connect(m_tlPage, &ViewerToolbar::mouseToolChosen, this,
        [this](int code) { toolbarCommand([this, code] { m_views->selected()->setMouseTool(code); }); });
    connect(m_tlPage, &ViewerToolbar::viewModeChosen, this,
        [this](int mode) { toolbarCommand([this, mode] { setViewMode(mode); }); });
}

// Connects each of the PageViews::kCount views and captures its index i, so the mouse part and the
// list edits know which view an event came from.
void ImageView::wireViews()
{
    for (int i = 0; i < PageViews::kCount; ++i) {
        PageView* v = &(*m_views)[i];
        connect(v, &PageView::mouseDown, this,
            [this, i](int b, int s, float x, float y) { m_mouse->viewMouseDown(i, b, s, x, y); });
        connect(v, &PageView::mouseMove, this,
            [this, i](int b, int s, float x, float y) { m_mouse->viewMouseMove(i, b, s, x, y); });
        connect(v, &PageView::mouseUp, this,
            [this, i](int b, int s, float x, float y) { m_mouse->viewMouseUp(i, b, s, x, y); });
        connect(v, &PageView::clicked, this, [this, i] { m_mouse->viewClick(i); });
        // A drop onto view i passes the dragged view as source; the drop coordinates are not used.
        connect(v, &PageView::dragDropped, this,
            [this, i](PageView* source, float, float) { m_edits->ImgView_DragDrop(i, source); });
    }
}

void ImageView::toolbarCommand(const std::function<void()>& command)
{
    // With no view selected, no command runs and no pending input is dropped.
    if (!m_views->selected())
        return;
    // A failure of the command is caught by the trap and logged under this prefix.
    loggedTrap(QStringLiteral("tlPage_ButtonClick-Err:")).run(command);
    // What was clicked or pressed while the command ran is dropped.
    platform::dropPendingInput();
}

// Empties the image of every view and signals each change, then releases the list edits' work
// images and closes the global variables.
void ImageView::Terminate()
{
    for (PageView* v : m_views->all()) {
        v->control().load(QString());
        v->control().clearPicture();
        v->imageChanged();
    }
    m_edits->ReleaseWorkImages();
    mdlGlobal::CloseGlobalVariable();
}

// ---- The parts' host -------------------------------------------------------

int ImageView::viewMode() const
{
    return m_frame->ViewMode();
}

void ImageView::showZoomText()
{
    m_zoom->showText();
}

void ImageView::relayout()
{
    m_frame->relayout();
}

void ImageView::pageSelected()
{
    // The parts report a newly selected page through the host, and the viewer passes it on to its
    // owner as SelectedPageNumEvent.
    emit SelectedPageNumEvent();
}

void ImageView::viewsCleared()
{
    emit PageViewType(0);
}

void ImageView::deleteSelectedPage()
{
    // Host requests from the key and mouse parts go to the same public members that outside
    // callers use, so deleting or paging by key behaves like the call.
    DeletePage();
}

void ImageView::pageBack()
{
    PrePage();
}

void ImageView::pageOn()
{
    NextPage();
}

bool ImageView::spacebarDeletes() const
{
    // The public flag is read at each call, so a change to it takes effect with the next key.
    return CanUseSpacebar;
}

bool ImageView::picksEraseSample() const
{
    // IsSelectColor is raised by IO_FlagSelectColor and lowered by eraseSampleTaken once the band
    // part has taken a sample.
    return IsSelectColor;
}

void ImageView::eraseSampleTaken()
{
    IsSelectColor = false;
}

void ImageView::eraseSampleSaved()
{
    emit SelecttedColorNumEvent();
}

void ImageView::viewModeChanged()
{
    // After the view mode changes, paging selects the same page number again.
    m_paging->SelectPage(m_paging->selectedPageNum());
}

// ---- Layout and keys -------------------------------------------------------

void ImageView::resizeEvent(QResizeEvent*)
{
    // Every resize lays the frame out again, and Refresh does the same on request.
    m_frame->relayout();
}

void ImageView::Refresh()
{
    m_frame->relayout();
}

int ImageView::ViewMode() const
{
    return m_frame->ViewMode();
}

void ImageView::setViewMode(int vNewValue)
{
    m_frame->setViewMode(vNewValue);
}

void ImageView::keyPressEvent(QKeyEvent* event)
{
    // Keys that the key part handles are accepted; all others go to QWidget, which passes them on
    // to the parent.
    if (m_keys->keyPressed(*event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void ImageView::UserControl_KeyDown(int& KeyCode, int /*Shift*/)
{
    // Shift is not passed on to the key part.
    m_keys->UserControl_KeyDown(KeyCode);
}

// ---- Paging ----------------------------------------------------------------

void ImageView::LoadImage(const QString& sDocName, int iSelectedPageNum)
{
    m_paging->LoadImage(sDocName, iSelectedPageNum);
}

void ImageView::SelectPage(int iPageNum)
{
    m_paging->SelectPage(iPageNum);
}

void ImageView::NextPage()
{
    m_paging->NextPage();
}

void ImageView::PrePage()
{
    m_paging->PrePage();
}

void ImageView::ClearAll()
{
    m_paging->ClearAll();
}

void ImageView::CloseDocument()
{
    m_paging->CloseDocument();
}

int ImageView::PageCount() const
{
    return m_paging->PageCount();
}

int ImageView::SelectedPageNum() const
{
    return m_paging->selectedPageNum();
}

std::shared_ptr<::Document> ImageView::Document() const
{
    // The document is shared with paging, so a caller that holds the pointer keeps it alive even
    // after paging lets go of it.
    return m_paging->document();
}

// ---- The views and their images --------------------------------------------

PageView* ImageView::ImgView(int i) const
{
    return m_views->at(i);
}

int ImageView::SelectedViewIndex() const
{
    return m_views->selectedIndex();
}

std::optional<int> ImageView::ImageIBPP() const
{
    const PageView* v = m_views->selected();
    // Each image property is nullopt when no view is selected or the selected view has no image,
    // rather than a zero that could pass for a real value.
    return v && v->control().hasImage() ? std::optional<int>(v->control().bitsPerPixel()) : std::nullopt;
}

std::optional<double> ImageView::ImageDPI_X() const
{
    const PageView* v = m_views->selected();
    return v && v->control().hasImage() ? std::optional<double>(v->control().xResolution()) : std::nullopt;
}

std::optional<double> ImageView::ImageDPI_Y() const
{
    const PageView* v = m_views->selected();
    return v && v->control().hasImage() ? std::optional<double>(v->control().yResolution()) : std::nullopt;
}

std::optional<int> ImageView::ImageWidth() const
{
    const PageView* v = m_views->selected();
    return v && v->control().hasImage() ? std::optional<int>(v->control().width()) : std::nullopt;
}

std::optional<int> ImageView::ImageHeight() const
{
    const PageView* v = m_views->selected();
    return v && v->control().hasImage() ? std::optional<int>(v->control().height()) : std::nullopt;
}

// ---- Zoom ------------------------------------------------------------------

float ImageView::ZoomFactor() const
{
    return m_zoom->ZoomFactor();
}

void ImageView::setZoomFactor(float factor)
{
    m_zoom->setZoomFactor(factor);
}

void ImageView::ZoomToFit(int eType)
{
    m_zoom->ZoomToFit(eType);
}

QString ImageView::GetZoomText() const
{
    return m_zoom->GetZoomText();
}

// ---- Mouse and band --------------------------------------------------------

bool ImageView::AllowDrawing() const
{
    return m_mouse->AllowDrawing();
}

void ImageView::setAllowDrawing(bool vNewValue)
{
    m_mouse->setAllowDrawing(vNewValue);
}

int ImageView::MouseOpType() const
{
    return m_band->MouseOpType();
}

void ImageView::setMouseOpType(int value)
{
    m_band->setMouseOpType(value);
}

imaging::PixHandle ImageView::CopyRubberbandDib()
{
    // bandImage receives null when no view is selected.
    return ViewerBand::bandImage(m_views->selected());
}

const imaging::ImageControl& ImageView::ImgReplace() const
{
    return m_band->ImgReplace();
}

void ImageView::SetSelectReplaceImage(const imaging::ImageControl& Img)
{
    m_band->SetSelectReplaceImage(Img);
}

bool ImageView::DeleteSelectBlobFromImage(imaging::ImageControl& Img)
{
    return m_band->DeleteSelectBlobFromImage(Img);
}

bool ImageView::RevDeleteSelectBlobFromImage(imaging::ImageControl& Img)
{
    return m_band->RevDeleteSelectBlobFromImage(Img);
}

void ImageView::IO_FlagSelectColor()
{
    IsSelectColor = true;
    // The flag is raised even when no view is selected; focus moves only when one is.
    if (PageView* v = m_views->selected())
        v->setFocus();
}

// ---- Corrections -----------------------------------------------------------

void ImageView::Rotate(int iRotateValue)
{
    // Corrections forward to PageCorrectionCommands, which holds the rotate-and-save setting and
    // the progress frame; bSave and bBatch pass through unchanged.
    m_corrections->Rotate(iRotateValue);
}

void ImageView::Deskew(bool bSave)
{
    m_corrections->Deskew(bSave);
}

void ImageView::Despeckle(bool bSave)
{
    m_corrections->Despeckle(bSave);
}

void ImageView::AutoClearBlack(bool bSave, double sBlackRate)
{
    m_corrections->AutoClearBlack(bSave, sBlackRate);
}

bool ImageView::RotateAndSave() const
{
    return m_corrections->RotateAndSave();
}

void ImageView::setRotateAndSave(bool on)
{
    m_corrections->setRotateAndSave(on);
}

void ImageView::IO_Rotate(int iRotate, bool bBatch)
{
    m_corrections->IO_Rotate(iRotate, bBatch);
}

void ImageView::IO_BackClear(bool bBatch)
{
    m_corrections->IO_BackClear(bBatch);
}

void ImageView::IO_Despeckle(bool bBatch)
{
    m_corrections->IO_Despeckle(bBatch);
}

void ImageView::IO_Deskew(bool bBatch)
{
    m_corrections->IO_Deskew(bBatch);
}

void ImageView::IO_RemovalBlob(bool bBatch)
{
    m_corrections->IO_RemovalBlob(bBatch);
}

void ImageView::IO_RemovalLine(bool bBatch)
{
    m_corrections->IO_RemovalLine(bBatch);
}

void ImageView::IO_Brightness(bool bBatch)
{
    m_corrections->IO_Brightness(bBatch);
}

void ImageView::IO_Background_Color(bool bBatch)
{
    m_corrections->IO_Background_Color(bBatch);
}

void ImageView::IO_AdjustFontBlack(bool bBatch)
{
    m_corrections->IO_AdjustFontBlack(bBatch);
}

void ImageView::IO_Remove_BW_Background(bool bBatch)
{
    m_corrections->IO_Remove_BW_Background(bBatch);
}

void ImageView::IO_SharpenFont(bool bBatch)
{
    m_corrections->IO_SharpenFont(bBatch);
}

void ImageView::IO_SoftenFont(bool bBatch)
{
    m_corrections->IO_SoftenFont(bBatch);
}

void ImageView::IO_SaveGotoNextPage()
{
    m_corrections->IO_SaveGotoNextPage();
}

void ImageView::IO_CancleProcess()
{
    m_corrections->IO_CancleProcess();
}

void ImageView::IO_ToBW(bool bBatch)
{
    m_corrections->IO_ToBW(bBatch);
}

// ---- Page-list edits -------------------------------------------------------

void ImageView::MovePage(int InsertBefore)
{
    // Page-list edits forward to PageListEdits, which works on the views, paging and the whole set
    // of work images.
    m_edits->MovePage(InsertBefore);
}

void ImageView::RefreshMovedPage(int Index, int Source)
{
    m_edits->RefreshMovedPage(Index, Source);
}

bool ImageView::InsertIntoPage(const QString& sSourceFile)
{
    // InsertIntoPage and AppendPage pass the public flags IsInsertAllPage and IsAppendAllPage as
    // they stand at the time of the call.
    return m_edits->InsertIntoPage(sSourceFile, IsInsertAllPage);
}

bool ImageView::AppendPage(const QString& sSourceFile)
{
    return m_edits->AppendPage(sSourceFile, IsAppendAllPage);
}

void ImageView::RefreshAppendedPage()
{
    m_edits->RefreshAppendedPage();
}

bool ImageView::DeletePage()
{
    return m_edits->DeletePage();
}

void ImageView::RefreshDeletedPage()
{
    m_edits->RefreshDeletedPage();
}

void ImageView::IO_SplitPage()
{
    m_edits->IO_SplitPage();
}

void ImageView::IO_MergePage()
{
    m_edits->IO_MergePage();
}

bool ImageView::IO_ModifyPage(const QString& sExeFilePath)
{
    // sExeFilePath is handed on as given, and the edit part's answer is returned.
    return m_edits->IO_ModifyPage(sExeFilePath);
}

} // namespace viewer
