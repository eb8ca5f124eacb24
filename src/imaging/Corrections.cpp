#include "imaging/Corrections.h"

#include "imaging/Geometry.h"
#include "imaging/ImagingError.h"
#include "imaging/LeptonicaOwners.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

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

// Every level of work (each channel of a colour page) becomes level(v).
void mapLevels(PixHandle& work, const std::function<int(int)>& level, const char* op)
{
    NumaOwner map = owned<NumaOwner>(numaCreate(256), op);
    for (int v = 0; v < 256; ++v)
        checkStatus(numaAddNumber(map.get(), float(level(v))), op);
    checkStatus(pixTRCMap(work.get(), nullptr, map.get()), op);
}

// A blob's pixel count, from its own image.
int inkOf(PIXA* blobs, int i, PixHandle* blob, const char* op)
{
    *blob = check(pixaGetPix(blobs, i, L_CLONE), op);
    l_int32 count = 0;
    checkStatus(pixCountPixels(blob->get(), &count, nullptr), op);
    return count;
}

// The 8-connected blobs of a 1-bit image: their boxes and their own images.
struct Blobs {
    BoxaOwner boxes;
    PixaOwner images;
};

Blobs blobsOf(const PixHandle& marks, const char* op)
{
    PIXA* found = nullptr;
    BoxaOwner boxes(pixConnComp(marks.get(), &found, 8));
    PixaOwner images(found);
    if (!boxes || !images)
        fail(op, "图像处理失败");
    return { std::move(boxes), std::move(images) };
}

} // namespace

PixHandle toGreyOrColour(const PixHandle& src)
{
    require(src, "ToGrey");
    if (src.depth() == 1)
        return keepRes(check(pixConvert1To8(nullptr, src.get(), 255, 0), "ToGrey"), src);
    return src.copy();
}

// A 1-bit page worked on as grey goes back to 1 bit by the black-and-white
// conversion's own threshold, so tone steps never change a page's depth.
PixHandle backToBitonal(const PixHandle& grey)
{
    return toDepth(grey, 1, 0, 0);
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
    const double small = std::fabs(std::remainder(degreesCcw, 360.0));
    if (pixGetDepth(p) == 1 || small <= 6.0) {
        // Shear rotation moves whole pixels and never resamples: 1-bit
        // strokes stay sharp and grey or colour text keeps its edges, and it
        // is several times faster than area mapping (13 against 118 ms on a
        // grey A4 page). For the small turns of deskew and the 1-degree keys
        // its steps are a pixel tall and do not show.
        out = pixRotate(p, radians, L_ROTATE_SHEAR, L_BRING_IN_WHITE, 0, 0);
    } else if (pixGetDepth(p) == 32) {
        // Larger turns of deeper pages: area mapping, smooth at any angle.
        out = pixRotateAMColorFast(p, radians, 0xffffff00);
    } else {
        out = pixRotateAMGray(p, radians, 255);
    }
    return keepRes(check(out, "Rotate"), src);
}

void rotateInPlace(PixHandle& page, double degreesCcw)
{
    require(page, "Rotate");
    // The shear turns of rotate() as Leptonica makes them about the page's
    // centre: below 0.001 radian none, up to 0.06 two shears (horizontal,
    // then vertical), beyond that three (vertical by half the angle,
    // horizontal by atan(sin(angle)), vertical by half again), a 1-bit page
    // only up to 0.06. Each shear here moves the lines of the page itself.
    const float radians = float(-degreesCcw * M_PI / 180.0);
    const float size = std::fabs(radians);
    const bool deep = page.depth() != 1;
    if (size < 0.001f)
        return;
    if (pixGetColormap(page.get()) || size > (deep ? 0.35f : 0.06f)
        || std::fabs(std::remainder(degreesCcw, 360.0)) > 6.0) {
        page = rotate(page, degreesCcw);
        return;
    }
    Pix* p = page.get();
    const int xcen = pixGetWidth(p) / 2, ycen = pixGetHeight(p) / 2;
    bool bad = false;
    if (size <= 0.06f) {
        bad = pixHShearIP(p, ycen, radians, L_BRING_IN_WHITE) != 0
            || pixVShearIP(p, xcen, radians, L_BRING_IN_WHITE) != 0;
    } else {
        const float hangle = float(std::atan(std::sin(radians)));
        bad = pixVShearIP(p, xcen, radians / 2.0f, L_BRING_IN_WHITE) != 0
            || pixHShearIP(p, ycen, hangle, L_BRING_IN_WHITE) != 0
            || pixVShearIP(p, xcen, radians / 2.0f, L_BRING_IN_WHITE) != 0;
    }
    if (bad)
        fail("Rotate", "图像处理失败");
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
    // A 3 x 3 median (Leptonica takes the filter's width and height): a
    // speck of one or two pixels, black or white, takes the level around it,
    // while strokes two pixels wide or more keep their body.
    return keepRes(check(pixMedianFilter(src.get(), 3, 3), "Despeckle"), src);
}

