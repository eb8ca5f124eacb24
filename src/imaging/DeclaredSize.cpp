#include "imaging/DeclaredSize.h"

#include <leptonica/allheaders.h>

#include <algorithm>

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

// BMP: the info header's width and height (a negative height is a top-down
// picture) and bits per pixel.
std::optional<DeclaredSize> bmpSize(const QByteArray& d)
{
    if (d.size() < 30)
        return std::nullopt;
    DeclaredSize s;
    if (le32(d, 14) == 12) { // the old OS/2 header: 16-bit fields
        s.width = le16(d, 18);
        s.height = le16(d, 20);
        s.bitsPerPixel = int(le16(d, 24));
    } else {
        s.width = le32(d, 18);
        s.height = std::abs(le32(d, 22));
        s.bitsPerPixel = int(le16(d, 28));
    }
    s.colourMap = s.bitsPerPixel <= 8;
    return s;
}

// GIF: the logical screen and every image in the file, each of which its
// decoder allocates; the largest of each side counts.
std::optional<DeclaredSize> gifSize(const QByteArray& d)
{
    if (d.size() < 13)
        return std::nullopt;
    DeclaredSize s { le16(d, 6), le16(d, 8), 8, true };
    auto skipTable = [&](qsizetype& at, uchar packed) {
        if (packed & 0x80)
            at += 3 * (qsizetype(1) << ((packed & 0x07) + 1));
    };
    auto skipBlocks = [&](qsizetype& at) {
        while (at < d.size() && uchar(d[at]) != 0)
            at += uchar(d[at]) + 1;
        ++at;
    };
    qsizetype at = 13;
    skipTable(at, uchar(d[10]));
    while (at < d.size()) {
        const uchar kind = uchar(d[at]);
        if (kind == 0x21) { // an extension: its label, then its blocks
            at += 2;
            skipBlocks(at);
        } else if (kind == 0x2C && at + 10 <= d.size()) { // an image
            s.width = std::max<qint64>(s.width, le16(d, at + 1) + le16(d, at + 5));
            s.height = std::max<qint64>(s.height, le16(d, at + 3) + le16(d, at + 7));
            const uchar packed = uchar(d[at + 9]);
            at += 10;
            skipTable(at, packed);
            ++at; // the LZW code size
            skipBlocks(at);
        } else {
            break; // the trailer, or data no decoder reads on from
        }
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
