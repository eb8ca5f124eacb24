#include "imaging/GifBlocks.h"

namespace imaging::gifblocks {

namespace {

qint64 le16(const QByteArray& d, qsizetype at)
{
    return qint64(uchar(d[at])) | qint64(uchar(d[at + 1])) << 8;
}

// A colour table follows a descriptor whose packed byte says so.
void skipTable(qsizetype& at, uchar packed)
{
    if (packed & 0x80)
        at += 3 * (qsizetype(1) << ((packed & 0x07) + 1));
}

// Data sub-blocks, each its length and its bytes, to the empty one.
void skipBlocks(const QByteArray& d, qsizetype& at)
{
    while (at < d.size() && uchar(d[at]) != 0)
        at += uchar(d[at]) + 1;
    ++at;
}

} // namespace

std::optional<Layout> layoutOf(const QByteArray& d)
{
    if (d.size() < 13)
        return std::nullopt;
    Layout out;
    out.screenWidth = le16(d, 6);
    out.screenHeight = le16(d, 8);
    qsizetype at = 13;
    skipTable(at, uchar(d[10]));
    while (at < d.size()) {
        const uchar kind = uchar(d[at]);
        if (kind == 0x21) { // an extension: its label, then its blocks
            at += 2;
            skipBlocks(d, at);
        } else if (kind == 0x2C && at + 10 <= d.size()) { // an image
            Image image { le16(d, at + 1), le16(d, at + 3), le16(d, at + 5), le16(d, at + 7), 0 };
            const uchar packed = uchar(d[at + 9]);
            at += 10;
            skipTable(at, packed);
            ++at; // the LZW code size
            skipBlocks(d, at);
            image.end = at;
            out.images.push_back(image);
        } else {
            break; // the trailer, or data no decoder reads on from
        }
    }
    return out;
}

QByteArray firstImageOnly(const QByteArray& gif)
{
    const std::optional<Layout> layout = layoutOf(gif);
    if (!layout || layout->images.empty() || layout->images.front().end > gif.size())
        return gif;
    return gif.first(layout->images.front().end) + '\x3b';
}

} // namespace imaging::gifblocks