PixHandle toDepth(const PixHandle& src, int bits, int palette, int dither)
{
    require(src, "ColorDepth");
    Pix* p = src.get();
    const int d = pixGetDepth(p);
    if (bits == 1) {
        if (d == 1)
            return src.copy();
        // The fixed threshold (palette 1) measures rather than shows: it takes
        // the green channel, close to luminance and three times faster. A grey
        // page is read as it stands: the 1-bit form is made straight from it.
        PixHandle converted;
        if (d == 32)
            converted = check(
                palette == 1 ? pixConvertRGBToGrayFast(p) : pixConvertRGBToLuminance(p), "ColorDepth");
        Pix* grey = d == 32 ? converted.get() : p;
        if (dither == 1)
            return keepRes(check(pixDitherToBinary(grey), "ColorDepth"), src);
        int threshold = 128;
        if (palette == 0) {
            // The page's own level (Otsu) separates ink from paper on pages
            // scanned too dark or too light; a page with too little contrast
            // for that keeps the fixed mid level.
            l_int32 t = 128;
            if (pixSplitDistributionFgBg(grey, 0.1f, 1, &t, nullptr, nullptr, nullptr) == 0 && t > 20
                && t < 235)
                threshold = t;
        }
        return keepRes(check(pixThresholdToBinary(grey, threshold), "ColorDepth"), src);
    }
    if (bits >= 2 && bits <= 8) { // fewer grey levels than 8 bits are kept as 8-bit grey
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
// black and white. A 1-bit page is worked on as grey and thresholded back to
// 1 bit as the black-and-white conversion does.
PixHandle brightness(const PixHandle& src, int amount)
{
    require(src, "Brightness");
    PixHandle work = toGreyOrColour(src);
    const int shift = std::clamp(amount * 4, -255, 255);
    if (shift == 0)
        return src.copy();
    mapLevels(
        work, [shift](int v) { return std::clamp(v + shift, 0, 255); }, "Brightness");
    if (src.depth() == 1)
        return backToBitonal(work);
    return work;
}

// Contrast: levels are spread from mid-grey by 2^(amount / 16): a step of 2
// stretches them by 9 % (paper and ink both move by several levels), 50 by a
// factor 8 (almost black and white), -50 squeezes them to near mid-grey.
// A 1-bit page goes back to 1 bit as with brightness.
PixHandle contrast(const PixHandle& src, int amount)
{
    require(src, "Contrast");
    if (amount == 0)
        return src.copy();
    PixHandle work = toGreyOrColour(src);
    const double factor = std::pow(2.0, std::clamp(amount, -100, 100) / 16.0);
    mapLevels(
        work, [factor](int v) { return std::clamp(int(std::lround(127.5 + (v - 127.5) * factor)), 0, 255); },
        "Contrast");
    if (src.depth() == 1)
        return backToBitonal(work);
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

// Background removal. The page's depth chooses the form: a 1-bit page loses
// its black blobs no larger than speckSize in both directions (scanner dust
// on the paper); a deeper page has its uneven paper tone flattened to white,
// then every level lighter than whiteLevel turned white.
PixHandle removeBackground(const PixHandle& src, int speckSize, int whiteLevel)
{
    require(src, "RemoveBackground");
    const int speck = std::max(1, speckSize);
    const int whiteFrom = std::clamp(whiteLevel, 1, 255);
    if (src.depth() == 1)
        return despeckle1Bit(src, speck, speck);
    PixHandle flat = check(pixBackgroundNormSimple(src.get(), nullptr, nullptr), "RemoveBackground");
    mapLevels(
        flat, [whiteFrom](int v) { return v > whiteFrom ? 255 : v; }, "RemoveBackground");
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
    constexpr const char* op = "RemoveSpecks";
    const auto [boxes, blobs] = blobsOf(marks, op);
    PixHandle specks = check(pixCreateTemplate(marks.get()), op);
    const int n = boxaGetCount(boxes.get());
    for (int i = 0; i < n; ++i) {
        PixHandle blob;
        if (inkOf(blobs.get(), i, &blob, op) > maxArea)
            continue;
        l_int32 x = 0, y = 0, w = 0, h = 0;
        checkStatus(boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h), op);
        checkStatus(pixRasterop(specks.get(), x, y, w, h, PIX_SRC | PIX_DST, blob.get(), 0, 0), op);
    }
    PixHandle out = check(pixCopy(nullptr, src.get()), op);
    if (out.depth() == 1) {
        if (!pixSubtract(out.get(), out.get(), specks.get()))
            fail(op, "图像处理失败");
    } else {
        checkStatus(pixSetMasked(out.get(), specks.get(), out.depth() == 32 ? 0xffffff00 : 255), op);
    }
    return out;
}

namespace {

// 1-bit view of a page for measuring: deeper pages thresholded at mid-grey.
PixHandle bitonalView(const PixHandle& src, const char* op)
{
    if (src.depth() == 1)
        return src.copy();
    if (src.depth() == 32) {
        PixHandle grey = check(pixConvertRGBToGrayFast(src.get()), op);
        return check(pixThresholdToBinary(grey.get(), 128), op);
    }
    return check(pixThresholdToBinary(src.get(), 128), op);
}

PixHandle clip(const PixHandle& src, int x, int y, int w, int h, const char* op)
{
    return corrections::clip(src, x, y, w, h, op, "图像处理失败");
}

} // namespace

namespace {

// A 1-bit page at a quarter of its size with its specks gone: each pixel is
// the share of black in its 4 x 4 block, thresholded at the level that
// parts the blocks of strokes from those of the specks around them (as the
// black-and-white conversion parts ink from paper). Null when the page
// shows no such parting.
PixHandle withoutSpecks(const PixHandle& bitonal)
{
    PixHandle share = check(pixScaleToGray4(bitonal.get()), "Deskew");
    l_int32 t = 0;
    if (pixSplitDistributionFgBg(share.get(), 0.1f, 1, &t, nullptr, nullptr, nullptr) != 0 || t < 8
        || t > 247)
        return {};
    return check(pixThresholdToBinary(share.get(), t), "Deskew");
}

} // namespace

// Skew is measured on the central measurePercent of the page (the edges hold
// scanner borders and punch holes that would mislead the measure), by
// Leptonica's sweep-and-search over +-searchDegrees at 0.01 degree precision.
// A measure is sure at a confidence of 3 (the ratio of the best score to the
// worst; Leptonica's own deskew turns at no less); below that the page is
// not turned and the confidence reads 0. Specks (a noisy scan or photograph,
// most of all in its 1-bit form) hide the lines of text from the measure, and
// small or low-resolution pages give the usual reductions too few lines: an
// unsure page is measured again without its specks (withoutSpecks, at a
// quarter size, so with the same reductions of the full page), then at half
// the reductions, and the surest measure holds.
double measureSkew(const PixHandle& src, int measurePercent, double searchDegrees, double* confidence)
{
    constexpr float kSure = 3.0f;
    require(src, "Deskew");
    *confidence = 0.0;
    const int pct = std::clamp(measurePercent > 0 ? measurePercent : 80, 10, 100);
    const int w = src.width(), h = src.height();
    const int cw = std::max(1, w * pct / 100), ch = std::max(1, h * pct / 100);
    PixHandle part;
    if (src.depth() == 1) {
        part = clip(src, (w - cw) / 2, (h - ch) / 2, cw, ch, "Deskew");
    } else {
        PixHandle bitonal = bitonalView(src, "Deskew");
        part = clip(bitonal, (w - cw) / 2, (h - ch) / 2, cw, ch, "Deskew");
    }
    if (part.width() < 64 || part.height() < 64)
        return 0.0;
    const float range = float(std::clamp(searchDegrees, 0.5, 7.0));
    // The measures in turn until one is sure; the surest holds.
    l_float32 angle = 0, conf = 0;
    auto consider = [&](Pix* p, int sweepReduction, int searchReduction) {
        l_float32 a = 0, c = 0;
        if (p
            && pixFindSkewSweepAndSearch(p, &a, &c, sweepReduction, searchReduction, range, 1.0f, 0.01f) == 0
            && c > conf) {
            conf = c;
            angle = a;
        }
    };
    consider(part.get(), 8, 4);
    if (conf < kSure)
        consider(withoutSpecks(part).get(), 2, 1);
    if (conf < kSure)
        consider(part.get(), 4, 2);
    if (conf < kSure)
        return 0.0;
    *confidence = conf;
    // Leptonica reports the clockwise turn that straightens the page.
    return -double(angle);
}

// Blank-page test on a 1-bit page. It must never call a page with a
// deliberate mark blank (a date, a digit, a signature, a tick): a blank page
// kept costs the operator one delete, a page dropped is lost. So:
// - a page whose ink (every black pixel, specks too) covers more than
//   inkPerTenThousand ten-thousandths of it holds content;
// - specks are blobs (8-connected) that fit in speckSize x speckSize pixels
//   (dust, paper grain); they do not count unless countSpecks;
// - the page holds content when any other blob, or any group of them lying
//   within half a millimetre of each other (a faint stroke broken up by the
//   1-bit conversion), reaches kMarkMillimetres across or down at the page's
//   resolution (300 dpi when it has none), or when more than maxBlobs remain.
// Only a sparse page gets its blobs labelled, so the test stays fast.
bool isBlank(const PixHandle& src, int speckSize, int maxBlobs, int inkPerTenThousand, bool countSpecks)
{
    constexpr const char* op = "BlankPageDetect";
    constexpr double kMarkMillimetres = 2.0;
    constexpr double kGroupMillimetres = 0.5;
    require(src, op);
    if (src.depth() != 1)
        fail(op, "只支持黑白图像", ImageError::BadArgument);
    const double area = double(src.width()) * src.height();
    const double limit = area * std::max(0, inkPerTenThousand) / 10000.0;
    l_int32 ink = 0;
    if (pixCountPixels(src.get(), &ink, nullptr) != 0)
        fail(op, "图像处理失败");
    if (ink == 0)
        return true;
    if (ink > limit)
        return false;

    BoxaOwner boxes = owned<BoxaOwner>(pixConnComp(src.get(), nullptr, 8), op);
    auto perMm = [](int dpi) { return (dpi > 0 ? dpi : 300) / 25.4; };
    const double markW = kMarkMillimetres * perMm(src.xResolution());
    const double markH = kMarkMillimetres * perMm(src.yResolution());
    const int gapX = std::max(1, int(std::lround(kGroupMillimetres * perMm(src.xResolution()))));
    const int gapY = std::max(1, int(std::lround(kGroupMillimetres * perMm(src.yResolution()))));
    const int speck = std::max(0, speckSize);
    BoxaOwner grown(boxaCreate(0));
    if (!grown)
        fail(op, "内存不足");
    const int n = boxaGetCount(boxes.get());
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        if (boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h) != 0)
            fail(op, "图像处理失败");
        if (!countSpecks && w <= speck && h <= speck)
            continue;
        if (w >= markW || h >= markH)
            return false;
        if (++kept > std::max(0, maxBlobs))
            return false;
        BoxOwner b(boxCreate(x - gapX, y - gapY, w + 2 * gapX, h + 2 * gapY));
        if (!b || boxaAddBox(grown.get(), b.get(), L_INSERT) != 0)
            fail(op, "内存不足");
        b.release(); // the array holds it now
    }
    if (kept < 2)
        return true;
    BoxaOwner joined = owned<BoxaOwner>(boxaCombineOverlaps(grown.get(), nullptr), op);
    for (int i = 0; i < boxaGetCount(joined.get()); ++i) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        if (boxaGetBoxGeometry(joined.get(), i, &x, &y, &w, &h) != 0)
            fail(op, "图像处理失败");
        if (w - 2 * gapX >= markW || h - 2 * gapY >= markH)
            return false;
    }
    return true;
}

