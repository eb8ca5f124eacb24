/*
 * Carries out the geometry operations declared alongside the corrections. Each one checks its
 * arguments, builds a new Leptonica image from the source and raises an ImagingError tagged with
 * the operation name when a step fails. crop clamps its rectangle to the page and passes the
 * result to clip, which wraps the rectangle in a Leptonica box. resize scales the page and then
 * converts it back to the source depth. blankCanvas fills a fresh image with a colour reduced to
 * the chosen depth.
 */
#include "imaging/Geometry.h"

#include "imaging/Corrections.h"
#include "imaging/ImagingError.h"
#include "imaging/LeptonicaOwners.h"

#include <algorithm>

namespace imaging::corrections {

PixHandle clip(const PixHandle& src, int x, int y, int w, int h, const char* op, const char* failText)
{
    // BoxOwner releases the box however the function leaves. A failed boxCreate leaves part empty,
    // so it reaches the same error as a failed clip.
    BoxOwner box(boxCreate(x, y, w, h));
    PixHandle part = box ? PixHandle::adopt(pixClipRectangle(src.get(), box.get(), nullptr)) : PixHandle();
    if (!part)
        raiseError(ImageError::OperationFailed, op, QString::fromUtf8(failText));
    return part;
}

PixHandle crop(const PixHandle& src, int left, int top, int w, int h)
{
    constexpr const char* op = "Crop";
    if (!src)
        raiseError(ImageError::NoImage, op, QStringLiteral("没有图像"));
    // Clamping example: left -10 and w 50 on a 100-wide page give l 0 and r 40, a crop 40 pixels
    // wide.
    const int l = std::max(0, left);
    const int t = std::max(0, top);
    const int r = std::min(src.width(), left + w);
    const int b = std::min(src.height(), top + h);
    // r <= l catches a rectangle lying wholly off the page. For example, left 120 on a 100-wide
    // page gives r 100, which is not past l 120.
    if (w <= 0 || h <= 0 || r <= l || b <= t)
        raiseError(ImageError::BadArgument, op,
            QStringLiteral("裁剪区域无效 (%1, %2, %3, %4)").arg(left).arg(top).arg(w).arg(h));
    return clip(src, l, t, r - l, b - t, op, "裁剪失败");
}

PixHandle resize(const PixHandle& src, int w, int h)
{
    constexpr const char* op = "Resize";
    if (!src)
        raiseError(ImageError::NoImage, op, QStringLiteral("没有图像"));
    if (w <= 0 || h <= 0)
        raiseError(ImageError::BadArgument, op, QStringLiteral("尺寸无效"));
    PixHandle out = PixHandle::adopt(pixScaleToSize(src.get(), w, h));
    if (!out)
        raiseError(ImageError::OperationFailed, op, QStringLiteral("缩放失败"));
    if (out.depth() != src.depth())
        out = toDepth(out, src.depth() == 32 ? 24 : src.depth(), 1, 0);
    out.setResolution(src.xResolution(), src.yResolution());
    return out;
}

PixHandle blankCanvas(int w, int h, int bpp, quint32 colour)
{
    constexpr const char* op = "CreateBlankImage";
    if (w <= 0 || h <= 0)
        raiseError(ImageError::BadArgument, op, QStringLiteral("尺寸无效"));
    const int depth = bpp <= 1 ? 1 : (bpp <= 8 ? 8 : 32);
    PixHandle pix = PixHandle::adopt(pixCreate(w, h, depth));
    if (!pix)
        raiseError(ImageError::OperationFailed, op, QStringLiteral("内存不足"));
    // A system colour (top bit set) is the window background or a face: all
    // of them are white or near it on a page, so they give white.
    int r = 255, g = 255, b = 255;
    // Low byte red, then green, then blue, following the 0x00BBGGRR layout.
    if (!(colour & 0x80000000u)) {
        r = int(colour & 0xff);
        g = int((colour >> 8) & 0xff);
        b = int((colour >> 16) & 0xff);
    }
    // Weighted grey. Pure red (255, 0, 0) gives 76, which is below 128, so a 1-bit canvas of that
    // colour is black.
    const int grey = (r * 299 + g * 587 + b * 114) / 1000;
    l_ok status = 0;
    if (depth == 1) {
        // In a 1-bit Leptonica image a set bit is black, so pixSetAll blackens the page and
        // pixClearAll whitens it.
        status = grey < 128 ? pixSetAll(pix.get()) : pixClearAll(pix.get());
    } else if (depth == 8) {
        status = pixSetAllArbitrary(pix.get(), l_uint32(grey));
    } else {
        l_uint32 v = 0;
        composeRGBPixel(r, g, b, &v);
        status = pixSetAllArbitrary(pix.get(), v);
    }
    if (status != 0)
        raiseError(ImageError::OperationFailed, op, QStringLiteral("图像处理失败"));
    return pix;
}

} // namespace imaging::corrections
