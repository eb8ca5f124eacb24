/*
 * Converts between Leptonica PIX and QImage by copying pixels row by row, and builds display
 * images by clipping the page and then choosing a scaler by depth and scale. toQImage and
 * toDisplayImage first pass the page through displayable(), which gives a null handle when the
 * page is already 1, 8 or 32 bits without a colour map; callers then fall back to the original.
 * 1-bit pages are reduced through table-driven grey reductions and deeper pages through repeated 2
 * x 2 averaging, and both paths end in toTargetSize for the exact pixel size.
 */
#include "imaging/PixImage.h"

#include "imaging/LeptonicaOwners.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace imaging {

namespace {

// Inches in one metre: 300 dpi gives lround(300 * 39.37...) = 11811 dots per metre, and 11811
// converts back to 300.
constexpr double kInchPerMetre = 39.3700787;

void copyResolution(const PixHandle& pix, QImage& img)
{
    // A resolution of 0 (unknown) leaves the QImage's value as it was.
    if (pix.xResolution() > 0)
        img.setDotsPerMeterX(static_cast<int>(std::lround(pix.xResolution() * kInchPerMetre)));
    if (pix.yResolution() > 0)
        img.setDotsPerMeterY(static_cast<int>(std::lround(pix.yResolution() * kInchPerMetre)));
}

// A colour-mapped PIX is first resolved to grey (grey map) or RGB.
PixHandle withoutColormap(Pix* p)
{
    // REMOVE_CMAP_BASED_ON_SRC lets Leptonica choose grey or colour from the map's entries; the
    // result is a new PIX.
    return PixHandle::adopt(pixRemoveColormap(p, REMOVE_CMAP_BASED_ON_SRC));
}

QImage fromPlainPix(Pix* p)
{
    const int w = pixGetWidth(p);
    const int h = pixGetHeight(p);
    const int d = pixGetDepth(p);
    const l_uint32* data = pixGetData(p);
    const int wpl = pixGetWpl(p);
    QImage img;
    if (d == 1) {
        img = QImage(w, h, QImage::Format_Mono);
        if (img.isNull())
            return {};
        // Index 0 is white and 1 is black, matching Leptonica's bits, so bytes are copied without
        // inverting.
        img.setColorTable({ qRgb(255, 255, 255), qRgb(0, 0, 0) });
        const int bytes = (w + 7) / 8;
        for (int y = 0; y < h; ++y) {
            const l_uint32* line = data + y * wpl;
            uchar* out = img.scanLine(y);
            for (int i = 0; i < bytes; ++i)
                out[i] = static_cast<uchar>(line[i >> 2] >> (24 - 8 * (i & 3)));
        }
    } else if (d == 8) {
        img = QImage(w, h, QImage::Format_Grayscale8);
        if (img.isNull())
            return {};
        for (int y = 0; y < h; ++y) {
            const l_uint32* line = data + y * wpl;
            uchar* out = img.scanLine(y);
            for (int x = 0; x < w; ++x)
                out[x] = static_cast<uchar>(GET_DATA_BYTE(line, x));
        }
    } else if (d == 32) {
        img = QImage(w, h, QImage::Format_RGB32);
        if (img.isNull())
            return {};
        for (int y = 0; y < h; ++y) {
            const l_uint32* line = data + y * wpl;
            auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < w; ++x)
                out[x] = 0xff000000u | (line[x] >> 8);
        }
    }
    return img;
}

// Other depths (2, 4, 16) are brought to 8 or 32 first.
PixHandle displayable(const PixHandle& pix)
{
    Pix* p = pix.get();
    if (pixGetColormap(p))
        return withoutColormap(p);
    const int d = pixGetDepth(p);
    if (d == 1 || d == 8 || d == 32)
        return {};
    // 24-bit packed RGB goes to 32 bits; any other depth goes to 8-bit grey.
    if (d == 24)
        return PixHandle::adopt(pixConvertTo32(p));
    return PixHandle::adopt(pixConvertTo8(p, 0));
}

bool isGreyTable(const QList<QRgb>& table)
{
    return std::all_of(
        table.begin(), table.end(), [](QRgb c) { return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c); });
}

// Brings an image that is already near the target to exactly its size, by
// area mapping without sharpening; where rounding leaves it a pixel off, by
// plain scaling to the size. A result of the same size is the image itself.
PixHandle toTargetSize(PixHandle near, Pix* from, const QSize& target)
{
    if (pixGetWidth(from) == target.width() && pixGetHeight(from) == target.height())
        return near ? std::move(near) : PixHandle::adopt(pixClone(from));
    PixHandle scaled
        = PixHandle::adopt(pixScaleGeneral(from, float(target.width()) / float(pixGetWidth(from)),
            float(target.height()) / float(pixGetHeight(from)), 0.0f, 0));
    // pixScaleGeneral rounds its size from the factors and can miss by a pixel; pixScaleToSize
    // then redoes the scaling from from, not from scaled.
    if (scaled && (scaled.width() != target.width() || scaled.height() != target.height()))
        scaled = PixHandle::adopt(pixScaleToSize(from, target.width(), target.height()));
    return scaled;
}

