/*
 * Wraps Leptonica's PIX calls behind PixHandle: a unique_ptr whose deleter calls pixDestroy,
 * factories that check size and depth before allocating, and accessors that answer 0, or do
 * nothing, for a null handle or for coordinates outside the image.
 */
#include "imaging/PixHandle.h"

#include <leptonica/allheaders.h>

#include <cstddef>

namespace imaging {

void PixHandle::Deleter::operator()(Pix* p) const
{
    // pixDestroy takes the pointer's address and nulls only this local copy.
    pixDestroy(&p);
}

PixHandle PixHandle::adopt(Pix* p)
{
    PixHandle h;
    h.m_pix.reset(p);
    return h;
}

PixHandle PixHandle::create(int width, int height, int depth)
{
    // Only depths 1, 8 and 32 are accepted; any other depth gives a null handle, as does a failed
    // allocation.
    if (width <= 0 || height <= 0 || (depth != 1 && depth != 8 && depth != 32))
        return {};
    PixHandle h = adopt(pixCreate(width, height, depth));
    if (!h)
        return {};
    // White: 0 for 1-bit (1 is black), all ones for grey and colour.
    if (depth == 1)
        pixClearAll(h.get());
    else
        pixSetAll(h.get());
    return h;
}

PixHandle PixHandle::createUnfilled(int width, int height, int depth)
{
    if (width <= 0 || height <= 0 || (depth != 1 && depth != 8 && depth != 32))
        return {};
    PixHandle h = adopt(pixCreateNoInit(width, height, depth));
    if (!h)
        return {};
    // The padding at the end of each line is defined (zero), so operations
    // that read whole words see the same bits as with create().
    l_uint32* data = pixGetData(h.get());
    const l_int32 wpl = pixGetWpl(h.get());
    // Only the last word of each line is cleared. For example, width 100 at depth 1 gives 4 words
    // per line, and the last word holds pixels 96 to 99 plus 28 padding bits. setRow() then writes
    // the pixels and leaves the padding at 0.
    for (int y = 0; y < height; ++y)
        data[static_cast<std::size_t>(y) * wpl + wpl - 1] = 0;
    return h;
}

PixHandle PixHandle::copy() const
{
    if (!m_pix)
        return {};
    return adopt(pixCopy(nullptr, m_pix.get()));
}

int PixHandle::width() const
{
    return m_pix ? pixGetWidth(m_pix.get()) : 0;
}

int PixHandle::height() const
{
    return m_pix ? pixGetHeight(m_pix.get()) : 0;
}

int PixHandle::depth() const
{
    return m_pix ? pixGetDepth(m_pix.get()) : 0;
}

int PixHandle::xResolution() const
{
    return m_pix ? pixGetXRes(m_pix.get()) : 0;
}

int PixHandle::yResolution() const
{
    return m_pix ? pixGetYRes(m_pix.get()) : 0;
}

void PixHandle::setResolution(int xdpi, int ydpi)
{
    if (m_pix)
        pixSetResolution(m_pix.get(), xdpi, ydpi);
}

void PixHandle::setRow(int y, const std::uint8_t* bytes)
{
    if (!m_pix || y < 0 || y >= height())
        return;
    const int w = width();
    const int d = depth();
    l_uint32* line = pixGetData(m_pix.get()) + y * pixGetWpl(m_pix.get());
    // Each bit is set or cleared on its own, so the padding bits past the width keep their value.
    if (d == 1) {
        for (int x = 0; x < w; ++x) {
            if (bytes[x >> 3] & (0x80 >> (x & 7)))
                SET_DATA_BIT(line, x);
            else
                CLEAR_DATA_BIT(line, x);
        }
    } else if (d == 8) {
        for (int x = 0; x < w; ++x)
            SET_DATA_BYTE(line, x, bytes[x]);
    } else if (d == 32) {
        for (int x = 0; x < w; ++x) {
            l_uint32 v;
            // composeRGBPixel builds Leptonica's packed RGB word from the three bytes.
            composeRGBPixel(bytes[3 * x], bytes[3 * x + 1], bytes[3 * x + 2], &v);
            line[x] = v;
        }
    }
}

std::uint32_t PixHandle::pixel(int x, int y) const
{
    if (!m_pix || x < 0 || y < 0 || x >= width() || y >= height())
        return 0;
    l_uint32 v = 0;
    pixGetPixel(m_pix.get(), x, y, &v);
    // A colour word is repacked as 0xRRGGBB, dropping Leptonica's low byte; other depths return
    // the raw sample.
    if (depth() == 32) {
        l_int32 r, g, b;
        extractRGBValues(v, &r, &g, &b);
        return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8)
            | static_cast<std::uint32_t>(b);
    }
    return v;
}

} // namespace imaging