PixHandle binarise(const PixHandle& src)
{
    return toDepth(src, 1, 0, 0);
}

// Punch holes: solid round black blobs inside the area (all zeros = the whole
// page) whose size lies between minArea and maxArea pixels. Round means a
// bounding box with sides within a ratio of 1.5 and a fill of the box's
// inscribed ellipse between minFillPercent and 100 + (100 - minFillPercent)/2
// per cent (a disc fills 100 %, a square 127 %, a letter O far less), so text,
// bullets and boxes stay. The holes become white.
PixHandle removePunchHoles(const PixHandle& src, int left, int top, int width, int height, int minArea,
    int maxArea, int minFillPercent)
{
    require(src, "RemoveBlob");
    if (src.depth() != 1)
        fail("RemoveBlob", "只支持黑白图像", ImageError::BadArgument);
    int l = left, t = top, w = width, h = height;
    if (w <= 0 || h <= 0) {
        l = 0;
        t = 0;
        w = src.width();
        h = src.height();
    }
    l = std::clamp(l, 0, src.width());
    t = std::clamp(t, 0, src.height());
    w = std::min(w, src.width() - l);
    h = std::min(h, src.height() - t);
    PixHandle out = src.copy();
    if (w <= 0 || h <= 0)
        return out;
    PixHandle part = clip(src, l, t, w, h, "RemoveBlob");
    constexpr const char* op = "RemoveBlob";
    if (!out)
        fail(op, "内存不足");
    const auto [boxes, blobs] = blobsOf(part, op);
    const double minFill = std::clamp(minFillPercent, 1, 100) / 100.0;
    const double maxFill = 1.0 + (1.0 - minFill) / 2.0;
    const int n = boxaGetCount(boxes.get());
    for (int i = 0; i < n; ++i) {
        l_int32 bx = 0, by = 0, bw = 0, bh = 0;
        checkStatus(boxaGetBoxGeometry(boxes.get(), i, &bx, &by, &bw, &bh), op);
        if (bw * 2 > bh * 3 || bh * 2 > bw * 3)
            continue;
        PixHandle blob;
        const int count = inkOf(blobs.get(), i, &blob, op);
        if (count < minArea || count > maxArea)
            continue;
        const double fill = count / (M_PI / 4.0 * bw * bh);
        if (fill < minFill || fill > maxFill)
            continue;
        checkStatus(
            pixRasterop(out.get(), l + bx, t + by, bw, bh, PIX_DST & PIX_NOT(PIX_SRC), blob.get(), 0, 0), op);
    }
    return out;
}

