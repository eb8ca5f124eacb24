#pragma once
// Test pages drawn with lines and boxes (no fonts), and small literal grids.
// Header-only: the store tests use it too.
#include "imaging/PixHandle.h"

#include <leptonica/allheaders.h>

#include <string>
#include <vector>

namespace testpages {

using imaging::PixHandle;

// A 1-bit image from rows of '#' (black) and '.' (white).
inline PixHandle grid(const std::vector<std::string>& rows)
{
    const int h = int(rows.size());
    const int w = int(rows.front().size());
    PixHandle pix = PixHandle::create(w, h, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rows[y][x] == '#')
                pixSetPixel(pix.get(), x, y, 1);
    return pix;
}

// The rows of a 1-bit image as '#' and '.'.
inline std::vector<std::string> rowsOf(const PixHandle& pix)
{
    std::vector<std::string> rows;
    for (int y = 0; y < pix.height(); ++y) {
        std::string row;
        for (int x = 0; x < pix.width(); ++x) {
            l_uint32 v = 0;
            pixGetPixel(pix.get(), x, y, &v);
            row += v ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// Paints a filled box in black (1 bit), grey level `value` (8 bit) or the
// colour 0xRRGGBB (32 bit).
inline void box(const PixHandle& pix, int x, int y, int w, int h, unsigned value = 0)
{
    if (pix.depth() == 1) {
        pixRasterop(pix.get(), x, y, w, h, PIX_SET, nullptr, 0, 0);
        return;
    }
    Box* b = boxCreate(x, y, w, h);
    if (pix.depth() == 8)
        pixSetInRectArbitrary(pix.get(), b, value);
    else
        pixSetInRectArbitrary(pix.get(), b, value << 8);
    boxDestroy(&b);
}

// A text-like A4 page at 300 dpi: rows of short "word" boxes and a few ruled
// boxes, black on white, at the given depth (1, 8 or 32).
inline PixHandle textPage(int depth, int w = 2480, int h = 3508)
{
    PixHandle pix = PixHandle::create(w, h, depth);
    pix.setResolution(300, 300);
    const unsigned ink = 0;
    unsigned seed = 12345;
    for (int y = 300; y + 40 < h - 300; y += 70) {
        int x = 250;
        while (x < w - 300) {
            seed = seed * 1103515245u + 12345u;
            const int word = 40 + int((seed >> 16) % 160);
            if (x + word > w - 250)
                break;
            // A word: a few strokes of 4 px with gaps, 32 px high.
            for (int sx = x; sx < x + word; sx += 12)
                box(pix, sx, y, 4, 32, ink);
            box(pix, x, y + 14, word, 4, ink);
            x += word + 30;
        }
    }
    return pix;
}

} // namespace testpages
