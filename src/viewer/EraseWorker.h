#pragma once
// The erase worker that the page viewer and the quality-check window share:
// the erase sample is stretched over the rubber band of a view and merged
// into it, through a hidden work image. Callers keep their own log lines.
#include "imaging/ImageControl.h"

namespace viewer {

// Erases the band of view with sample, using work as the canvas (its
// processing area, merge mode and merge flag are off again afterwards, also
// on failure). The view gets a copy of the result; on failure it is left as
// it was and imaging::ImagingError is thrown.
void EraseBandWithSample(
    imaging::ImageControl& view, imaging::ImageControl& work, const imaging::ImageControl& sample);

} // namespace viewer
