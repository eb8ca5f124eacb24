#pragma once
// Windows measures window positions, sizes and the mouse positions that image
// views report in twips; on this platform a pixel is always 15 twips.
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

} // namespace platform
