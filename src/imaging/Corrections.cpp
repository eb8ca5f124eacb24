#include "imaging/Corrections.h"

#include "imaging/ImageControl.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cmath>

namespace imaging::corrections {

namespace {

[[noreturn]] void fail(const char* op, const char* why, ImageError code = ImageError::OperationFailed)
{
    throw ImagingError(code, QString::fromUtf8(op) + QStringLiteral(": ") + QString::fromUtf8(why));
}

PixHandle check(Pix* p, const char* op)
{
    if (!p)
        fail(op, "图像处理失败");
    return PixHandle::adopt(p);
}

void require(const PixHandle& src, const char* op)
{
    if (!src)
        fail(op, "没有图像", ImageError::NoImage);
}

PixHandle keepRes(PixHandle out, const PixHandle& src)
{
    out.setResolution(src.xResolution(), src.yResolution());
    return out;
}

} // namespace

PixHandle toGreyOrColour(const PixHandle& src)
{
    require(src, "ToGrey");
    if (src.depth() == 1)
        return keepRes(check(pixConvert1To8(nullptr, src.get(), 255, 0), "ToGrey"), src);
    return src.copy();
}

PixHandle backToBitonalIfPure(const PixHandle& grey)
{
    if (!grey || grey.depth() != 8)
        return grey.copy();
    NUMA* hist = pixGetGrayHistogram(grey.get(), 1);
    if (!hist)
        return grey.copy();
    bool pure = true;
    for (int v = 1; v < 255 && pure; ++v) {
        l_float32 n = 0;
        numaGetFValue(hist, v, &n);
        pure = n == 0;
    }
    numaDestroy(&hist);
    if (!pure)
        return grey.copy();
    return keepRes(check(pixThresholdToBinary(grey.get(), 128), "ToBW"), grey);
}

PixHandle rotate(const PixHandle& src, double degreesCcw)
{
    require(src, "Rotate");
    double a = std::fmod(degreesCcw, 360.0);
    if (a < 0)
        a += 360.0;
    if (std::fabs(a) < 1e-9 || std::fabs(a - 360.0) < 1e-9)
        return src.copy();
    for (int q = 1; q <= 3; ++q) {
        if (std::fabs(a - 90.0 * q) < 1e-9) {
            // Leptonica's quarter turns go clockwise: q ccw = 4 - q cw.
            return keepRes(check(pixRotateOrth(src.get(), 4 - q), "Rotate"), src);
        }
    }
    // Leptonica turns clockwise for a positive angle, in radians.
    const float radians = float(-degreesCcw * M_PI / 180.0);
    Pix* p = src.get();
    Pix* out = nullptr;
    if (pixGetDepth(p) == 1) {
        // Shear rotation keeps 1-bit strokes sharp and is the fastest method.
        out = pixRotate(p, radians, L_ROTATE_SHEAR, L_BRING_IN_WHITE, 0, 0);
    } else if (pixGetDepth(p) == 32) {
        out = pixRotateAMColorFast(p, radians, 0xffffff00);
    } else {
        out = pixRotateAMGray(p, radians, 255);
    }
    return keepRes(check(out, "Rotate"), src);
}

PixHandle despeckle1Bit(const PixHandle& src, int maxWidth, int maxHeight)
{
    require(src, "Despeckle");
    if (src.depth() != 1)
        return despeckleDeep(src);
    // Keep every black blob that is wider than maxWidth or higher than
    // maxHeight: only specks within both limits go.
    l_int32 changed = 0;
    return keepRes(check(pixSelectBySize(src.get(), std::max(0, maxWidth), std::max(0, maxHeight), 8,
                             L_SELECT_IF_EITHER, L_SELECT_IF_GT, &changed),
                       "Despeckle"),
        src);
}

PixHandle despeckleDeep(const PixHandle& src)
{
    require(src, "Despeckle");
    if (src.depth() == 1)
        return despeckle1Bit(src, 2, 2);
    Pix* out = src.depth() == 32 ? pixMedianFilter(src.get(), 1, 1) : pixMedianFilter(src.get(), 1, 1);
    return keepRes(check(out, "Despeckle"), src);
}

PixHandle toDepth(const PixHandle& src, int bits, int palette, int dither)
{
    require(src, "ColorDepth");
    Pix* p = src.get();
    const int d = pixGetDepth(p);
    if (bits == 1) {
        if (d == 1)
            return src.copy();
        PixHandle grey = d == 32 ? check(pixConvertRGBToLuminance(p), "ColorDepth") : src.copy();
        if (dither == 1)
            return keepRes(check(pixDitherToBinary(grey.get()), "ColorDepth"), src);
        int threshold = 128;
        if (palette == 0) {
            // The page's own level (Otsu) separates ink from paper on pages
            // scanned too dark or too light; a page with too little contrast
            // for that keeps the fixed mid level.
            l_int32 t = 128;
            PixHandle bin;
            Pix* pixd = nullptr;
            if (pixSplitDistributionFgBg(grey.get(), 0.1f, 1, &t, nullptr, nullptr, nullptr) == 0 && t > 20
                && t < 235)
                threshold = t;
            (void)pixd;
        }
        return keepRes(check(pixThresholdToBinary(grey.get(), threshold), "ColorDepth"), src);
    }
    if (bits <= 8) {
        if (d == 8)
            return src.copy();
        if (d == 1)
            return keepRes(check(pixConvert1To8(nullptr, p, 255, 0), "ColorDepth"), src);
        return keepRes(check(pixConvertRGBToLuminance(p), "ColorDepth"), src);
    }
    if (bits == 24 || bits == 32) {
        if (d == 32)
            return src.copy();
        return keepRes(check(pixConvertTo32(p), "ColorDepth"), src);
    }
    fail("ColorDepth", "不支持的颜色深度", ImageError::BadArgument);
}

// Brightness: a unit is 4 grey levels (a step of 2 moves the page by 8 of
// 255, about 3 %, which shows), added to every level and channel and cut at
// black and white. A 1-bit page is worked on as grey and goes back to 1 bit
// when the result still holds only black and white.
PixHandle brightness(const PixHandle& src, int amount)
{
    require(src, "Brightness");
    PixHandle work = toGreyOrColour(src);
    const int shift = std::clamp(amount * 4, -255, 255);
    if (shift == 0)
        return src.copy();
    NUMA* map = numaCreate(256);
    for (int v = 0; v < 256; ++v)
        numaAddNumber(map, float(std::clamp(v + shift, 0, 255)));
    const l_ok bad = pixTRCMap(work.get(), nullptr, map);
    numaDestroy(&map);
    if (bad)
        fail("Brightness", "图像处理失败");
    if (src.depth() == 1)
        return backToBitonalIfPure(work);
    return work;
}

// Contrast: levels are spread from mid-grey by 2^(amount / 25): a step of 2
// stretches them by about 6 %, 100 by a factor 16 (almost black and white),
// -100 squeezes them to near mid-grey.
PixHandle contrast(const PixHandle& src, int amount)
{
    require(src, "Contrast");
    if (amount == 0)
        return src.copy();
    PixHandle work = toGreyOrColour(src);
    const double factor = std::pow(2.0, std::clamp(amount, -100, 100) / 25.0);
    NUMA* map = numaCreate(256);
    for (int v = 0; v < 256; ++v)
        numaAddNumber(map, float(std::clamp(int(std::lround(127.5 + (v - 127.5) * factor)), 0, 255)));
    const l_ok bad = pixTRCMap(work.get(), nullptr, map);
    numaDestroy(&map);
    if (bad)
        fail("Contrast", "图像处理失败");
    if (src.depth() == 1)
        return backToBitonalIfPure(work);
    return work;
}

// Sharpen text: deeper pages get an unsharp mask (half-width 1 + strength / 4,
// amount strength / 10: strength 4 gives a 5 x 5 mask at 0.4). 1-bit pages get
// a closing by 2 x 2, which fills pinholes and notches so strokes come out solid.
PixHandle sharpen(const PixHandle& src, int strength)
{
    require(src, "SharpenText");
    const int s = std::clamp(strength, 1, 20);
    if (src.depth() == 1)
        return keepRes(check(pixCloseSafeBrick(nullptr, src.get(), 2, 2), "SharpenText"), src);
    return keepRes(check(pixUnsharpMasking(src.get(), 1 + s / 4, float(s) / 10.0f), "SharpenText"), src);
}

// Soften text: deeper pages are blurred by a box of half-width max(1, strength
// / 4) (3 x 3 for the callers' 4). 1-bit pages are smoothed by the same blur
// thresholded at mid-grey, which rounds jagged edges and drops 1-pixel bumps.
PixHandle soften(const PixHandle& src, int strength)
{
    require(src, "SoftenText");
    const int half = std::max(1, std::clamp(strength, 1, 20) / 4);
    if (src.depth() == 1) {
        PixHandle grey = check(pixConvert1To8(nullptr, src.get(), 255, 0), "SoftenText");
        PixHandle blurred = check(pixBlockconv(grey.get(), half, half), "SoftenText");
        return keepRes(check(pixThresholdToBinary(blurred.get(), 128), "SoftenText"), src);
    }
    return keepRes(check(pixBlockconv(src.get(), half, half), "SoftenText"), src);
}

// Background removal. The eighth value chooses the form: 1 for 1-bit pages
// clears black blobs no larger than the fifth value in both directions
// (scanner dust on the paper); 2 for deeper pages flattens an uneven paper
// tone to white and then turns every level lighter than the seventh value
// white. The other values are accepted and have no effect.
PixHandle removeBackground(const PixHandle& src, const int values[8])
{
    require(src, "RemoveBackground");
    const int speck = std::max(1, values[4]);
    const int whiteFrom = std::clamp(values[6], 1, 255);
    if (src.depth() == 1)
        return despeckle1Bit(src, speck, speck);
    PixHandle flat = src.depth() == 32
        ? check(pixBackgroundNormSimple(src.get(), nullptr, nullptr), "RemoveBackground")
        : check(pixBackgroundNormSimple(src.get(), nullptr, nullptr), "RemoveBackground");
    NUMA* map = numaCreate(256);
    for (int v = 0; v < 256; ++v)
        numaAddNumber(map, v > whiteFrom ? 255.0f : float(v));
    pixTRCMap(flat.get(), nullptr, map);
    numaDestroy(&map);
    return keepRes(std::move(flat), src);
}

// Mark red: the marks (black pixels of a 1-bit page, pixels darker than
// mid-grey of a deeper one) become the given colour; the result is colour.
PixHandle markRed(const PixHandle& src, int red, int green, int blue)
{
    require(src, "MarkRed");
    PixHandle marks = src.depth() == 1 ? src.copy() : toDepth(src, 1, 1, 0);
    PixHandle colour = check(pixConvertTo32(src.get()), "MarkRed");
    l_uint32 v;
    composeRGBPixel(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255), &v);
    if (pixSetMasked(colour.get(), marks.get(), v))
        fail("MarkRed", "图像处理失败");
    return keepRes(std::move(colour), src);
}

