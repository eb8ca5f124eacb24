// Black border removal: the dark area that reaches in from the page's edges
// (the scanner lid around a smaller or turned sheet, a dark strip along one
// side) becomes white; the page keeps its size and its own content.
//
// What counts as border:
// - dark: below the darkness level (deeper pages), black (1-bit pages);
// - solid: thicker than text strokes in both directions (about a millimetre),
//   or, within that distance of a side, a long band along it (an edge shadow,
//   the thin end of a wedge a turned sheet leaves). Strokes, rules and
//   characters that touch the border are no part of it and stay whole;
// - joined to the page's edge;
// - ending in a step to the paper: just outside it (a few pixels, past the
//   scanner's soft edge) most of what lies around it is paper. The dark
//   corner of a photographed page under uneven light fades into the paper
//   over a long way and is the page's own: it stays as it came, and so does
//   the text in and near it.
// The border's holes (lighter specks of a noisy lid) go with it, and fringe
// pixels beyond it take its soft edge.
#include "imaging/Corrections.h"

#include "imaging/ImagingError.h"
#include "imaging/LeptonicaOwners.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace imaging::corrections {

namespace {

constexpr const char* kOp = "BorderRemove";

PixHandle made(Pix* p)
{
    if (!p)
        throw ImagingError(ImageError::OperationFailed, operationText(kOp, QStringLiteral("图像处理失败")));
    return PixHandle::adopt(p);
}

// The level of a colour pixel (0xRRGGBB00).
int luminance(l_uint32 v)
{
    return (int((v >> 24) & 0xff) * 77 + int((v >> 16) & 0xff) * 150 + int((v >> 8) & 0xff) * 29) >> 8;
}

// The level of pixel (x, y) of a grey or colour page (colour by its luminance).
struct Levels {
    const l_uint32* data;
    int wpl, depth;

    explicit Levels(Pix* p)
        : data(pixGetData(p))
        , wpl(pixGetWpl(p))
        , depth(pixGetDepth(p))
    {
    }
    int operator()(int x, int y) const
    {
        const l_uint32* line = data + y * wpl;
        if (depth == 8)
            return GET_DATA_BYTE(line, x);
        return luminance(line[x]);
    }
};

// The pixels of a deeper page below level, as a 1-bit mask, and the page's
// paper level: the level that nine tenths of it (sampled) do not exceed.
PixHandle darkMask(Pix* page, int level, int* paper)
{
    const int w = pixGetWidth(page), h = pixGetHeight(page);
    PixHandle mask = made(pixCreate(w, h, 1));
    l_uint32* out = pixGetData(mask.get());
    const int owpl = pixGetWpl(mask.get());
    std::array<long, 256> histogram {};
    long samples = 0;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        const l_uint32* in = pixGetData(page) + y * pixGetWpl(page);
        if (pixGetDepth(page) == 8) {
            for (int x = 0; x < w; ++x)
                row[x] = std::uint8_t(GET_DATA_BYTE(in, x));
        } else {
            for (int x = 0; x < w; ++x) {
                row[x] = std::uint8_t(luminance(in[x]));
            }
        }
        l_uint32* line = out + y * owpl;
        for (int x = 0; x < w; ++x)
            if (row[x] < level)
                SET_DATA_BIT(line, x);
        if (y % 4 == 0) {
            for (int x = 0; x < w; x += 4)
                ++histogram[row[x]];
            samples += (w + 3) / 4;
        }
    }
    long seen = 0;
    *paper = 255;
    for (int v = 0; v < 256; ++v) {
        seen += histogram[v];
        if (seen * 10 >= samples * 9) {
            *paper = v;
            break;
        }
    }
    return mask;
}

// The solid dark parts of the mask: what a square of `solid` pixels fits in,
// and, within `solid` pixels of each side, bands along it `solid * 4` long.
PixHandle solidParts(Pix* dark, int solid)
{
    const int w = pixGetWidth(dark), h = pixGetHeight(dark);
    // Light specks inside a noisy border do not break it up.
    PixHandle closed = made(pixCloseSafeBrick(nullptr, dark, 3, 3));
    PixHandle parts = made(pixOpenBrick(nullptr, closed.get(), solid, solid));
    const int along = solid * 4;
    const int band = std::min({ solid, w, h });
    struct Side {
        int x, y, bw, bh;
        bool vertical;
    };
    const Side sides[] = { { 0, 0, band, h, true }, { w - band, 0, band, h, true }, { 0, 0, w, band, false },
        { 0, h - band, w, band, false } };
    for (const Side& s : sides) {
        BoxOwner box = owned<BoxOwner>(boxCreate(s.x, s.y, s.bw, s.bh), kOp);
        PixHandle strip = made(pixClipRectangle(closed.get(), box.get(), nullptr));
        PixHandle lines = made(s.vertical ? pixOpenBrick(nullptr, strip.get(), 1, along)
                                          : pixOpenBrick(nullptr, strip.get(), along, 1));
        checkStatus(
            pixRasterop(parts.get(), s.x, s.y, s.bw, s.bh, PIX_SRC | PIX_DST, lines.get(), 0, 0), kOp);
    }
    return made(pixExtractBorderConnComps(parts.get(), 8));
}

