/*
 * Erases with a sample by merging through a hidden work control. The work control holds either a
 * copy of the page or the stretched sample. Its processing area is set to the view's band and
 * merge mode 3 at strength 100 is switched on, so the next image assigned to it covers only that
 * area, and the result is copied back into the view. Both routines switch the processing area and
 * merge mode off on success and before rethrowing. BandEraser wraps them in a CommandTrap that
 * logs instead of showing a box and answers false.
 */
#include "viewer/BandErase.h"

#include "platform/AppFolder.h"
#include "platform/Prompts.h"
#include "store/mdlLog.h"
#include "ui/CommandTrap.h"

namespace viewer {

namespace {

void mergeOff(imaging::ImageControl& work)
{
    work.setProcessingArea(false, 0, 0, 0, 0);
    work.setMergeMode(false, 0, 0, false, 0, 0, 0);
}

void switchOff(imaging::ImageControl& work)
{
    mergeOff(work);
    work.setMergeFlag(false);
}

// The processing area on at the band of view.
void areaAtBandOf(imaging::ImageControl& work, const imaging::ImageControl& view)
{
    work.setProcessingArea(
        true, view.rubberBandLeft(), view.rubberBandTop(), view.rubberBandWidth(), view.rubberBandHeight());
}

// Merge mode 3 at full strength: an assigned image covers the area.
void mergeModeOn(imaging::ImageControl& work)
{
    work.setMergeMode(true, 3, 0, false, 0, 100, 0);
}

// Runs an erase of view; a failure is logged under member with the view's
// image handle and answered false.
template <typename Erase> bool logged(const char* member, const imaging::ImageControl& view, Erase erase)
{
    ui::CommandTrap trap;
    trap.showBox = false;
    trap.log = [member, &view](const QString& description) {
        mdlLog::WriteLog(QStringLiteral("ImgView-") + QString::fromLatin1(member) + QStringLiteral(" Err:")
                + description + QStringLiteral(" Img.hDIB=")
                + QString::number(reinterpret_cast<quintptr>(view.handle().get())),
            platform::appTitle());
    };
    return trap.run(erase);
}

} // namespace

void eraseBandWithSample(
    imaging::ImageControl& view, imaging::ImageControl& work, const imaging::ImageControl& sample)
{
    try {
        // Starts from neutral, so that an area or merge left on from an earlier use cannot alter
        // the page copy assigned next.
        switchOff(work);
        work.assignHandle(view.copyHandle());
        areaAtBandOf(work, view);
        work.setMergeFlag(true);
        mergeModeOn(work);
        // With merge on, this assignment stretches the sample over the band of the page copy
        // instead of replacing the whole image.
        work.assignHandle(sample.copyHandle());
        switchOff(work);
        view.assignHandle(work.copyHandle());
    } catch (...) {
        switchOff(work);
        throw;
    }
}

void eraseOutsideBandWithSample(
    imaging::ImageControl& view, imaging::ImageControl& work, const imaging::ImageControl& sample)
{
    try {
        if (work.lastError() != 0) {
            work.load(QString());
            work.clearPicture();
        }
        work.assignHandle(sample.copyHandle());
        // The sample is stretched to the page's full width and height, which gives a canvas of
        // paper colour in the page's size.
        work.resize(0, view.width(), view.height());
        // The canvas takes the page's depth, so the page keeps it: on a 1-bit
        // page the sample becomes black or white.
        work.colourDepth(view.bitsPerPixel(), 1, 0);
        mergeOff(work);
        areaAtBandOf(work, view);
        mergeModeOn(work);
        // The band's own pixels are merged back at the band's place, so only the part outside the
        // band ends up erased.
        work.assignHandle(view.rubberBandImage());
        mergeOff(work);
        view.assignHandle(work.copyHandle());
    } catch (...) {
        mergeOff(work);
        throw;
    }
}

void askForEraseSample()
{
    platform::prompts().message(platform::Icon::Information, QStringLiteral("提醒"),
        QStringLiteral("请先设置擦除底色，然后再执行擦除操作"));
}

BandEraser::BandEraser(imaging::ImageControl& work, const imaging::ImageControl& sample)
    : m_work(work)
    , m_sample(sample)
{
}

bool BandEraser::eraseInside(imaging::ImageControl& view)
{
    return logged("DeleteSelectBlobFromImage", view, [&] { eraseBandWithSample(view, m_work, m_sample); });
}

bool BandEraser::eraseOutside(imaging::ImageControl& view)
{
    return logged(
        "RevDeleteSelectBlobFromImage", view, [&] { eraseOutsideBandWithSample(view, m_work, m_sample); });
}

EraseSample BandEraser::bandActions()
{
    EraseSample erase;
    erase.hasSample = [this] { return hasSample(); };
    erase.eraseInside = [this](imaging::ImageControl& view) { return eraseInside(view); };
    erase.eraseOutside = [this](imaging::ImageControl& view) { return eraseOutside(view); };
    erase.askForSample = askForEraseSample;
    return erase;
}

} // namespace viewer
