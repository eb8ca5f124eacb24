#pragma once
// The page corrections behind ImageControl, as free functions on images.
// Each takes its source image (never changed) and returns a new one, or
// throws ImagingError naming the operation. Depth in = depth out unless said.
// Units are pixels; angles are degrees, positive counter-clockwise.
#include "imaging/PixHandle.h"

#include <QString>

namespace imaging::corrections {

// Exact quarter turns and any other angle; other angles keep the size and
// bring in white corners. A null source throws.
PixHandle rotate(const PixHandle& src, double degreesCcw);
// The same turn made on the page itself where it is made by shears (small
// turns, as deskew makes them), so no second page is needed; other turns
// replace the page by rotate()'s result. Pixel for pixel what rotate() gives.
void rotateInPlace(PixHandle& page, double degreesCcw);
// 1 bit: black specks no larger than maxWidth x maxHeight go white.
PixHandle despeckle1Bit(const PixHandle& src, int maxWidth, int maxHeight);
// 8/32 bit: 3 x 3 median.
PixHandle despeckleDeep(const PixHandle& src);
// The turn (degrees, ccw) that straightens a text page; 0 with confidence 0
// when the measure is not sure of it. Any depth (deeper pages are thresholded for measuring).
double measureSkew(const PixHandle& src, int measurePercent, double searchDegrees, double* confidence);
// Black border removal (darkness: the fraction of full scale below which a
// pixel of a deeper page is dark; fringe: pixels cleared beyond the border):
// dark regions joined to the page edge, thicker than strokes and ending in a
// step to the paper, become white; content touching them, and the shaded
// parts of a page under uneven light, stay as they came.
PixHandle removeBorder(const PixHandle& src, double darkness, int fringe);
// The same on the page itself: the border is found first, then painted over
// in place, so no copy of the page is made.
void clearBorder(PixHandle& page, double darkness, int fringe);
// Colour depth conversion (see ImageControl::colourDepth).
PixHandle toDepth(const PixHandle& src, int bits, int palette, int dither);
// 1 bit -> 8 bit grey, 8 stays, 32 stays.
PixHandle toGreyOrColour(const PixHandle& src);
// A grey form back to 1 bit by the black-and-white conversion (toDepth 1, 0, 0).
PixHandle backToBitonal(const PixHandle& grey);
PixHandle brightness(const PixHandle& src, int amount);
PixHandle contrast(const PixHandle& src, int amount);
PixHandle sharpen(const PixHandle& src, int strength);
PixHandle soften(const PixHandle& src, int strength);
// Background removal (see ImageControl::removeBackground): 1-bit pages lose
// black blobs within speckSize x speckSize; deeper ones are flattened and
// their levels above whiteLevel become white.
PixHandle removeBackground(const PixHandle& src, int speckSize, int whiteLevel);
PixHandle markRed(const PixHandle& src, int red, int green, int blue);
PixHandle removeSpecks(const PixHandle& src, int maxArea);
// Blank test on a 1-bit image.
bool isBlank(const PixHandle& src, int speckSize, int maxBlobs, int inkPerTenThousand, bool countSpecks);

// Clean-up component operations (1-bit in, 1-bit out unless said).
PixHandle binarise(const PixHandle& src);
PixHandle removePunchHoles(const PixHandle& src, int left, int top, int width, int height, int minArea,
    int maxArea, int minFillPercent);
PixHandle removeLines(const PixHandle& src, int minLengthMm, int maxThickness, int directions, int maxGap,
    double minLengthToThickness);
PixHandle textDarkness(const PixHandle& src, int low, int high);

} // namespace imaging::corrections