// What lies just outside a dark part: the pixels between `near` and `far`
// outside it, each paper (at least `light`) or not, counted by cells of a
// grid laid over the part's surroundings.
struct Surroundings {
    int x0 = 0, y0 = 0, cell = 1, columns = 0, rows = 0;
    std::vector<int> paper, other; // per cell
    long paperTotal = 0, otherTotal = 0;
};

Surroundings surroundingsOf(Pix* page, Pix* part, int bx, int by, int near, int far, int light, int cell)
{
    const int w = pixGetWidth(page), h = pixGetHeight(page);
    Surroundings s;
    s.x0 = std::max(0, bx - far);
    s.y0 = std::max(0, by - far);
    const int x1 = std::min(w, bx + pixGetWidth(part) + far), y1 = std::min(h, by + pixGetHeight(part) + far);
    s.cell = cell;
    s.columns = (x1 - s.x0 + cell - 1) / cell;
    s.rows = (y1 - s.y0 + cell - 1) / cell;
    s.paper.assign(std::size_t(s.columns) * s.rows, 0);
    s.other.assign(s.paper.size(), 0);
    PixHandle around = made(pixCreate(x1 - s.x0, y1 - s.y0, 1));
    checkStatus(pixRasterop(around.get(), bx - s.x0, by - s.y0, pixGetWidth(part), pixGetHeight(part),
                    PIX_SRC, part, 0, 0),
        kOp);
    PixHandle inner = made(pixDilateBrick(nullptr, around.get(), 2 * near + 1, 2 * near + 1));
    PixHandle ring = made(pixDilateBrick(nullptr, around.get(), 2 * far + 1, 2 * far + 1));
    if (!pixSubtract(ring.get(), ring.get(), inner.get()))
        throw ImagingError(ImageError::OperationFailed, operationText(kOp, QStringLiteral("图像处理失败")));
    const Levels levels(page);
    const l_uint32* data = pixGetData(ring.get());
    const int wpl = pixGetWpl(ring.get());
    for (int y = 0; y < y1 - s.y0; ++y) {
        const l_uint32* line = data + y * wpl;
        for (int word = 0; word < wpl; ++word) {
            if (!line[word])
                continue;
            for (int x = word * 32; x < std::min(x1 - s.x0, word * 32 + 32); ++x) {
                if (!GET_DATA_BIT(line, x))
                    continue;
                const std::size_t c = std::size_t(y / cell) * s.columns + x / cell;
                if (levels(s.x0 + x, s.y0 + y) >= light) {
                    ++s.paper[c];
                    ++s.paperTotal;
                } else {
                    ++s.other[c];
                    ++s.otherTotal;
                }
            }
        }
    }
    return s;
}

// The cells of a dark part that lie in shadow: nearer to where the part fades
// out (its surroundings mostly dark there) than to where it ends at the
// paper. Cells as near to both count as shadow. Empty when the part ends at
// the paper all round.
std::vector<bool> shadowCells(const Surroundings& s)
{
    const std::size_t n = s.paper.size();
    std::vector<int> from(n, -1); // 0 paper, 1 shadow, -1 not reached
    std::vector<int> dist(n, -1);
    std::vector<std::size_t> queue;
    bool anyShadow = false;
    for (int pass = 1; pass >= 0; --pass) {
        for (std::size_t c = 0; c < n; ++c) {
            const bool shadow = s.other[c] >= s.cell && s.other[c] >= 3 * s.paper[c];
            const bool paper = s.paper[c] > s.other[c];
            if ((pass == 1 && shadow) || (pass == 0 && paper && dist[c] < 0)) {
                from[c] = pass;
                dist[c] = 0;
                queue.push_back(c);
                anyShadow = anyShadow || shadow;
            }
        }
    }
    if (!anyShadow)
        return {};
    // Breadth first over the grid; a cell takes the source it is reached from
    // first, shadow winning ties because its sources are queued first.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::size_t c = queue[head];
        const int cx = int(c % s.columns), cy = int(c / s.columns);
        const int next[4][2] = { { cx - 1, cy }, { cx + 1, cy }, { cx, cy - 1 }, { cx, cy + 1 } };
        for (const auto& xy : next) {
            if (xy[0] < 0 || xy[1] < 0 || xy[0] >= s.columns || xy[1] >= s.rows)
                continue;
            const std::size_t d = std::size_t(xy[1]) * s.columns + xy[0];
            if (dist[d] >= 0)
                continue;
            dist[d] = dist[c] + 1;
            from[d] = from[c];
            queue.push_back(d);
        }
    }
    std::vector<bool> shadow(n);
    for (std::size_t c = 0; c < n; ++c)
        shadow[c] = from[c] == 1;
    return shadow;
}

