#include "imaging/DeclaredSize.h"

#include "imaging/GifBlocks.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <limits>

namespace imaging {

namespace {

const l_uint8* bytesOf(const QByteArray& data)
{
    return reinterpret_cast<const l_uint8*>(data.constData());
}

quint32 le16(const QByteArray& d, qsizetype at)
{
    return quint32(uchar(d[at])) | quint32(uchar(d[at + 1])) << 8;
}

qint64 le32(const QByteArray& d, qsizetype at)
{
    return qint32(le16(d, at) | le16(d, at + 2) << 16);
}

// a × b of header fields, which may hold anything: at most the largest
// qint64, never an overflow; 0 when either is not positive.
qint64 times(qint64 a, qint64 b)
{
    if (a <= 0 || b <= 0)
        return 0;
    qint64 n = 0;
    return __builtin_mul_overflow(a, b, &n) ? std::numeric_limits<qint64>::max() : n;
}

// Bytes of a row of width pixels of the given bits each, packed.
qint64 packedRow(qint64 width, qint64 bits)
{
    const qint64 rowBits = times(width, bits);
    return rowBits / 8 + (rowBits % 8 != 0 ? 1 : 0);
}

// BMP: the info header's width and height (a negative height is a top-down
// picture) and bits per pixel. Uncompressed data (no compression, or bit
// fields) holds every row, at least packed; a run-length or embedded
// JPEG/PNG picture can be far smaller than its pixels.
std::optional<DeclaredSize> bmpSize(const QByteArray& d)
{
    if (d.size() < 30)
        return std::nullopt;
    DeclaredSize s;
    bool uncompressed = true;
    if (le32(d, 14) == 12) { // the old OS/2 header: 16-bit fields, no compression
        s.width = le16(d, 18);
        s.height = le16(d, 20);
        s.bitsPerPixel = int(le16(d, 24));
    } else {
        s.width = le32(d, 18);
        s.height = std::abs(le32(d, 22));
        s.bitsPerPixel = int(le16(d, 28));
        // Code 3 is bit fields in the Windows headers, and Huffman coding in
        // OS/2's later ones (of other sizes).
        const qint64 header = le32(d, 14);
        const bool windows = header == 40 || header == 52 || header == 56 || header == 108 || header == 124;
        const qint64 compression = d.size() >= 34 ? le32(d, 30) : -1;
        uncompressed = compression == 0 || (compression == 3 && windows);
    }
    s.colourMap = s.bitsPerPixel <= 8;
    if (uncompressed)
        s.leastBytes = times(s.height, packedRow(s.width, s.bitsPerPixel));
    return s;
}

// PNM: the binary forms (P4 to P7) hold every sample, P4 packed eight pixels
// to a byte, P5 and P6 one byte a sample (two from 16 bits), P7 at least its
// bits; the plain forms (P1 to P3) at least one character a sample.
qint64 pnmLeastBytes(qint64 w, qint64 h, int type, int bps, int spp)
{
    switch (type) {
    case 1:
        return times(h, w);
    case 2:
    case 3:
        return times(h, times(w, spp));
    case 4:
        return times(h, packedRow(w, 1));
    case 5:
    case 6:
        return times(h, times(w, times(spp, bps > 8 ? 2 : 1)));
    case 7:
        return times(h, packedRow(w, times(bps, spp)));
    default:
        return 0;
    }
}

// GIF: the logical screen and every image in the data, each of which its
// decoder allocates; the largest of each side counts.
std::optional<DeclaredSize> gifSize(const QByteArray& d)
{
    const std::optional<gifblocks::Layout> layout = gifblocks::layoutOf(d);
    if (!layout)
        return std::nullopt;
    DeclaredSize s { layout->screenWidth, layout->screenHeight, 8, true };
    for (const gifblocks::Image& image : layout->images) {
        s.width = std::max(s.width, image.left + image.width);
        s.height = std::max(s.height, image.top + image.height);
    }
    return s;
}

} // namespace

std::optional<DeclaredSize> declaredSize(const QByteArray& data, int format, int page)
{
    const size_t size = size_t(data.size());
    l_int32 w = 0, h = 0, bps = 0, spp = 0, cmap = 0, other = 0, other2 = 0;
    l_ok failed = 1;
    if (L_FORMAT_IS_TIFF(format)) {
        failed = readHeaderMemTiff(bytesOf(data), size, page - 1, &w, &h, &bps, &spp, &other, &cmap, &other2);
    } else {
        switch (format) {
        case IFF_JFIF_JPEG:
            failed = readHeaderMemJpeg(bytesOf(data), size, &w, &h, &spp, &other, &other2);
            bps = 8;
            break;
        case IFF_PNG:
            failed = readHeaderMemPng(bytesOf(data), size, &w, &h, &bps, &spp, &cmap);
            break;
        case IFF_PNM:
            failed = readHeaderMemPnm(bytesOf(data), size, &w, &h, &other, &other2, &bps, &spp);
            if (!failed)
                return DeclaredSize { w, h, bps * spp, false, pnmLeastBytes(w, h, other2, bps, spp) };
            break;
        case IFF_JP2:
            failed = readHeaderMemJp2k(bytesOf(data), size, &w, &h, &bps, &spp, &other);
            break;
        case IFF_WEBP:
            failed = readHeaderMemWebP(bytesOf(data), size, &w, &h, &spp);
            bps = 8;
            break;
        case IFF_BMP:
            return bmpSize(data);
        case IFF_GIF:
            return gifSize(data);
        default:
            // Serialised and raw forms hold every pixel they declare: the
            // file's own size bounds them.
            return DeclaredSize {};
        }
    }
    if (failed)
        return std::nullopt;
    return DeclaredSize { w, h, bps * spp, cmap != 0 };
}

qint64 decodedBytes(const DeclaredSize& size)
{
    // A page is held at 1 bit, 8 bits (grey) or 32 bits (colour, and a
    // colour map until it is known to be grey).
    const int bits = size.bitsPerPixel == 1 && !size.colourMap ? 1
        : size.bitsPerPixel <= 16 && !size.colourMap           ? 8
                                                               : 32;
    return (size.width * size.height * bits + 7) / 8;
}

bool withinPageBounds(const DeclaredSize& size)
{
    const qint64 shortSide = std::min(size.width, size.height);
    const qint64 longSide = std::max(size.width, size.height);
    return shortSide <= kMaxShortSide && longSide <= kMaxLongSide && decodedBytes(size) <= kMaxDecodedBytes;
}

} // namespace imaging
