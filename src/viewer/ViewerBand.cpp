/*
 * Carries out a finished rubber band on a page view. While the host is picking a sample, the
 * band's image becomes the erase sample and is saved as a file in the application folder.
 * Otherwise the tool's BandAction runs through a BandEraser built over the work image and the
 * sample. The sample lives in m_imgReplace, which run, SetSelectReplaceImage and both erase calls
 * share. Both paths of run take the band off the view.
 */
#include "viewer/ViewerBand.h"

#include "platform/AppFolder.h"
#include "store/mdlImageProcess.h"
#include "store/mdlLog.h"
#include "ui/CommandTrap.h"
#include "viewer/BandAction.h"
#include "viewer/BandErase.h"
#include "viewer/PageView.h"

namespace viewer {

namespace {

// Gives the pointer value of the image handle as decimal text. It is used only in the log line of
// SetSelectReplaceImage.
QString handleText(const imaging::ImageControl& c)
{
    return QString::number(reinterpret_cast<quintptr>(c.handle().get()));
}

} // namespace

ViewerBand::ViewerBand(imaging::ImageControl& work, Host& host)
    : m_imgMerge(work)
    , m_host(host)
{
}

bool ViewerBand::drawsBand() const
{
    return BandAction::drawsBand(m_mouseOpType);
}

void ViewerBand::run(PageView& v)
{
    if (m_host.picksEraseSample()) {
        // The band image replaces the sample before the save is tried, so the new sample is in use
        // even when the file write fails.
        m_imgReplace.assignHandle(v.control().rubberBandImage());
        const bool saved = mdlImageProcess::SaveImageEx2(
            m_imgReplace, platform::appFolder() + QStringLiteral("/ReplaceColor.tif"), true, false);
        // The host is told the sample was taken whether or not the save succeeded, so picking ends
        // either way.
        m_host.eraseSampleTaken();
        v.setRubberBand(false, 0, 0, 0);
        // A sample that did not reach its file raises no event: the host
        // would load the old one.
        if (saved)
            m_host.eraseSampleSaved();
        return;
    }
    // A fresh eraser is built on each run over the current sample. When make returns no action,
    // the band is still cleared and the view is still marked changed.
    BandEraser eraser(m_imgMerge, m_imgReplace);
    if (auto action = BandAction::make(m_mouseOpType, eraser.bandActions()))
        action->run(v.control());
    v.setRubberBand(false, 0, 0, 0);
    v.imageChanged();
}

imaging::PixHandle ViewerBand::bandImage(PageView* v)
{
    if (!v)
        return {};
    // A band that cannot be copied gives no image.
    imaging::PixHandle band;
    // A failure while copying the band shows no message box, and band stays null.
    ui::CommandTrap quiet;
    quiet.showBox = false;
    quiet.run([&] { band = v->control().rubberBandImage(); });
    return band;
}

void ViewerBand::SetSelectReplaceImage(const imaging::ImageControl& Img)
{
    ui::CommandTrap trap;
    trap.showBox = false;
    // The log line carries the source image's handle beside the error description.
    trap.log = [&Img](const QString& description) {
        mdlLog::WriteLog(QStringLiteral("ImgView-SetSelectReplaceImage Err:") + description
                + QStringLiteral(" Img.hDIB=") + handleText(Img),
            platform::appTitle());
    };
    trap.run([&] { m_imgReplace.assignHandle(Img.copyHandle()); });
}

bool ViewerBand::DeleteSelectBlobFromImage(imaging::ImageControl& Img)
{
    // Each erase builds its own BandEraser over the work image and the current sample.
    return BandEraser(m_imgMerge, m_imgReplace).eraseInside(Img);
}

bool ViewerBand::RevDeleteSelectBlobFromImage(imaging::ImageControl& Img)
{
    return BandEraser(m_imgMerge, m_imgReplace).eraseOutside(Img);
}

} // namespace viewer