// A 1-bit page shown smaller than itself: area-averaged grey keeps 1-pixel
// strokes visible at small sizes. Below half size the page is reduced by the
// largest whole factor that keeps it at least as large as the target
// (table-driven, no resampling of the full page), then brought to the target
// size without sharpening.
PixHandle monoReducedToGrey(Pix* p, float scale, const QSize& target)
{
    struct Reduction {
        int factor;
        Pix* (*reduce)(Pix*);
    };
    static constexpr Reduction kReductions[] = { { 16, pixScaleToGray16 }, { 8, pixScaleToGray8 },
        { 6, pixScaleToGray6 }, { 4, pixScaleToGray4 }, { 3, pixScaleToGray3 }, { 2, pixScaleToGray2 } };
    PixHandle grey;
    // Picks the first, largest factor whose reduced size is not below the target. At scale 0.3, 4
    // * 0.3 = 1.2 fails and 3 * 0.3 = 0.9 passes, so the page is reduced to a third. Above 0.5 no
    // factor passes, and pixScaleToGray scales by the factor directly.
    const auto whole = std::find_if(std::begin(kReductions), std::end(kReductions),
        [scale](const Reduction& r) { return scale * float(r.factor) <= 1.0f; });
    if (whole != std::end(kReductions))
        grey = PixHandle::adopt(whole->reduce(p));
    else
        grey = PixHandle::adopt(pixScaleToGray(p, scale));
    if (!grey)
        return {};
    // g is taken before the move, since grey is empty afterwards.
    Pix* g = grey.get();
    return toTargetSize(std::move(grey), g, target);
}

// A grey or colour page shown smaller than itself: halved by 2 x 2 averages
// while at least twice the target, then brought to the target size by area
// mapping, without sharpening.
PixHandle averagedDown(Pix* p, const QSize& target)
{
    PixHandle reduced;
    Pix* cur = p;
    // Halving goes on only while both ratios are at most 0.5, so no side drops below its target.
    // For example, a 4000-pixel-wide page with a 900-pixel target halves at 0.225 to 2000, halves
    // at 0.45 to 1000, stops at 0.9, and area mapping then gives 900.
    while (std::max(float(target.width()) / float(pixGetWidth(cur)),
               float(target.height()) / float(pixGetHeight(cur)))
        <= 0.5f) {
        PixHandle half = PixHandle::adopt(pixScaleAreaMap2(cur));
        if (!half)
            return {};
        reduced = std::move(half);
        cur = reduced.get();
    }
    // With no halving, reduced is null and cur is p, so toTargetSize clones or scales p itself.
    return toTargetSize(std::move(reduced), cur, target);
}

} // namespace

QImage toQImage(const PixHandle& pix)
{
    if (!pix)
        return {};
    PixHandle converted = displayable(pix);
    Pix* p = converted ? converted.get() : pix.get();
    if (!p)
        return {};
    QImage img = fromPlainPix(p);
    // The resolution comes from pix itself, not from any converted copy.
    if (!img.isNull())
        copyResolution(pix, img);
    return img;
}

