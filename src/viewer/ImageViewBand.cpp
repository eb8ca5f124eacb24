// What a finished band does (BandAction), the erase sample and the band's
// image.
#include "viewer/ImageView.h"

#include "platform/AppFolder.h"
#include "store/mdlImageProcess.h"
#include "store/mdlLog.h"
#include "viewer/BandAction.h"
#include "viewer/BandErase.h"
#include "viewer/PageView.h"

namespace viewer {

namespace {

// Turns the handle's address into a decimal number, used only in log lines.
QString handleText(const imaging::ImageControl& c)
{
    return QString::number(reinterpret_cast<quintptr>(c.handle().get()));
}

} // namespace

// With IsSelectColor set, the band picks the erase sample: the band's image becomes m_imgReplace
// and is written to ReplaceColor.tif. The flag is then cleared, so only one band is taken as the
// sample.
void ImageView::runBand(PageView& v)
{
    if (IsSelectColor) {
        m_imgReplace.assignHandle(v.control().rubberBandImage());
        const bool saved = mdlImageProcess::SaveImageEx2(
            m_imgReplace, platform::appFolder() + QStringLiteral("/ReplaceColor.tif"), true, false);
        IsSelectColor = false;
        v.setRubberBand(false, 0, 0, 0);
        // A sample that did not reach its file raises no event: the host
        // would load the old one.
        if (saved)
            emit SelecttedColorNumEvent();
        return;
    }
    // A fresh eraser over the current merge and replace images, so the band actions erase with the
    // sample that stands now.
    BandEraser eraser(m_imgMerge, m_imgReplace);
    // A mouse-op code that BandAction::make does not accept runs nothing, yet the band is still
    // cleared and the view redrawn.
    if (auto action = BandAction::make(m_mouseOpType, eraser.bandActions()))
        action->run(v.control());
    v.setRubberBand(false, 0, 0, 0);
    v.imageChanged();
}

// Gives a null handle, not an exception, when no view is selected or reading the band fails.
imaging::PixHandle ImageView::CopyRubberbandDib()
{
    PageView* v = selectedView();
    if (!v)
        return {};
    try {
        return v->control().rubberBandImage();
    } catch (const std::exception&) {
        return {};
    }
}

// The flag stays set until the next band finishes in runBand and uses it.
void ImageView::IO_FlagSelectColor()
{
    IsSelectColor = true;
    if (PageView* v = selectedView())
        v->setFocus();
}

void ImageView::SetSelectReplaceImage(const imaging::ImageControl& Img)
{
    // A copy that fails leaves the previous sample in place; the failure is only logged, with the
    // source handle's address.
    try {
        m_imgReplace.assignHandle(Img.copyHandle());
    } catch (const std::exception& e) {
        mdlLog::WriteLog(QStringLiteral("ImgView-SetSelectReplaceImage Err:") + QString::fromUtf8(e.what())
                + QStringLiteral(" Img.hDIB=") + handleText(Img),
            platform::appTitle());
    }
}

// Erases inside the band with the current erase sample; the eraser is built anew on each call.
bool ImageView::DeleteSelectBlobFromImage(imaging::ImageControl& Img)
{
    return BandEraser(m_imgMerge, m_imgReplace).eraseInside(Img);
}

// Erases outside the band instead of inside it.
bool ImageView::RevDeleteSelectBlobFromImage(imaging::ImageControl& Img)
{
    return BandEraser(m_imgMerge, m_imgReplace).eraseOutside(Img);
}

} // namespace viewer
