#pragma once
// Pages for the scan tests, drawn with boxes: rows of dark "word" blocks on
// white paper, optionally turned by a small angle and lying on the dark
// scanner lid (a black border round the sheet), and blank sheets.
#include "imaging/PixHandle.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace scantest {

// What a drawn test sheet looks like as the scanner delivers it: its size,
// whether it carries words, its turn, the lid round it and its resolution.
struct ScannedPageShape {
    int width = 600;
    int height = 800;
    bool content = true; // rows of word blocks, else a blank sheet
    double skewDegrees = 0; // the sheet turned counter-clockwise
    int border = 0; // dark lid showing round the sheet, in pixels
    int resolution = 100;
};

inline bool inkAt(const ScannedPageShape& s, double u, double v)
{
    // u, v: sheet coordinates (pixels, sheet's top left at 0, 0).
    const double sheetW = s.width - 2.0 * s.border;
    const double sheetH = s.height - 2.0 * s.border;
    if (u < 0 || v < 0 || u >= sheetW || v >= sheetH)
        return true; // the lid
    if (!s.content)
        return false;
    const double margin = 60;
    if (u < margin || v < margin || u >= sheetW - margin || v >= sheetH - margin)
        return false;
    const int row = static_cast<int>((v - margin) / 24);
    if (std::fmod(v - margin, 24.0) >= 10)
        return false;
    // Words of varying length with gaps between them.
    double x = margin;
    int k = row * 7;
    while (x < u) {
        const double word = 30 + (k * 37 % 50);
        if (u < x + word)
            return true;
        x += word + 14;
        ++k;
    }
    return false;
}

// An 8-bit grey page (0 black, 255 white).
inline imaging::PixHandle drawPage(const ScannedPageShape& s)
{
    imaging::PixHandle pix = imaging::PixHandle::create(s.width, s.height, 8);
    std::vector<std::uint8_t> row(s.width);
    const double a = s.skewDegrees * M_PI / 180.0;
    const double cx = s.width / 2.0, cy = s.height / 2.0;
    const double sheetCx = (s.width - 2.0 * s.border) / 2.0, sheetCy = (s.height - 2.0 * s.border) / 2.0;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            // Image y grows downwards; a counter-clockwise turn of the sheet
            // maps image point p to sheet point R(+a) (p - c).
            const double dx = x - cx, dy = y - cy;
            const double u = dx * std::cos(a) - dy * std::sin(a) + sheetCx;
            const double v = dx * std::sin(a) + dy * std::cos(a) + sheetCy;
            row[x] = inkAt(s, u, v) ? 20 : 235;
        }
        pix.setRow(y, row.data());
    }
    pix.setResolution(s.resolution, s.resolution);
    return pix;
}

} // namespace scantest
