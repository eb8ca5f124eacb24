#pragma once
// Page geometry behind ImageControl: a part cut out, a crop, a resize and a
// blank canvas. Like the corrections, each returns a new image (the source
// is never changed) or throws ImagingError naming the operation. Image
// pixels, (0,0) top left.
#include "imaging/PixHandle.h"

#include <QtGlobal>

namespace imaging::corrections {

// The w x h part of src at (x, y), which the caller keeps inside src; throws
// ImagingError(OperationFailed, "op: failText") when it cannot be made.
PixHandle clip(const PixHandle& src, int x, int y, int w, int h, const char* op, const char* failText);
// A crop reaching past the page is cut at its edge; one with nothing of the
// page inside it fails (BadArgument). Resolution and depth stay.
PixHandle crop(const PixHandle& src, int left, int top, int width, int height);
// Stretched to width x height; the page keeps its depth (a 1-bit page scaled
// down would give grey) and its resolution.
PixHandle resize(const PixHandle& src, int width, int height);
// A canvas of width x height, bpp 1, 8 or 24/32, filled with colour: a
// Windows colour value 0x00BBGGRR, or a system colour (top bit set), which is
// white. A 1-bit canvas is black when the colour is darker than mid-grey.
PixHandle blankCanvas(int width, int height, int bpp, quint32 colour);

} // namespace imaging::corrections
