#pragma once
// The form every page image takes inside the imaging layer, whatever a file
// or a caller brought: 1, 8 or 32 bits per pixel, no colour map, no alpha
// (alpha is laid over white).
#include "imaging/PixHandle.h"

namespace imaging {

// Takes pix over; null when pix is null or the conversion fails.
PixHandle normalise(PixHandle pix);

} // namespace imaging