namespace {

// The lines of one direction of a 1-bit page (horizontal; a vertical pass
// works on the page turned by a quarter), with the strokes that cross them
// put back: a line pixel stays black where a stroke continues above and
// below it.
PixHandle removeHorizontalLines(
    const PixHandle& src, int minLength, int maxThickness, int maxGap, double minRatio)
{
    Pix* s = src.get();
    // Segments of a quarter of the length, on the page thickened by a pixel
    // up and down so that a line sloping by up to about a degree still shows.
    PixHandle thick = check(pixDilateBrick(nullptr, s, 1, 3), "RemoveLine");
    PixHandle segs = check(pixOpenBrick(nullptr, thick.get(), std::max(8, minLength / 4), 1), "RemoveLine");
    PixHandle joined
        = check(pixCloseSafeBrick(nullptr, segs.get(), std::max(1, maxGap + 1), 1), "RemoveLine");
    PixHandle long_ = check(pixOpenBrick(nullptr, joined.get(), std::max(8, minLength), 1), "RemoveLine");
    PixHandle lines = check(pixAnd(nullptr, long_.get(), s), "RemoveLine");
    // Only thin, long shapes are lines: a filled block is content.
    constexpr const char* op = "RemoveLine";
    const auto [boxes, parts] = blobsOf(lines, op);
    PixHandle mask = check(pixCreateTemplate(s), op);
    int thickest = 1;
    for (int i = 0; i < boxaGetCount(boxes.get()); ++i) {
        l_int32 bx = 0, by = 0, bw = 0, bh = 0;
        checkStatus(boxaGetBoxGeometry(boxes.get(), i, &bx, &by, &bw, &bh), op);
        PixHandle part;
        const int count = inkOf(parts.get(), i, &part, op);
        const double thickness = double(count) / std::max(1, bw);
        if (thickness > maxThickness || bw < thickness * minRatio)
            continue;
        thickest = std::max(thickest, int(std::ceil(thickness)));
        checkStatus(pixRasterop(mask.get(), bx, by, bw, bh, PIX_SRC | PIX_DST, part.get(), 0, 0), op);
    }
    PixHandle rest = check(pixSubtract(nullptr, s, mask.get()), op);
    PixHandle bridged = check(pixCloseSafeBrick(nullptr, rest.get(), 1, thickest + 3), op);
    PixHandle back = check(pixAnd(nullptr, bridged.get(), mask.get()), op);
    if (!pixOr(rest.get(), rest.get(), back.get()))
        fail(op, "图像处理失败");
    return rest;
}

} // namespace

