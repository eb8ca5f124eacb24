/*
 * Runs an image operation on a rectangle of a page and lays one image into a rectangle of another.
 * Both work on a copy: the area is cut out or the merged image is normalised, brought to a common
 * depth, then written back with a raster operation. Any failed step raises an error carrying the
 * operation's name.
 */
#include "imaging/AreaOperations.h"

#include "imaging/Corrections.h"
#include "imaging/Geometry.h"
#include "imaging/ImagingError.h"
#include "imaging/LeptonicaOwners.h"
#include "imaging/Normalise.h"

#include <algorithm>

namespace imaging::corrections {

namespace {

// ImageControl's bits per pixel of a depth: colour reports 24.
int bitsOf(int depth)
{
    // For example, depth 8 stays 8 and depth 32 becomes 24.
    return depth == 32 ? 24 : depth;
}

} // namespace

PixHandle applyInArea(const PixHandle& page, const std::optional<Area>& area,
    const std::function<PixHandle(const PixHandle&)>& worker, const char* op)
{
    if (!page)
        raiseError(ImageError::NoImage, op, QStringLiteral("没有图像"));
    // Without an area the worker's result is returned as it is, with only the page's resolution
    // put back.
    if (!area) {
        PixHandle out = worker(page);
        out.setResolution(page.xResolution(), page.yResolution());
        return out;
    }
    // The area is cut to the page: left -10 and width 50 on a page 30 wide give l = 0 and r = 30.
    const int l = std::max(0, area->left);
    const int t = std::max(0, area->top);
    const int r = std::min(page.width(), area->left + area->width);
    const int b = std::min(page.height(), area->top + area->height);
    if (r <= l || b <= t)
        raiseError(ImageError::BadArgument, op, QStringLiteral("处理区域不在图像内"));
    PixHandle part = clip(page, l, t, r - l, b - t, op, "无法取出处理区域");
    PixHandle done = worker(part);
    // A worker that deepens its part, such as a 1-bit page's part coming back as colour, deepens
    // the whole page. Otherwise the page is copied, so the caller's page stays unchanged.
    PixHandle out = done.depth() > page.depth() ? toDepth(page, bitsOf(done.depth()), 0, 0) : page.copy();
    // A shallower result is raised to the page's depth, so the write-back copies like to like.
    if (done.depth() < out.depth())
        done = toDepth(done, bitsOf(out.depth()), 1, 0);
    if (!out || !done || pixRasterop(out.get(), l, t, r - l, b - t, PIX_SRC, done.get(), 0, 0) != 0)
        raiseError(ImageError::OperationFailed, op, QStringLiteral("无法写回处理区域"));
    out.setResolution(page.xResolution(), page.yResolution());
    return out;
}

PixHandle merge(const PixHandle& page, PixHandle pix, const Area& area, const MergeSettings& settings)
{
    constexpr const char* op = "Merge";
    auto failed = [] { raiseError(ImageError::OperationFailed, op, QStringLiteral("合并失败")); };
    const int l = area.left, t = area.top, w = area.width, h = area.height;
    if (w <= 0 || h <= 0)
        raiseError(ImageError::BadArgument, op, QStringLiteral("合并区域无效"));
    pix = normalise(std::move(pix));
    if (!pix)
        raiseError(ImageError::OperationFailed, op, QStringLiteral("无法读取要合并的图像"));
    // Only method 3 stretches the image to the area; other methods keep its size.
    if (settings.method == 3 && (pix.width() != w || pix.height() != h)) {
        PixHandle s = PixHandle::adopt(pixScaleToSize(pix.get(), w, h));
        if (!s)
            raiseError(ImageError::OperationFailed, op, QStringLiteral("缩放失败"));
        pix = std::move(s);
    }
    if (pix.depth() != page.depth())
        pix = toDepth(pix, bitsOf(page.depth()), 1, 0);
    // The copied block is the smaller of area and image: area 100x80 with image 60x120 gives
    // 60x80.
    const int cw = std::min(w, pix.width());
    const int ch = std::min(h, pix.height());
    PixHandle out = page.copy();
    if (!out)
        failed();
    // Opacity 0 and 100 both count as opaque here.
    const bool partial = settings.opacity > 0 && settings.opacity < 100;
    if (!settings.whiteTransparent && !partial) {
        if (pixRasterop(out.get(), l, t, cw, ch, PIX_SRC, pix.get(), 0, 0) != 0)
            failed();
        return out;
    }
    // ORing the source in keeps the page's black and adds the image's black.
    if (out.depth() == 1) {
        // Bitonal: only black can be laid over (white is the paper).
        if (pixRasterop(out.get(), l, t, cw, ch, PIX_SRC | PIX_DST, pix.get(), 0, 0) != 0)
            failed();
        return out;
    }
    // For example, opacity 40 blends at 0.4.
    const float fract = partial ? float(settings.opacity) / 100.0f : 1.0f;
    PixHandle blended = PixHandle::adopt(pixBlend(out.get(), pix.get(), l, t, fract));
    if (!blended)
        failed();
    // Pixels of 250 and above on the merged image's grey copy count as white. The page-sized mask
    // holds them at the area's place, and pixCombineMasked copies the original page's pixels back
    // into the blend there.
    if (settings.whiteTransparent) {
        // Where the merged image is white the page stays.
        PixHandle grey = toDepth(pix, 8, 1, 0);
        PixHandle white = PixHandle::adopt(pixThresholdToBinary(grey.get(), 250));
        PixHandle mask
            = white ? PixHandle::adopt(pixInvert(nullptr, white.get())) : PixHandle(); // 1 where white
        PixHandle full = PixHandle::adopt(pixCreate(out.width(), out.height(), 1));
        if (!mask || !full || pixRasterop(full.get(), l, t, cw, ch, PIX_SRC, mask.get(), 0, 0) != 0
            || pixCombineMasked(blended.get(), out.get(), full.get()) != 0)
            failed();
    }
    return blended;
}

} // namespace imaging::corrections
