#pragma once
// Erasing with the erase sample, the image the operator picked as the paper
// colour: it is stretched over the rubber band of a view, or over the whole
// page around the band, and merged in through a hidden work image. The page
// viewer's two erase band actions (BandAction, MouseOpType 4 and 5) and the
// quality-check window's erase are built on these. Only the image of the
// view changes: nothing here writes a file. The page keeps its depth: on a
// 1-bit page the sample erases in black or white.
#include "viewer/BandAction.h"

namespace viewer {

// Erases the band of view with sample, using work as the canvas (its
// processing area, merge mode and merge flag are off again afterwards, also
// on failure). The view gets a copy of the result; on failure it is left as
// it was and imaging::ImagingError is thrown.
void eraseBandWithSample(
    imaging::ImageControl& view, imaging::ImageControl& work, const imaging::ImageControl& sample);

// Erases everything outside the band of view: the sample stretched to the
// page's size, with the band's own content merged back at its place. A work
// image whose last operation failed is emptied first; its processing area
// and merge mode are off again afterwards, also on failure (its merge flag
// is left as it was). The view gets a copy of the result; on failure it is
// left as it was and imaging::ImagingError is thrown.
void eraseOutsideBandWithSample(
    imaging::ImageControl& view, imaging::ImageControl& work, const imaging::ImageControl& sample);

// Tells the operator to pick an erase sample before erasing.
void askForEraseSample();

// The page viewer's erase over its work image and its sample. A failed erase
// is logged under the application title with the view's image handle and
// reported as false; the view is then unchanged.
class BandEraser {
public:
    BandEraser(imaging::ImageControl& work, const imaging::ImageControl& sample);

    bool hasSample() const { return m_sample.hasImage(); }
    bool eraseInside(imaging::ImageControl& view);
    bool eraseOutside(imaging::ImageControl& view);
    // The erase side of the band actions: these two erases, and the box that
    // asks for a sample while none is set. The eraser must outlive it.
    EraseSample bandActions();

private:
    imaging::ImageControl& m_work;
    const imaging::ImageControl& m_sample;
};

} // namespace viewer