// Line removal. minLengthMm: a line is at least this long (millimetres at the
// page's resolution, 300 dpi when it has none: 50 mm keeps every character
// and word of text); maxThickness: and at most this thick (pixels);
// directions: 0 horizontal, 1 horizontal and vertical, 2 vertical; maxGap:
// breaks of up to this many pixels along a line are bridged; the last value
// is the least length-to-thickness ratio of a line.
PixHandle removeLines(const PixHandle& src, int minLengthMm, int maxThickness, int directions, int maxGap,
    double minLengthToThickness)
{
    require(src, "RemoveLine");
    if (src.depth() != 1)
        fail("RemoveLine", "只支持黑白图像", ImageError::BadArgument);
    const int res = src.xResolution() > 0 ? src.xResolution() : 300;
    const int minLength = std::max(16, int(std::lround(minLengthMm / 25.4 * res)));
    const int thick = std::max(1, maxThickness);
    const double ratio = std::max(1.0, minLengthToThickness);
    PixHandle out = src.copy();
    if (directions != 2)
        out = removeHorizontalLines(out, minLength, thick, maxGap, ratio);
    if (directions == 1 || directions == 2) {
        PixHandle turned = check(pixRotateOrth(out.get(), 1), "RemoveLine");
        PixHandle cleaned = removeHorizontalLines(turned, minLength, thick, maxGap, ratio);
        out = check(pixRotateOrth(cleaned.get(), 3), "RemoveLine");
    }
    return keepRes(std::move(out), src);
}

