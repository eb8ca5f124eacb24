// Corrections of the selected view and the save of the page it shows; the
// IO_ commands are PageCorrectionCommands'.
#include "viewer/ImageView.h"

#include "platform/Prompts.h"
#include "store/mdlGlobal.h"
#include "store/mdlImageProcess.h"
#include "viewer/ImageViewLog.h"
#include "viewer/PageCorrectionCommands.h"
#include "viewer/PageView.h"
#include "viewer/Viewport.h"

#include <QCheckBox>

namespace viewer {

bool ImageView::selectedViewShowsSelectedPage() const
{
    const PageView* v = selectedView();
    if (!v || !v->control().hasImage() || m_selectedPageNum < 1 || !m_document)
        return false;
    if (v->tag() != QString::number(m_selectedPageNum))
        return false;
    // The picture must come from the very file the page names now: a view
    // whose picture stems from another page's file (a delete or a drop that
    // shifted the pictures wrongly) never writes over this page.
    const QString path
        = mdlGlobal::GetPagePath(m_document->DocName(), m_document->GetPage(m_selectedPageNum));
    return !path.isEmpty() && v->pageFile() == path;
}

// Writes the selected view over the file of SelectedPageNum by the page-file
// save rule, but only while the view shows that page.
bool ImageView::saveSelectedView()
{
    if (!selectedViewShowsSelectedPage())
        return false;
    const QString path
        = mdlGlobal::GetPagePath(m_document->DocName(), m_document->GetPage(m_selectedPageNum));
    return mdlImageProcess::SaveImageEx(selectedView()->control(), path, true, false);
}

void ImageView::correctionSave(const char* name)
{
    if (!selectedViewShowsSelectedPage()) {
        viewerLog(QString::fromLatin1(name) + QStringLiteral("-Err:所选视图没有显示当前页，未保存"));
        return;
    }
    saveSelectedView();
}

// A quarter turn of the selected view; with "保存" ticked the turned page is
// written over the file of the selected page, and a refused or failed write
// is told.
void ImageView::turn(int degrees)
{
    PageView* view = selectedView();
    if (view->control().hasImage()) {
        view->control().rotate(degrees);
        view->zoomToFit(Viewport::kFitWholePage);
        view->imageChanged();
    }
    if (m_chkRotateSave->isChecked() && !saveSelectedView())
        platform::prompts().message(
            platform::Icon::Critical, QStringLiteral("提醒"), QStringLiteral("保存失败，请重试!"));
}

void ImageView::Rotate(int iRotateValue)
{
    PageView* v = selectedView();
    if (v && v->control().hasImage()) {
        v->control().rotate(iRotateValue);
        v->imageChanged();
    }
}

void ImageView::Deskew(bool bSave)
{
    PageView* v = selectedView();
    if (!v || !v->control().hasImage()) {
        if (bSave)
            correctionSave("Deskew");
        return;
    }
    v->control().deskew(0);
    v->imageChanged();
    if (bSave)
        correctionSave("Deskew");
}

void ImageView::Despeckle(bool bSave)
{
    PageView* v = selectedView();
    if (!v || !v->control().hasImage()) {
        if (bSave)
            correctionSave("Despeckle");
        return;
    }
    v->control().despeckle();
    v->imageChanged();
    if (bSave)
        correctionSave("Despeckle");
}

void ImageView::AutoClearBlack(bool bSave, double sBlackRate)
{
    PageView* v = selectedView();
    if (!v || !v->control().hasImage()) {
        if (bSave)
            correctionSave("AutoClearBlack");
        return;
    }
    v->control().removeBorder(float(sBlackRate), 2);
    v->imageChanged();
    if (bSave)
        correctionSave("AutoClearBlack");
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

} // namespace viewer
