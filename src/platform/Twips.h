#pragma once
// Windows measures window positions, sizes and the mouse positions that image
// views report in twips; on this platform a pixel is always 15 twips.
#include <cmath>

namespace platform {

inline constexpr int kTwipsPerPixel = 15;

constexpr int pixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

constexpr double twipsToPixels(double twips)
{
    return twips / kTwipsPerPixel;
}

// The whole pixels a length in twips covers, the rest dropped, for the
// windows laid out by whole-pixel division.
constexpr int twipsToPixelsDown(int twips)
{
    return twips / kTwipsPerPixel;
}

// The nearest whole pixel (halves away from zero), for the sizes and places
// of controls.
inline int twipsToWholePixels(double twips)
{
    return int(std::lround(twipsToPixels(twips)));
}

// The whole pixel a band edge falls on (halves to even), for the bands drawn
// over image views.
inline int twipsToBandPixels(double twips)
{
    return int(std::nearbyint(twipsToPixels(twips)));
}

} // namespace platform