// Remove specks: black (or dark) blobs of at most maxArea pixels become white.
PixHandle removeSpecks(const PixHandle& src, int maxArea)
{
    require(src, "RemoveSpecks");
    PixHandle marks = src.depth() == 1 ? src.copy() : toDepth(src, 1, 1, 0);
    BOXA* boxes = nullptr;
    PIXA* blobs = nullptr;
    boxes = pixConnComp(marks.get(), &blobs, 8);
    if (!boxes)
        fail("RemoveSpecks", "图像处理失败");
    PixHandle specks = check(pixCreateTemplate(marks.get()), "RemoveSpecks");
    const int n = boxaGetCount(boxes);
    for (int i = 0; i < n; ++i) {
        PixHandle blob = PixHandle::adopt(pixaGetPix(blobs, i, L_CLONE));
        l_int32 area = 0;
        pixCountPixels(blob.get(), &area, nullptr);
        if (area > maxArea)
            continue;
        l_int32 x, y, w, h;
        boxaGetBoxGeometry(boxes, i, &x, &y, &w, &h);
        pixRasterop(specks.get(), x, y, w, h, PIX_SRC | PIX_DST, blob.get(), 0, 0);
    }
    boxaDestroy(&boxes);
    pixaDestroy(&blobs);
    PixHandle out = src.copy();
    if (out.depth() == 1)
        pixSubtract(out.get(), out.get(), specks.get());
    else
        pixSetMasked(out.get(), specks.get(), out.depth() == 32 ? 0xffffff00 : 255);
    return out;
}

double measureSkew(const PixHandle&, int, double, double* confidence)
{
    *confidence = 0;
    fail("Deskew", "尚未实现", ImageError::Unsupported);
}

PixHandle removeBorder(const PixHandle&, double, int)
{
    fail("BorderRemove", "尚未实现", ImageError::Unsupported);
}

bool isBlank(const PixHandle&, int, int, int, bool)
{
    fail("BlankPageDetect", "尚未实现", ImageError::Unsupported);
}

PixHandle binarise(const PixHandle& src)
{
    return toDepth(src, 1, 0, 0);
}

PixHandle removePunchHoles(const PixHandle&, int, int, int, int, int, int, int)
{
    fail("RemoveBlob", "尚未实现", ImageError::Unsupported);
}

PixHandle removeLines(const PixHandle&, int, int, int, int, double)
{
    fail("RemoveLine", "尚未实现", ImageError::Unsupported);
}

PixHandle textDarkness(const PixHandle&, int, int)
{
    fail("FontBlack", "尚未实现", ImageError::Unsupported);
}

} // namespace imaging::corrections