// Text darkness. The high level says how much: 170 leaves the page as it is,
// each 20 above thickens strokes by a pixel, each 20 below thins them (255
// adds about 4 pixels, 75 takes about 5 away, which also removes hair lines).
// The low level, which the callers keep below the high one, is not needed by
// this method. 1-bit pages: the strokes' edges move by thresholding a 9 x 9
// average of the page; darker only adds black, lighter only removes it.
// Deeper pages: a gamma curve darkens or lightens the mid-tones by as much.
PixHandle textDarkness(const PixHandle& src, int, int high)
{
    require(src, "FontBlack");
    const double offset = (std::clamp(high, 0, 255) - 170) / 20.0;
    if (std::fabs(offset) < 1e-9)
        return src.copy();
    if (src.depth() != 1) {
        const float gamma = float(std::pow(2.0, -offset / 2.0));
        return keepRes(check(pixGammaTRC(nullptr, src.get(), gamma, 0, 255), "FontBlack"), src);
    }
    PixHandle grey = check(pixConvert1To8(nullptr, src.get(), 255, 0), "FontBlack");
    PixHandle blur = check(pixBlockconv(grey.get(), 4, 4), "FontBlack");
    const int level = std::clamp(int(std::lround(255.0 * (0.5 + offset / 9.0))), 1, 255);
    PixHandle reach = check(pixThresholdToBinary(blur.get(), level), "FontBlack");
    PixHandle out = offset > 0 ? check(pixOr(nullptr, src.get(), reach.get()), "FontBlack")
                               : check(pixAnd(nullptr, src.get(), reach.get()), "FontBlack");
    return keepRes(std::move(out), src);
}

} // namespace imaging::corrections
