/*
 * Erases the band of a view with a sample the same way eraseBandWithSample does: a copy of the
 * page goes into the work control, merge mode 3 with the area at the band makes the assigned
 * sample cover only the band, and the result is copied back.
 */
#include "viewer/EraseWorker.h"

namespace viewer {

namespace {

void switchOff(imaging::ImageControl& work)
{
    work.setProcessingArea(false, 0, 0, 0, 0);
    work.setMergeMode(false, 0, 0, false, 0, 0, 0);
    work.setMergeFlag(false);
}

} // namespace

void EraseBandWithSample(
    imaging::ImageControl& view, imaging::ImageControl& work, const imaging::ImageControl& sample)
{
    try {
        switchOff(work);
        work.assignHandle(view.copyHandle());
        work.setProcessingArea(true, view.rubberBandLeft(), view.rubberBandTop(), view.rubberBandWidth(),
            view.rubberBandHeight());
        work.setMergeFlag(true);
        work.setMergeMode(true, 3, 0, false, 0, 100, 0);
        work.assignHandle(sample.copyHandle());
        switchOff(work);
        view.assignHandle(work.copyHandle());
    } catch (...) {
        switchOff(work);
        throw;
    }
}

} // namespace viewer
