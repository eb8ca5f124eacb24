#pragma once
// CleanUpControl: the clean-up component. It takes over a page image, cleans
// it (binarise, punch holes, ruled lines, text darkness) and hands a new image
// back. Every call follows one order: loadHandle (a fresh copy of an image
// control's image), binarise where the caller does, one operation,
// resultHandle, then the caller assigns the result to its image control.
// Failures throw ImagingError (what() names the operation).
#include "imaging/PixHandle.h"

namespace imaging {

// Options objects, filled in the callers' order.
struct PunchHoleOptions {
    // The area searched, in pixels of the loaded image; all 0 = the whole page.
    int left = 0, top = 0, width = 0, height = 0;
    // Holes have minArea to maxArea black pixels and are round and solid:
    // they fill at least minFillPercent of their bounding ellipse.
    int minArea = 0, maxArea = 0, minFillPercent = 0;
};

struct LineOptions {
    int minLengthMm = 50; // a line is at least this long, in millimetres
    int maxThickness = 20; // and at most this thick, in pixels
    int directions = 1; // 0 horizontal, 1 both, 2 vertical
    int maxGap = 20; // breaks along a line up to this many pixels are bridged
    double minLengthToThickness = 10.0;
};

struct TextDarknessOptions {
    int low = 0, high = 0; // levels 1..255; 170 leaves the text as it is
    int flag1 = 0, flag2 = 0; // accepted, no effect
};

// What an operation did; no caller needs it.
struct CleanUpResults {
    bool done = false;
};

class CleanUpControl {
public:
    CleanUpControl();

    // Takes the image over (the caller passes a fresh copy).
    void loadHandle(PixHandle pix);
    int width() const { return m_pix.width(); }
    int height() const { return m_pix.height(); }
    int bitsPerPixel() const;

    // Makes the loaded image 1 bit per pixel (threshold at the page's own level).
    void binarise();
    // 1-bit images only (binarise first).
    CleanUpResults removePunchHoles(const PunchHoleOptions& options);
    CleanUpResults removeLines(const LineOptions& options);
    // Any depth: 1-bit strokes thicken or thin, deeper pages darken or lighten.
    CleanUpResults textDarkness(const TextDarknessOptions& options);

    // A new image holding the processed page; the argument (False at every
    // call site) is accepted and has no effect. Throws when nothing is loaded.
    PixHandle resultHandle(bool = false) const;

private:
    void require(const char* op) const;
    PixHandle m_pix;
};

} // namespace imaging