PixHandle fromQImage(const QImage& image)
{
    if (image.isNull())
        return {};
    const int w = image.width();
    const int h = image.height();
    PixHandle out;
    const QImage::Format f = image.format();
    const bool mono = f == QImage::Format_Mono || f == QImage::Format_MonoLSB;
    const bool indexedGrey = f == QImage::Format_Indexed8 && isGreyTable(image.colorTable());
    if (mono) {
        QImage m = image.convertToFormat(QImage::Format_Mono);
        const QList<QRgb> table = m.colorTable();
        // Which index is black: the darker of the two entries.
        const bool zeroIsBlack = table.size() >= 2 && qGray(table[0]) < qGray(table[1]);
        out = PixHandle::adopt(pixCreate(w, h, 1));
        if (!out)
            return {};
        l_uint32* data = pixGetData(out.get());
        const int wpl = pixGetWpl(out.get());
        const int bytes = (w + 7) / 8;
        for (int y = 0; y < h; ++y) {
            l_uint32* line = data + y * wpl;
            const uchar* in = m.constScanLine(y);
            // The whole line, padding included, starts at 0 before the bytes are OR-ed in.
            std::fill(line, line + wpl, 0u);
            for (int i = 0; i < bytes; ++i) {
                // Leptonica needs 1 = black, so a table whose index 0 is black has its bytes
                // inverted.
                const l_uint32 b = zeroIsBlack ? static_cast<uchar>(~in[i]) : in[i];
                line[i >> 2] |= b << (24 - 8 * (i & 3));
            }
        }
        // Bits past the width stay clear: Leptonica expects padding at 0.
        if (w % 32) {
            // For example, at width 100, 100 % 32 = 4, so the mask keeps the top 4 bits of the
            // last word (pixels 96 to 99) and clears the rest, which inverted or stray bits in the
            // last byte could have set.
            const l_uint32 mask = ~0u << (32 - w % 32);
            for (int y = 0; y < h; ++y)
                data[y * wpl + wpl - 1] &= mask;
        }
    } else if (f == QImage::Format_Grayscale8 || indexedGrey) {
        QImage g = image.convertToFormat(QImage::Format_Grayscale8);
        out = PixHandle::adopt(pixCreate(w, h, 8));
        if (!out)
            return {};
        l_uint32* data = pixGetData(out.get());
        const int wpl = pixGetWpl(out.get());
        for (int y = 0; y < h; ++y) {
            l_uint32* line = data + y * wpl;
            const uchar* in = g.constScanLine(y);
            for (int x = 0; x < w; ++x)
                SET_DATA_BYTE(line, x, in[x]);
        }
    } else {
        QImage c = image.convertToFormat(QImage::Format_RGB32);
        out = PixHandle::adopt(pixCreate(w, h, 32));
        if (!out)
            return {};
        l_uint32* data = pixGetData(out.get());
        const int wpl = pixGetWpl(out.get());
        for (int y = 0; y < h; ++y) {
            l_uint32* line = data + y * wpl;
            const auto* in = reinterpret_cast<const QRgb*>(c.constScanLine(y));
            for (int x = 0; x < w; ++x)
                line[x] = (in[x] & 0x00ffffffu) << 8;
        }
    }
    // Dots per metre are converted back to dpi and rounded; the result is 0 when the image gives
    // none.
    const int xdpi = image.dotsPerMeterX() > 0
        ? static_cast<int>(std::lround(image.dotsPerMeterX() / kInchPerMetre))
        : 0;
    const int ydpi = image.dotsPerMeterY() > 0
        ? static_cast<int>(std::lround(image.dotsPerMeterY() / kInchPerMetre))
        : 0;
    out.setResolution(xdpi, ydpi);
    return out;
}

QImage toDisplayImage(const PixHandle& pix, const QRect& source, const QSize& target)
{
    if (!pix || target.isEmpty())
        return {};
    const QRect page(0, 0, pix.width(), pix.height());
    const QRect src = source.isEmpty() ? page : source.intersected(page);
    if (src.isEmpty())
        return {};
    PixHandle plain = displayable(pix);
    Pix* p = plain ? plain.get() : pix.get();
    PixHandle part;
    // Only a true part of the page is clipped; the whole page is used as it stands.
    if (src != page) {
        const BoxOwner box(boxCreate(src.x(), src.y(), src.width(), src.height()));
        part = PixHandle::adopt(pixClipRectangle(p, box.get(), nullptr));
        if (!part)
            return {};
        p = part.get();
    }
    const float sx = static_cast<float>(target.width()) / static_cast<float>(src.width());
    const float sy = static_cast<float>(target.height()) / static_cast<float>(src.height());
    PixHandle scaled;
    // A 1-bit page becomes grey only when both axes shrink, and an exact 1:1 is a clone. An 8- or
    // 32-bit page shrunk on both axes is averaged down. Anything else, growing or mixed, is scaled
    // straight to the target size.
    if (pixGetDepth(p) == 1 && sx < 1.0f && sy < 1.0f)
        scaled = monoReducedToGrey(p, std::max(sx, sy), target);
    else if (sx == 1.0f && sy == 1.0f)
        scaled = PixHandle::adopt(pixClone(p));
    else if ((pixGetDepth(p) == 8 || pixGetDepth(p) == 32) && !pixGetColormap(p) && sx < 1.0f && sy < 1.0f)
        scaled = averagedDown(p, target);
    else
        scaled = PixHandle::adopt(pixScaleToSize(p, target.width(), target.height()));
    if (!scaled)
        return {};
    // The scaled image carries the page's own dpi, not one adjusted for the scale.
    scaled.setResolution(pix.xResolution(), pix.yResolution());
    return toQImage(scaled);
}

QImage toDisplayImage(const PixHandle& pix, const QSize& bounds)
{
    if (!pix || bounds.isEmpty())
        return {};
    const QSize size = QSize(pix.width(), pix.height()).scaled(bounds, Qt::KeepAspectRatio);
    // expandedTo keeps at least one pixel per side: a 10000 x 10 page in 100 x 100 bounds can
    // scale to 100 x 0, which becomes 100 x 1.
    return toDisplayImage(pix, QRect(), size.expandedTo(QSize(1, 1)));
}

} // namespace imaging
