/*
 * Holds one current page image (m_pix) and the state around it: its file name, view and mouse
 * settings, a rubber band, a processing area, and merge and save settings. Most operations replace
 * m_pix with a new image. Operations that need a page call requireImage first, which records
 * NoImage and throws; the work itself runs inside guarded. load and save instead catch
 * ImagingError and record it through fail. Corrections go through replaceInArea so they can be
 * limited to the processing area, and a handle assigned while merge is on is merged into that
 * area. Saving writes the file atomically or, in append mode, gathers pages in the pending files
 * store until finishAppendedFile.
 */
#include "imaging/ImageControl.h"

#include "imaging/AreaOperations.h"
#include "imaging/Corrections.h"
#include "imaging/Geometry.h"
#include "imaging/LeptonicaLog.h"
#include "imaging/Normalise.h"
#include "imaging/PageEncoding.h"
#include "imaging/PageFile.h"
#include "imaging/PendingFiles.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cmath>

namespace imaging {

ImageControl::ImageControl()
{
    initLeptonica();
}

ImageControl::~ImageControl() = default;

// Only records the error and does not throw. It is const so that const methods such as
// requireImage can record errors too.
void ImageControl::fail(ImageError code, const QString& text) const
{
    m_lastError = code;
    m_lastErrorText = text;
}

void ImageControl::requireImage(const char* op) const
{
    if (!m_pix) {
        const QString text = operationText(op, QStringLiteral("没有图像"));
        fail(ImageError::NoImage, text);
        throw ImagingError(ImageError::NoImage, text);
    }
}

void ImageControl::clearLastError()
{
    m_lastError = ImageError::None;
    m_lastErrorText.clear();
}

// ---- Loading -------------------------------------------------------------------

void ImageControl::setPageNumber(int page)
{
    m_pageNumber = page;
}

void ImageControl::load(const QString& fileName)
{
    // The old page and name are dropped first, so an empty name or a failed read leaves the
    // control empty rather than holding the previous page.
    clearLastError();
    m_pix.reset();
    m_fileName.clear();
    if (fileName.isEmpty())
        return;
    try {
        // Reads the page chosen by an earlier setPageNumber. The file name is set only once the
        // read has succeeded.
        m_pix = pagefile::read(fileName, m_pageNumber);
        m_fileName = fileName;
    } catch (const ImagingError& e) {
        fail(e.code(), e.text());
    }
}

int ImageControl::pageCount(const QString& fileName)
{
    return guarded([&] { return pagefile::pageCount(fileName); });
}

void ImageControl::deletePage(const QString& fileName, int page)
{
    guarded([&] { pagefile::deletePage(fileName, page); });
}

// ---- Handle and picture ----------------------------------------------------------

void ImageControl::assignHandle(PixHandle pix)
{
    // Merging needs merge mode on and a page already present. Otherwise the handle is normalised
    // and replaces the page, and the file name is cleared because the page no longer comes from
    // that file.
    if (pix && m_mergeOn && m_pix) {
        mergeIntoArea(std::move(pix));
        return;
    }
    m_pix = normalise(std::move(pix));
    m_fileName.clear();
}

PixHandle ImageControl::copyHandle() const
{
    return m_pix.copy();
}

void ImageControl::copyPictureTo(ImageControl& other) const
{
    // Copies only the image and file name; view, area, merge and save settings stay with each
    // control.
    other.m_pix = m_pix.copy();
    other.m_fileName = m_fileName;
}

void ImageControl::copyBitonalTo(ImageControl& other) const
{
    other.m_fileName = m_fileName;
    // The file name is copied even when there is no page, and the other control then ends up
    // empty.
    if (!m_pix) {
        other.m_pix.reset();
        return;
    }
    try {
        other.m_pix = corrections::toDepth(m_pix, 1, 1, 0);
    } catch (const ImagingError&) {
        // Out of memory: the other control is left empty, as a failed copy
        // leaves it.
        other.m_pix.reset();
    }
}

void ImageControl::clearPicture()
{
    m_pix.reset();
    m_fileName.clear();
}

// ---- Geometry --------------------------------------------------------------------

int ImageControl::width() const
{
    return m_pix.width();
}

int ImageControl::height() const
{
    return m_pix.height();
}

int ImageControl::bitsPerPixel() const
{
    const int d = m_pix.depth();
    // 32-bit pages are reported as 24 bits per pixel; 1 and 8 are reported as they are.
    return d == 32 ? 24 : d;
}

int ImageControl::xResolution() const
{
    return m_pix.xResolution();
}

int ImageControl::yResolution() const
{
    return m_pix.yResolution();
}

void ImageControl::setResolution(int xdpi, int ydpi)
{
    m_pix.setResolution(xdpi, ydpi);
}

// ---- View state ------------------------------------------------------------------

void ImageControl::zoomToFit(int fitCode)
{
    m_fitCode = fitCode;
}

void ImageControl::setZoom(double factor)
{
    m_zoom = factor;
    // An explicit zoom cancels fitting: -1 marks no fit code.
    m_fitCode = -1;
}

double ImageControl::fitZoom(int fitCode, int viewWidth, int viewHeight) const
{
    if (!m_pix || viewWidth <= 0 || viewHeight <= 0)
        return 1.0;
    // Example: a 2000 x 3000 page in a 1000 x 1000 view gives byWidth 0.5 and byHeight 0.333. Code
    // 0 returns 0.5 and any other code returns 0.333.
    const double byWidth = double(viewWidth) / width();
    const double byHeight = double(viewHeight) / height();
    // 0 fits the width; 1 and 2 (and any other code) the whole page.
    return fitCode == 0 ? byWidth : std::min(byWidth, byHeight);
}

void ImageControl::setMouseTool(int toolCode, int, int)
{
    m_mouseTool = toolCode;
}

void ImageControl::setMouseAction(int action, bool on)
{
    // Actions 6 to 8 map to slots 0 to 2; any other action is ignored.
    if (action >= 6 && action <= 8)
        m_mouseActions[action - 6] = on;
}

bool ImageControl::mouseAction(int action) const
{
    return action >= 6 && action <= 8 && m_mouseActions[action - 6];
}

// ---- Rubber band -----------------------------------------------------------------

void ImageControl::setRubberBand(bool on, int x, int y, int)
{
    m_bandOn = on;
    if (on) {
        // The band starts as a single point. updateRubberBand moves only the second corner, so the
        // first corner stays the anchor.
        m_bandX0 = m_bandX1 = x;
        m_bandY0 = m_bandY1 = y;
    } else {
        m_bandX0 = m_bandX1 = m_bandY0 = m_bandY1 = 0;
    }
}

void ImageControl::updateRubberBand(int x, int y)
{
    if (!m_bandOn)
        return;
    m_bandX1 = x;
    m_bandY1 = y;
}

namespace {
// The band's span along one axis, clipped to [0, size).
void bandSpan(int a, int b, int size, int* start, int* length)
{
    // Corners may come in either order. Example: a 90, b -10, size 80 gives lo 0 and hi 80, a
    // length of 80. Without a page (size 0) the span is left unclipped.
    int lo = std::max(0, std::min(a, b));
    int hi = std::min(size > 0 ? size : std::max(a, b), std::max(a, b));
    if (size <= 0) {
        lo = std::min(a, b);
        hi = std::max(a, b);
    }
    *start = lo;
    *length = std::max(0, hi - lo);
}
} // namespace

int ImageControl::rubberBandLeft() const
{
    int s, l;
    bandSpan(m_bandX0, m_bandX1, width(), &s, &l);
    return s;
}

int ImageControl::rubberBandTop() const
{
    int s, l;
    bandSpan(m_bandY0, m_bandY1, height(), &s, &l);
    return s;
}

int ImageControl::rubberBandWidth() const
{
    int s, l;
    bandSpan(m_bandX0, m_bandX1, width(), &s, &l);
    return l;
}

int ImageControl::rubberBandHeight() const
{
    int s, l;
    bandSpan(m_bandY0, m_bandY1, height(), &s, &l);
    return l;
}

PixHandle ImageControl::rubberBandImage() const
{
    requireImage("RubberbandDib");
    return guarded([&] {
        const int w = rubberBandWidth();
        const int h = rubberBandHeight();
        // The band must be on and still hold pixels after clipping to the page.
        if (!m_bandOn || w <= 0 || h <= 0)
            raiseError(ImageError::BadArgument, "RubberbandDib", QStringLiteral("没有选择区域"));
        return corrections::clip(
            m_pix, rubberBandLeft(), rubberBandTop(), w, h, "RubberbandDib", "无法复制选择区域");
    });
}

// ---- Turns and geometry ----------------------------------------------------------

void ImageControl::rotate(double degrees)
{
    requireImage("Rotate");
    m_pix = guarded([&] { return corrections::rotate(m_pix, degrees); });
}

void ImageControl::crop(int left, int top, int w, int h)
{
    requireImage("Crop");
    m_pix = guarded([&] { return corrections::crop(m_pix, left, top, w, h); });
}

void ImageControl::colourDepth(int bits, int palette, int dither)
{
    requireImage("ColorDepth");
    m_pix = guarded([&] { return corrections::toDepth(m_pix, bits, palette, dither); });
}

void ImageControl::resize(int, int w, int h)
{
    requireImage("Resize");
    m_pix = guarded([&] { return corrections::resize(m_pix, w, h); });
}

void ImageControl::blankCanvas(int w, int h, int bpp, quint32 colour)
{
    PixHandle pix = guarded([&] { return corrections::blankCanvas(w, h, bpp, colour); });
    // A new canvas takes the resolution of the page it replaces; with no page it keeps
    // blankCanvas's own.
    if (m_pix)
        pix.setResolution(xResolution(), yResolution());
    m_pix = std::move(pix);
    m_fileName.clear();
}

// ---- Corrections -----------------------------------------------------------------

void ImageControl::replaceInArea(const char* op, const std::function<PixHandle(const PixHandle&)>& worker)
{
    requireImage(op);
    // The area is passed only while the processing area is on; otherwise applyInArea gets no area.
    std::optional<corrections::Area> area;
    if (m_areaOn)
        area = corrections::Area { m_areaLeft, m_areaTop, m_areaWidth, m_areaHeight };
    m_pix = guarded([&] { return corrections::applyInArea(m_pix, area, worker, op); });
}

void ImageControl::despeckle1Bit(int maxWidth, int maxHeight)
{
    // 1-bit pages lose specks up to the given size; deeper pages get the 3 x 3 median, and the
    // size is not used.
    replaceInArea("Despeckle", [=](const PixHandle& p) {
        return p.depth() == 1 ? corrections::despeckle1Bit(p, maxWidth, maxHeight)
                              : corrections::despeckleDeep(p);
    });
}

void ImageControl::despeckle()
{
    replaceInArea("Despeckle", [](const PixHandle& p) {
        // Default speck size is 2 x 2 on 1-bit pages.
        return p.depth() == 1 ? corrections::despeckle1Bit(p, 2, 2) : corrections::despeckleDeep(p);
    });
}

double ImageControl::deskew1Bit(double minAngle, int searchRange, quint32, bool, int measureArea)
{
    requireImage("Deskew");
    return guarded([&] {
        // The search range is given in tenths of a degree (50 = 5.0 degrees
        // either way); the fill colour and the size flag are fixed: turned-in
        // corners are white and the page keeps its size.
        const double range = searchRange > 0 ? searchRange / 10.0 : 5.0;
        double confidence = 0.0;
        const double turn = corrections::measureSkew(m_pix, measureArea, range, &confidence);
        // Unsure measures and turns below minAngle are not made, and no turn is ever made below
        // 0.05 degree. Returning 0 tells the caller the page was left as it was.
        if (confidence <= 0.0 || std::fabs(turn) < std::max(minAngle, 0.05))
            return 0.0;
        // Turned on the page itself, so no second page is allocated for a small deskew turn.
        corrections::rotateInPlace(m_pix, turn);
        return turn;
    });
}

double ImageControl::deskew(int threshold)
{
    // Deeper form: 0 means the defaults (search 5 degrees, measured on the
    // central 80 % of the page, turns below 0.1 degree not made); any other
    // value is the smallest turn made, in tenths of a degree.
    const double minAngle = threshold > 0 ? threshold / 10.0 : 0.1;
    // Example: threshold 3 makes only turns of 0.3 degree or more. The fill colour and the size
    // flag are ignored by deskew1Bit.
    return deskew1Bit(minAngle, 50, 0xFFFFFF, false, 80);
}

void ImageControl::removeBorder1Bit()
{
    // A 1-bit border has no soft edge: exactly its black goes.
    removeBorder(0.5, 0);
}

void ImageControl::removeBorder(double darkness, int fringe)
{
    requireImage("BorderRemove");
    // clearBorder changes m_pix in place, so there is nothing to assign back.
    guarded([&] { corrections::clearBorder(m_pix, darkness, fringe); });
}

void ImageControl::brightness(int amount)
{
    replaceInArea("Brightness", [=](const PixHandle& p) { return corrections::brightness(p, amount); });
}

void ImageControl::contrast(int amount)
{
    replaceInArea("Contrast", [=](const PixHandle& p) { return corrections::contrast(p, amount); });
}

void ImageControl::sharpenText(int strength, int)
{
    replaceInArea("SharpenText", [=](const PixHandle& p) { return corrections::sharpen(p, strength); });
}

void ImageControl::softenText(int strength, int)
{
    replaceInArea("SoftenText", [=](const PixHandle& p) { return corrections::soften(p, strength); });
}

void ImageControl::removeBackground(int, int, int, int, int speckSize, int, int whiteLevel, int)
{
    // Of the background settings, only speckSize and whiteLevel reach the correction.
    replaceInArea("RemoveBackground",
        [=](const PixHandle& p) { return corrections::removeBackground(p, speckSize, whiteLevel); });
}

// ---- Processing area ---------------------------------------------------------------

void ImageControl::setProcessingArea(bool on, int left, int top, int w, int h)
{
    // Stored as given; the values are not clamped to the page here.
    m_areaOn = on;
    m_areaLeft = left;
    m_areaTop = top;
    m_areaWidth = w;
    m_areaHeight = h;
}

void ImageControl::markRed(int, int red, int green, int blue)
{
    replaceInArea("MarkRed", [=](const PixHandle& p) { return corrections::markRed(p, red, green, blue); });
}

void ImageControl::removeSpecks(int maxArea, int, int, int)
{
    replaceInArea("RemoveSpecks", [=](const PixHandle& p) { return corrections::removeSpecks(p, maxArea); });
}

// ---- Merge -------------------------------------------------------------------------

void ImageControl::setMergeMode(bool on, int method, int, bool whiteTransparent, int, int opacity, int)
{
    m_mergeOn = on;
    m_mergeMethod = method;
    m_mergeWhiteTransparent = whiteTransparent;
    m_mergeOpacity = opacity;
}

// The other merge mode values are accepted and have no effect. With the
// processing area off the area is the page.
void ImageControl::mergeIntoArea(PixHandle pix)
{
    // With the processing area off, the whole current page is the merge area.
    corrections::Area area { 0, 0, width(), height() };
    if (m_areaOn)
        area = { m_areaLeft, m_areaTop, m_areaWidth, m_areaHeight };
    const corrections::MergeSettings settings { m_mergeMethod, m_mergeWhiteTransparent, m_mergeOpacity };
    m_pix = guarded([&] { return corrections::merge(m_pix, std::move(pix), area, settings); });
}

// ---- Blank-page test -----------------------------------------------------------------

bool ImageControl::testBlankPage(int speckSize, int maxBlobs, int inkPerTenThousand, bool countSpecks)
{
    requireImage("BlankPageDetect");
    m_isBlank = guarded([&] {
        // Only 1-bit pages are tested. If the test throws, m_isBlank keeps its earlier value.
        if (m_pix.depth() != 1)
            raiseError(ImageError::BadArgument, "BlankPageDetect", QStringLiteral("只支持黑白图像"));
        return corrections::isBlank(m_pix, speckSize, maxBlobs, inkPerTenThousand, countSpecks);
    });
    return m_isBlank;
}

// ---- Save ------------------------------------------------------------------------------

void ImageControl::setJpegFactors(int luminance, int chrominance)
{
    m_jpegLum = luminance;
    m_jpegChrom = chrominance;
    m_jpegSet = true;
}

void ImageControl::clearJpegFactors()
{
    // Both factors return to the default, and jpegFactorSet becomes false for the next saveCodes.
    m_jpegLum = m_jpegChrom = kDefaultJpegFactor;
    m_jpegSet = false;
}

SaveCodes ImageControl::saveCodes() const
{
    SaveCodes codes;
    codes.fileType = m_saveFileType;
    codes.compression = m_saveCompression;
    codes.jpegFactor = m_jpegLum;
    codes.jpegFactorSet = m_jpegSet;
    codes.pdfCompression = m_pdfCompression;
    return codes;
}

void ImageControl::saveOrThrow()
{
    constexpr const char* op = "Save";
    requireImage(op);
    if (m_saveFileName.isEmpty())
        raiseError(ImageError::BadArgument, op, QStringLiteral("没有指定保存文件名"));
    // A JPEG file holds a single page, so appending to one is refused before anything is encoded.
    if (m_append && m_saveFileType == FileType::Jpeg)
        raiseError(ImageError::Unsupported, op, QStringLiteral("JPEG 文件只能保存一页"));
    writeEncoded(m_saveFileType == FileType::Pdf, encodePage(m_pix, saveCodes()));
}

void ImageControl::writeEncoded(bool pdf, QByteArray encoded)
{
    const QString& target = m_saveFileName;
    // In append mode the encoded page is only added to the pending file for this target; nothing
    // is written until finishAppendedFile.
    if (m_append) {
        pendingFiles().add(target, pdf, std::move(encoded));
        return;
    }
    // A direct save first drops any pending pages for the same target, so a later finish cannot
    // overwrite this file.
    pendingFiles().discard(target);
    QString why;
    if (!platform::fs::writeFileAtomic(target, encoded, &why))
        raiseError(ImageError::WriteFailed, "Save", why);
}

void ImageControl::save()
{
    clearLastError();
    try {
        saveOrThrow();
    } catch (const ImagingError& e) {
        // A failed append discards the whole pending file for the target, including pages appended
        // before this one.
        if (m_append && !m_saveFileName.isEmpty())
            discardAppendedFile(m_saveFileName);
        fail(e.code(), e.text());
    } catch (const std::exception& e) {
        if (m_append && !m_saveFileName.isEmpty())
            discardAppendedFile(m_saveFileName);
        // Failures other than ImagingError are recorded as WriteFailed, with the exception text
        // after "Save: ".
        fail(ImageError::WriteFailed, QStringLiteral("Save: ") + QString::fromUtf8(e.what()));
    }
}

bool ImageControl::hasAppendedFile(const QString& target)
{
    return pendingFiles().has(target);
}

int ImageControl::appendedPageCount(const QString& target)
{
    return pendingFiles().pageCount(target);
}

bool ImageControl::finishAppendedFile(const QString& target, QString* error)
{
    return pendingFiles().finish(target, error);
}

void ImageControl::discardAppendedFile(const QString& target)
{
    pendingFiles().discard(target);
}

} // namespace imaging