// Takes off the mask of parts the pixels of one part (placed at bx, by) that
// are no border: all of them when most of what surrounds the part is not
// paper, else those of its cells in shadow.
void keepBorderOnly(Pix* parts, Pix* page, Pix* part, int bx, int by, int near, int far, int light, int cell)
{
    const Surroundings s = surroundingsOf(page, part, bx, by, near, far, light, cell);
    const int pw = pixGetWidth(part), ph = pixGetHeight(part);
    auto drop = [&](int x, int y, int w, int h) {
        // (x, y) in page pixels, within the part's box.
        checkStatus(pixRasterop(parts, x, y, w, h, PIX_DST & PIX_NOT(PIX_SRC), part, x - bx, y - by), kOp);
    };
    if (s.paperTotal == 0 || s.paperTotal < s.otherTotal) {
        drop(bx, by, pw, ph);
        return;
    }
    const std::vector<bool> shadow = shadowCells(s);
    if (shadow.empty())
        return;
    for (int cy = 0; cy < s.rows; ++cy) {
        for (int cx = 0; cx < s.columns; ++cx) {
            if (!shadow[std::size_t(cy) * s.columns + cx])
                continue;
            const int x = std::max(bx, s.x0 + cx * s.cell), y = std::max(by, s.y0 + cy * s.cell);
            const int xe = std::min(bx + pw, s.x0 + (cx + 1) * s.cell);
            const int ye = std::min(by + ph, s.y0 + (cy + 1) * s.cell);
            if (xe > x && ye > y)
                drop(x, y, xe - x, ye - y);
        }
    }
}

// The border of the page: its solid dark parts joined to the edge that end at
// the paper (every one on a 1-bit page, whose black has no shades).
PixHandle borderOf(Pix* page, double darkness)
{
    const int depth = pixGetDepth(page);
    const int res = pixGetXRes(page) > 0 ? pixGetXRes(page) : 300;
    const int solid = std::max(4, int(std::lround(res / 25.0)));
    if (depth == 1)
        return solidParts(page, solid);
    const int level = std::clamp(int(std::lround(darkness * 255.0)), 1, 254);
    int paper = 255;
    const PixHandle dark = darkMask(page, level, &paper);
    PixHandle parts = solidParts(dark.get(), solid);
    const int light = level + std::max(16, (paper - level) / 4);
    const int near = std::max(2, res / 100), far = near + std::max(2, res / 100);
    PIXA* found = nullptr;
    BoxaOwner boxes = owned<BoxaOwner>(pixConnComp(parts.get(), &found, 8), kOp);
    PixaOwner images(found);
    if (!images)
        throw ImagingError(ImageError::OperationFailed, operationText(kOp, QStringLiteral("图像处理失败")));
    for (int i = 0; i < pixaGetCount(images.get()); ++i) {
        l_int32 bx = 0, by = 0, bw = 0, bh = 0;
        checkStatus(boxaGetBoxGeometry(boxes.get(), i, &bx, &by, &bw, &bh), kOp);
        PixHandle part = made(pixaGetPix(images.get(), i, L_CLONE));
        keepBorderOnly(parts.get(), page, part.get(), bx, by, near, far, light, 2 * solid);
    }
    return parts;
}

} // namespace

PixHandle removeBorder(const PixHandle& src, double darkness, int fringe)
{
    if (!src)
        throw ImagingError(ImageError::NoImage, operationText(kOp, QStringLiteral("没有图像")));
    PixHandle out = src.copy();
    if (!out)
        throw ImagingError(ImageError::OperationFailed, operationText(kOp, QStringLiteral("内存不足")));
    clearBorder(out, darkness, fringe);
    return out;
}

// The border is found on the page as it came, then painted over in place.
void clearBorder(PixHandle& page, double darkness, int fringe)
{
    if (!page)
        throw ImagingError(ImageError::NoImage, operationText(kOp, QStringLiteral("没有图像")));
    Pix* p = page.get();
    PixHandle border = borderOf(p, darkness);
    l_int32 empty = 1;
    checkStatus(pixZero(border.get(), &empty), kOp);
    if (empty)
        return;
    // The lighter specks inside it go with it, and the fringe beyond it.
    border = made(pixCloseSafeBrick(nullptr, border.get(), 5, 5));
    const int extra = std::max(0, fringe);
    if (extra > 0)
        border = made(pixDilateBrick(nullptr, border.get(), 2 * extra + 1, 2 * extra + 1));
    if (pixGetDepth(p) == 1)
        checkStatus(pixRasterop(p, 0, 0, pixGetWidth(p), pixGetHeight(p), PIX_DST & PIX_NOT(PIX_SRC),
                        border.get(), 0, 0),
            kOp);
    else
        checkStatus(pixSetMasked(p, border.get(), pixGetDepth(p) == 8 ? 255 : 0xffffff00), kOp);
}

} // namespace imaging::corrections
