#pragma once
// Test pages drawn with lines and boxes (no fonts), and small literal grids.
// Header-only: the store tests and the benchmarks use it too. Pages are drawn
// into byte rows and handed to PixHandle row by row.
#include "imaging/PixHandle.h"
#include "imaging/PixImage.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace testpages {

using imaging::PixHandle;

// A page being drawn: one grey level per pixel (0 black .. 255 white), or
// RGB when colour.
struct Canvas {
    int w, h;
    bool colour;
    std::vector<std::uint8_t> px; // w * h (grey) or 3 * w * h (RGB)

    Canvas(int width, int height, bool rgb = false, std::uint8_t paper = 255)
        : w(width)
        , h(height)
        , colour(rgb)
        , px(std::size_t(width) * height * (rgb ? 3 : 1), paper)
    {
    }
    void set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        if (colour) {
            std::uint8_t* p = &px[(std::size_t(y) * w + x) * 3];
            p[0] = r, p[1] = g, p[2] = b;
        } else {
            px[std::size_t(y) * w + x] = std::uint8_t((r * 299 + g * 587 + b * 114) / 1000);
        }
    }
    void set(int x, int y, std::uint8_t v) { set(x, y, v, v, v); }
    std::uint8_t grey(int x, int y) const
    {
        if (colour) {
            const std::uint8_t* p = &px[(std::size_t(y) * w + x) * 3];
            return std::uint8_t((p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000);
        }
        return px[std::size_t(y) * w + x];
    }
    void box(int x, int y, int bw, int bh, std::uint8_t v = 0)
    {
        for (int yy = std::max(0, y); yy < std::min(h, y + bh); ++yy)
            for (int xx = std::max(0, x); xx < std::min(w, x + bw); ++xx)
                set(xx, yy, v);
    }
    void disc(int cx, int cy, int radius, std::uint8_t v = 0)
    {
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                    set(x, y, v);
    }
    // depth 1 (grey below 128 is black), 8 or 32.
    PixHandle toPix(int depth, int dpi = 300) const
    {
        PixHandle pix = PixHandle::create(w, h, depth);
        std::vector<std::uint8_t> row(std::size_t(w) * 3);
        for (int y = 0; y < h; ++y) {
            if (depth == 1) {
                std::fill(row.begin(), row.begin() + (w + 7) / 8, 0);
                for (int x = 0; x < w; ++x)
                    if (grey(x, y) < 128)
                        row[x >> 3] |= std::uint8_t(0x80 >> (x & 7));
            } else if (depth == 8) {
                for (int x = 0; x < w; ++x)
                    row[x] = grey(x, y);
            } else {
                for (int x = 0; x < w; ++x) {
                    if (colour) {
                        const std::uint8_t* p = &px[(std::size_t(y) * w + x) * 3];
                        row[3 * x] = p[0], row[3 * x + 1] = p[1], row[3 * x + 2] = p[2];
                    } else {
                        row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = grey(x, y);
                    }
                }
            }
            pix.setRow(y, row.data());
        }
        pix.setResolution(dpi, dpi);
        return pix;
    }
};

// An image of depth 1, 8 or 32 from rows of '#' (black) and '.' (white).
inline PixHandle grid(const std::vector<std::string>& rows, int depth = 1)
{
    Canvas c(int(rows.front().size()), int(rows.size()), depth == 32);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (rows[y][x] == '#')
                c.set(x, y, 0);
    return c.toPix(depth, 0);
}

// True when a and b have the same size, depth and every pixel.
inline bool samePixels(const PixHandle& a, const PixHandle& b)
{
    if (!a || !b || a.width() != b.width() || a.height() != b.height() || a.depth() != b.depth())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// The rows of an image as '#' (darker than mid-grey) and '.'.
inline std::vector<std::string> rowsOf(const PixHandle& pix)
{
    const QImage img = imaging::toQImage(pix);
    std::vector<std::string> rows;
    for (int y = 0; y < img.height(); ++y) {
        std::string row;
        for (int x = 0; x < img.width(); ++x)
            row += qGray(img.pixel(x, y)) < 128 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Black pixels (darker than mid-grey) inside a rectangle.
inline long darkPixels(const PixHandle& pix, int x0, int y0, int w, int h)
{
    const QImage img = imaging::toQImage(pix);
    long n = 0;
    for (int y = std::max(0, y0); y < std::min(img.height(), y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width(), x0 + w); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}

// A page whose number can be read back: page k has a black box at x = 10k.
inline PixHandle numberedPage(int k, int depth)
{
    Canvas c(200, 100, depth == 32);
    c.box(10 * k, 10, 8, 80);
    return c.toPix(depth);
}

// The number of a numberedPage as it reads back; 0 when none shows.
inline int numberOf(const PixHandle& pix)
{
    for (int k = 1; k < 19; ++k)
        if (darkPixels(pix, 10 * k, 10, 8, 80) > 600)
            return k;
    return 0;
}

// Text-like content: rows of "words" (4-px strokes joined by a bar, 32 px
// high) between the margins, and a ruled box. Drawn in paper coordinates.
inline void drawText(Canvas& c, int margin = 250, std::uint8_t ink = 0)
{
    unsigned seed = 12345;
    for (int y = margin + 50; y + 40 < c.h - margin; y += 70) {
        int x = margin;
        while (true) {
            seed = seed * 1103515245u + 12345u;
            const int word = 40 + int((seed >> 16) % 120);
            if (x + word > c.w - margin)
                break;
            for (int sx = x; sx < x + word; sx += 12)
                c.box(sx, y, 4, 32, ink);
            c.box(x, y + 14, word, 4, ink);
            x += word + 30;
        }
    }
}

// An A4 scan at 300 dpi: a sheet of text turned by `skewCcw` degrees on a
// dark scanner lid (a dark frame of `frame` pixels plus the wedges the turn
// brings in). Grey and colour pages carry paper and ink noise as scans do.
inline Canvas scannedPage(double skewCcw, int frame, bool colour, bool noise, int w = 2480, int h = 3508)
{
    Canvas paper(w, h, false);
    drawText(paper);
    Canvas out(w, h, colour);
    const double a = skewCcw * M_PI / 180.0;
    const double ca = std::cos(a), sa = std::sin(a);
    const double cx = w / 2.0, cy = h / 2.0;
    unsigned seed = 99;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Output pixel back to the sheet: turning the sheet ccw on screen
            // (y down) maps a sheet point by the matrix [c s; -s c].
            const double dx = x - cx, dy = y - cy;
            const double u = ca * dx - sa * dy + cx;
            const double v = sa * dx + ca * dy + cy;
            int level;
            if (u < frame || v < frame || u >= w - frame || v >= h - frame)
                level = 25; // the lid
            else
                level = paper.px[std::size_t(int(v)) * w + int(u)] < 128 ? 30 : 238;
            if (noise) {
                seed = seed * 1664525u + 1013904223u;
                level = std::clamp(level + int((seed >> 24) % 13) - 6, 0, 255);
            }
            if (colour)
                out.set(x, y, std::uint8_t(level), std::uint8_t(std::max(0, level - 6)),
                    std::uint8_t(std::max(0, level - 14)));
            else
                out.px[std::size_t(y) * w + x] = std::uint8_t(level);
        }
    }
    return out;
}

} // namespace testpages
