#include "imaging/ImageControl.h"

#include "imaging/Corrections.h"
#include "imaging/LeptonicaLog.h"
#include "imaging/TiffPages.h"
#include "platform/FileSystem.h"

#include <leptonica/allheaders.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <map>

namespace imaging {

namespace {

QString opText(const char* op, const QString& text)
{
    return QString::fromUtf8(op) + QStringLiteral(": ") + text;
}

QByteArray readAll(const QString& fileName, ImageError* code, QString* text)
{
    QFileInfo info(fileName);
    if (!info.exists() || !info.isFile()) {
        *code = ImageError::FileNotFound;
        *text = QStringLiteral("找不到文件 ") + fileName;
        return {};
    }
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        *code = ImageError::ReadFailed;
        *text = QStringLiteral("无法打开文件 ") + fileName;
        return {};
    }
    QByteArray data = f.readAll();
    if (data.isEmpty()) {
        *code = ImageError::ReadFailed;
        *text = QStringLiteral("文件为空 ") + fileName;
    }
    return data;
}

int formatOf(const QByteArray& data)
{
    if (data.size() < 12)
        return IFF_UNKNOWN;
    l_int32 format = IFF_UNKNOWN;
    findFileFormatBuffer(reinterpret_cast<const l_uint8*>(data.constData()), &format);
    return format;
}

// A JPEG that was cut short decodes into a page with a grey tail; its end
// marker is missing, so it is refused instead.
bool jpegComplete(const QByteArray& data)
{
    const qsizetype from = std::max<qsizetype>(0, data.size() - 4096);
    for (qsizetype i = data.size() - 2; i >= from; --i)
        if (uchar(data[i]) == 0xFF && uchar(data[i + 1]) == 0xD9)
            return true;
    return false;
}

int pageCountOf(const QByteArray& data, int format)
{
    if (L_FORMAT_IS_TIFF(format))
        return tiffpages::count(data);
    return 1;
}

// The image as the callers see it: 1, 8 or 32 bits, no colour map, no alpha.
PixHandle normalise(PixHandle pix)
{
    Pix* p = pix.get();
    if (pixGetColormap(p)) {
        const int type = pixGetDepth(p) == 1 ? REMOVE_CMAP_TO_BINARY : REMOVE_CMAP_BASED_ON_SRC;
        pix = PixHandle::adopt(pixRemoveColormap(p, type));
        if (!pix)
            return {};
        p = pix.get();
    }
    const int d = pixGetDepth(p);
    if (d == 32 && pixGetSpp(p) == 4) {
        PixHandle flat = PixHandle::adopt(pixAlphaBlendUniform(p, 0xffffff00));
        if (!flat)
            return {};
        pixSetSpp(flat.get(), 3);
        return flat;
    }
    if (d == 1 || d == 8 || d == 32)
        return pix;
    if (d == 24)
        return PixHandle::adopt(pixConvertTo32(p));
    if (d == 16)
        return PixHandle::adopt(pixConvert16To8(p, L_MS_BYTE));
    return PixHandle::adopt(pixConvertTo8(p, 0));
}

// ---- Pending multi-page files ------------------------------------------------

struct PendingFile {
    bool pdf = false;
    QList<QByteArray> pages; // TIFF: whole TIFF files (any page count); PDF: one-page PDFs
    int pageCount = 0;
};

std::map<QString, PendingFile>& pendingFiles()
{
    static std::map<QString, PendingFile> files;
    return files;
}

QString pendingKey(const QString& target)
{
    return QDir::cleanPath(QFileInfo(target).absoluteFilePath());
}

QByteArray takeLept(l_uint8* data, size_t size)
{
    QByteArray out(reinterpret_cast<const char*>(data), qsizetype(size));
    lept_free(data);
    return out;
}

QByteArray concatPdf(const QList<QByteArray>& pages, QString* error)
{
    L_PTRA* pa = ptraCreate(int(pages.size()));
    for (const QByteArray& page : pages)
        ptraAdd(
            pa, l_byteaInitFromMem(reinterpret_cast<const l_uint8*>(page.constData()), size_t(page.size())));
    l_uint8* data = nullptr;
    size_t size = 0;
    const l_ok bad = ptraConcatenatePdfToData(pa, nullptr, &data, &size);
    // ptraConcatenatePdfToData destroys the byte arrays it was given.
    l_int32 maxIndex = -1;
    ptraGetMaxIndex(pa, &maxIndex);
    const int n = maxIndex + 1;
    for (int i = 0; i < n; ++i) {
        auto* ba = static_cast<L_BYTEA*>(ptraRemove(pa, i, L_NO_COMPACTION));
        if (ba)
            l_byteaDestroy(&ba);
    }
    ptraDestroy(&pa, FALSE, FALSE);
    if (bad || !data) {
        if (error)
            *error = QStringLiteral("无法合并 PDF 页");
        if (data)
            lept_free(data);
        return {};
    }
    return takeLept(data, size);
}

} // namespace

ImagingError::ImagingError(ImageError code, const QString& text)
    : std::runtime_error(text.toStdString())
    , m_code(code)
{
}

ImageControl::ImageControl()
{
    initLeptonica();
}

ImageControl::~ImageControl() = default;

void ImageControl::fail(ImageError code, const QString& text)
{
    m_lastError = code;
    m_lastErrorText = text;
}

void ImageControl::raise(ImageError code, const QString& op, const QString& text)
{
    const QString full = op + QStringLiteral(": ") + text;
    fail(code, full);
    throw ImagingError(code, full);
}

void ImageControl::requireImage(const char* op) const
{
    if (!m_pix)
        const_cast<ImageControl*>(this)->raise(
            ImageError::NoImage, QString::fromUtf8(op), QStringLiteral("没有图像"));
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
    clearLastError();
    m_pix.reset();
    m_fileName.clear();
    if (fileName.isEmpty())
        return;
    ImageError code = ImageError::None;
    QString text;
    const QByteArray data = readAll(fileName, &code, &text);
    if (code != ImageError::None) {
        fail(code, opText("Load", text));
        return;
    }
    const int format = formatOf(data);
    if (format == IFF_UNKNOWN) {
        fail(ImageError::ReadFailed, opText("Load", QStringLiteral("无法识别的图像文件 ") + fileName));
        return;
    }
    const int pages = pageCountOf(data, format);
    if (pages < 1) {
        fail(ImageError::ReadFailed, opText("Load", QStringLiteral("图像文件已损坏 ") + fileName));
        return;
    }
    if (m_pageNumber < 1 || m_pageNumber > pages) {
        fail(ImageError::PageOutOfRange,
            opText("Load", QStringLiteral("页码 %1 超出范围 (共 %2 页)").arg(m_pageNumber).arg(pages)));
        return;
    }
    if (format == IFF_JFIF_JPEG && !jpegComplete(data)) {
        fail(ImageError::ReadFailed, opText("Load", QStringLiteral("图像文件不完整 ") + fileName));
        return;
    }
    const auto* bytes = reinterpret_cast<const l_uint8*>(data.constData());
    PixHandle pix = L_FORMAT_IS_TIFF(format)
        ? PixHandle::adopt(pixReadMemTiff(bytes, size_t(data.size()), m_pageNumber - 1))
        : PixHandle::adopt(pixReadMem(bytes, size_t(data.size())));
    if (pix)
        pix = normalise(std::move(pix));
    if (!pix) {
        fail(ImageError::ReadFailed, opText("Load", QStringLiteral("无法读取图像文件 ") + fileName));
        return;
    }
    m_pix = std::move(pix);
    m_fileName = fileName;
}

int ImageControl::pageCount(const QString& fileName)
{
    ImageError code = ImageError::None;
    QString text;
    const QByteArray data = readAll(fileName, &code, &text);
    if (code != ImageError::None)
        raise(code, QStringLiteral("PageCount"), text);
    const int format = formatOf(data);
    const int pages = format == IFF_UNKNOWN ? -1 : pageCountOf(data, format);
    if (pages < 1)
        raise(ImageError::ReadFailed, QStringLiteral("PageCount"),
            QStringLiteral("无法读取图像文件 ") + fileName);
    return pages;
}

void ImageControl::deletePage(const QString& fileName, int page)
{
    ImageError code = ImageError::None;
    QString text;
    const QByteArray data = readAll(fileName, &code, &text);
    if (code != ImageError::None)
        raise(code, QStringLiteral("DeletePage"), text);
    const int pages = tiffpages::count(data);
    if (pages < 1)
        raise(ImageError::ReadFailed, QStringLiteral("DeletePage"),
            QStringLiteral("不是多页 TIFF 文件 ") + fileName);
    if (page < 1 || page > pages)
        raise(ImageError::PageOutOfRange, QStringLiteral("DeletePage"), QStringLiteral("页码超出范围"));
    // A file is never left without pages: deleting the only page is the
    // caller's file delete, not a page delete.
    if (pages == 1)
        raise(ImageError::BadArgument, QStringLiteral("DeletePage"), QStringLiteral("不能删除唯一的一页"));
    QList<tiffpages::PageRef> keep;
    for (int i = 0; i < pages; ++i)
        if (i != page - 1)
            keep.append({ &data, i });
    QString why;
    const QByteArray out = tiffpages::join(keep, &why);
    if (out.isEmpty())
        raise(ImageError::ReadFailed, QStringLiteral("DeletePage"), why);
    if (!platform::fs::writeFileAtomic(fileName, out, &why))
        raise(ImageError::WriteFailed, QStringLiteral("DeletePage"), why);
}

// ---- Handle and picture ----------------------------------------------------------

void ImageControl::assignHandle(PixHandle pix)
{
    if (pix && m_mergeOn && m_pix) {
        mergeIntoArea(std::move(pix));
        return;
    }
    m_pix = pix ? normalise(std::move(pix)) : PixHandle();
    m_fileName.clear();
}

PixHandle ImageControl::copyHandle() const
{
    return m_pix.copy();
}

void ImageControl::copyPictureTo(ImageControl& other) const
{
    other.m_pix = m_pix.copy();
    other.m_fileName = m_fileName;
}

void ImageControl::copyBitonalTo(ImageControl& other) const
{
    other.m_fileName = m_fileName;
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
    m_fitCode = -1;
}

double ImageControl::fitZoom(int fitCode, int viewWidth, int viewHeight) const
{
    if (!m_pix || viewWidth <= 0 || viewHeight <= 0)
        return 1.0;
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
    const int w = rubberBandWidth();
    const int h = rubberBandHeight();
    if (!m_bandOn || w <= 0 || h <= 0)
        const_cast<ImageControl*>(this)->raise(
            ImageError::BadArgument, QStringLiteral("RubberbandDib"), QStringLiteral("没有选择区域"));
    Box* box = boxCreate(rubberBandLeft(), rubberBandTop(), w, h);
    PixHandle part = PixHandle::adopt(pixClipRectangle(m_pix.get(), box, nullptr));
    boxDestroy(&box);
    if (!part)
        const_cast<ImageControl*>(this)->raise(
            ImageError::OperationFailed, QStringLiteral("RubberbandDib"), QStringLiteral("无法复制选择区域"));
    return part;
}

// ---- Turns and geometry ----------------------------------------------------------

void ImageControl::rotate(double degrees)
{
    requireImage("Rotate");
    try {
        m_pix = corrections::rotate(m_pix, degrees);
    } catch (const ImagingError& e) {
        fail(e.code(), e.text());
        throw;
    }
}

void ImageControl::crop(int left, int top, int w, int h)
{
    requireImage("Crop");
    // A crop reaching past the page is cut at its edge; one with nothing of
    // the page inside it fails and leaves the page as it was.
    const int l = std::max(0, left);
    const int t = std::max(0, top);
    const int r = std::min(width(), left + w);
    const int b = std::min(height(), top + h);
    if (w <= 0 || h <= 0 || r <= l || b <= t)
        raise(ImageError::BadArgument, QStringLiteral("Crop"),
            QStringLiteral("裁剪区域无效 (%1, %2, %3, %4)").arg(left).arg(top).arg(w).arg(h));
    Box* box = boxCreate(l, t, r - l, b - t);
    PixHandle part = PixHandle::adopt(pixClipRectangle(m_pix.get(), box, nullptr));
    boxDestroy(&box);
    if (!part)
        raise(ImageError::OperationFailed, QStringLiteral("Crop"), QStringLiteral("裁剪失败"));
    m_pix = std::move(part);
}

void ImageControl::colourDepth(int bits, int palette, int dither)
{
    requireImage("ColorDepth");
    try {
        m_pix = corrections::toDepth(m_pix, bits, palette, dither);
    } catch (const ImagingError& e) {
        fail(e.code(), e.text());
        throw;
    }
}

void ImageControl::resize(int, int w, int h)
{
    requireImage("Resize");
    if (w <= 0 || h <= 0)
        raise(ImageError::BadArgument, QStringLiteral("Resize"), QStringLiteral("尺寸无效"));
    PixHandle out = PixHandle::adopt(pixScaleToSize(m_pix.get(), w, h));
    if (!out)
        raise(ImageError::OperationFailed, QStringLiteral("Resize"), QStringLiteral("缩放失败"));
    if (out.depth() != m_pix.depth()) {
        // Scaling a 1-bit image down gives grey; the page keeps its depth.
        out = corrections::toDepth(out, m_pix.depth() == 32 ? 24 : m_pix.depth(), 1, 0);
    }
    out.setResolution(xResolution(), yResolution());
    m_pix = std::move(out);
}

void ImageControl::blankCanvas(int w, int h, int bpp, quint32 colour)
{
    if (w <= 0 || h <= 0)
        raise(ImageError::BadArgument, QStringLiteral("CreateBlankImage"), QStringLiteral("尺寸无效"));
    const int depth = bpp <= 1 ? 1 : (bpp <= 8 ? 8 : 32);
    PixHandle pix = PixHandle::adopt(pixCreate(w, h, depth));
    if (!pix)
        raise(ImageError::OperationFailed, QStringLiteral("CreateBlankImage"), QStringLiteral("内存不足"));
    // A system colour (top bit set) is the window background or a face: all
    // of them are white or near it on a page, so they give white.
    int r = 255, g = 255, b = 255;
    if (!(colour & 0x80000000u)) {
        r = int(colour & 0xff);
        g = int((colour >> 8) & 0xff);
        b = int((colour >> 16) & 0xff);
    }
    if (depth == 1) {
        // Black when the colour is darker than mid-grey, else white.
        if ((r * 299 + g * 587 + b * 114) / 1000 < 128)
            pixSetAll(pix.get());
        else
            pixClearAll(pix.get());
    } else if (depth == 8) {
        pixSetAllArbitrary(pix.get(), l_uint32((r * 299 + g * 587 + b * 114) / 1000));
    } else {
        l_uint32 v;
        composeRGBPixel(r, g, b, &v);
        pixSetAllArbitrary(pix.get(), v);
    }
    if (m_pix)
        pix.setResolution(xResolution(), yResolution());
    m_pix = std::move(pix);
    m_fileName.clear();
}

// ---- Corrections -----------------------------------------------------------------

void ImageControl::replaceInArea(
    const char* op, PixHandle (*worker)(const PixHandle&, const void*), const void* ctx)
{
    requireImage(op);
    try {
        if (!m_areaOn) {
            PixHandle out = worker(m_pix, ctx);
            out.setResolution(xResolution(), yResolution());
            m_pix = std::move(out);
            return;
        }
        const int l = std::max(0, m_areaLeft);
        const int t = std::max(0, m_areaTop);
        const int r = std::min(width(), m_areaLeft + m_areaWidth);
        const int b = std::min(height(), m_areaTop + m_areaHeight);
        if (r <= l || b <= t)
            raise(ImageError::BadArgument, QString::fromUtf8(op), QStringLiteral("处理区域不在图像内"));
        Box* box = boxCreate(l, t, r - l, b - t);
        PixHandle part = PixHandle::adopt(pixClipRectangle(m_pix.get(), box, nullptr));
        boxDestroy(&box);
        if (!part)
            raise(ImageError::OperationFailed, QString::fromUtf8(op), QStringLiteral("无法取出处理区域"));
        PixHandle done = worker(part, ctx);
        // The page takes the deeper of the two depths (mark red makes a
        // 1-bit page a colour page).
        PixHandle page = done.depth() > m_pix.depth()
            ? corrections::toDepth(m_pix, done.depth() == 32 ? 24 : 8, 0, 0)
            : m_pix.copy();
        if (done.depth() < page.depth())
            done = corrections::toDepth(done, page.depth() == 32 ? 24 : page.depth(), 1, 0);
        if (!page || !done || pixRasterop(page.get(), l, t, r - l, b - t, PIX_SRC, done.get(), 0, 0))
            raise(ImageError::OperationFailed, QString::fromUtf8(op), QStringLiteral("无法写回处理区域"));
        page.setResolution(xResolution(), yResolution());
        m_pix = std::move(page);
    } catch (const ImagingError& e) {
        fail(e.code(), e.text());
        throw;
    }
}

void ImageControl::despeckle1Bit(int maxWidth, int maxHeight)
{
    struct C {
        int w, h;
    } c { maxWidth, maxHeight };
    replaceInArea(
        "Despeckle",
        [](const PixHandle& p, const void* ctx) {
            const auto* c = static_cast<const C*>(ctx);
            return p.depth() == 1 ? corrections::despeckle1Bit(p, c->w, c->h) : corrections::despeckleDeep(p);
        },
        &c);
}

void ImageControl::despeckle()
{
    replaceInArea(
        "Despeckle",
        [](const PixHandle& p, const void*) {
            return p.depth() == 1 ? corrections::despeckle1Bit(p, 2, 2) : corrections::despeckleDeep(p);
        },
        nullptr);
}

double ImageControl::deskew1Bit(double minAngle, int searchRange, quint32, bool, int measureArea)
{
    requireImage("Deskew");
    try {
        // The search range is given in tenths of a degree (50 = 5.0 degrees
        // either way); the fill colour and the size flag are fixed: turned-in
        // corners are white and the page keeps its size.
        const double range = searchRange > 0 ? searchRange / 10.0 : 5.0;
        double confidence = 0.0;
        const double turn = corrections::measureSkew(m_pix, measureArea, range, &confidence);
        if (confidence <= 0.0 || std::fabs(turn) < std::max(minAngle, 0.05))
            return 0.0;
        corrections::rotateInPlace(m_pix, turn);
        return turn;
    } catch (const ImagingError& e) {
        fail(e.code(), e.text());
        throw;
    }
}

double ImageControl::deskew(int threshold)
{
    // Deeper form: 0 means the defaults (search 5 degrees, measured on the
    // central 80 % of the page, turns below 0.1 degree not made); any other
    // value is the smallest turn made, in tenths of a degree.
    const double minAngle = threshold > 0 ? threshold / 10.0 : 0.1;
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
    try {
        corrections::clearBorder(m_pix, darkness, fringe);
    } catch (const ImagingError& e) {
        fail(e.code(), e.text());
        throw;
    }
}

void ImageControl::brightness(int amount)
{
    replaceInArea(
        "Brightness",
        [](const PixHandle& p, const void* ctx) {
            return corrections::brightness(p, *static_cast<const int*>(ctx));
        },
        &amount);
}

void ImageControl::contrast(int amount)
{
    replaceInArea(
        "Contrast",
        [](const PixHandle& p, const void* ctx) {
            return corrections::contrast(p, *static_cast<const int*>(ctx));
        },
        &amount);
}

void ImageControl::sharpenText(int strength, int)
{
    replaceInArea(
        "SharpenText",
        [](const PixHandle& p, const void* ctx) {
            return corrections::sharpen(p, *static_cast<const int*>(ctx));
        },
        &strength);
}

void ImageControl::softenText(int strength, int)
{
    replaceInArea(
        "SoftenText",
        [](const PixHandle& p, const void* ctx) {
            return corrections::soften(p, *static_cast<const int*>(ctx));
        },
        &strength);
}

void ImageControl::removeBackground(int v1, int v2, int v3, int v4, int v5, int v6, int v7, int v8)
{
    const int values[8] = { v1, v2, v3, v4, v5, v6, v7, v8 };
    replaceInArea(
        "RemoveBackground",
        [](const PixHandle& p, const void* ctx) {
            return corrections::removeBackground(p, static_cast<const int*>(ctx));
        },
        values);
}

// ---- Processing area ---------------------------------------------------------------

void ImageControl::setProcessingArea(bool on, int left, int top, int w, int h)
{
    m_areaOn = on;
    m_areaLeft = left;
    m_areaTop = top;
    m_areaWidth = w;
    m_areaHeight = h;
}

void ImageControl::markRed(int, int red, int green, int blue)
{
    const int rgb[3] = { red, green, blue };
    replaceInArea(
        "MarkRed",
        [](const PixHandle& p, const void* ctx) {
            const int* c = static_cast<const int*>(ctx);
            return corrections::markRed(p, c[0], c[1], c[2]);
        },
        rgb);
}

void ImageControl::removeSpecks(int maxArea, int, int, int)
{
    replaceInArea(
        "RemoveSpecks",
        [](const PixHandle& p, const void* ctx) {
            return corrections::removeSpecks(p, *static_cast<const int*>(ctx));
        },
        &maxArea);
}

// ---- Merge -------------------------------------------------------------------------

void ImageControl::setMergeMode(bool on, int method, int, bool whiteTransparent, int, int opacity, int)
{
    m_mergeOn = on;
    m_mergeMethod = method;
    m_mergeWhiteTransparent = whiteTransparent;
    m_mergeOpacity = opacity;
}

// Merge mode values: the method (0 = the image keeps its size and lands at the
// area's top left, cut at the area's and the page's edges; 3 = stretched over
// the whole area), white-is-transparent (white pixels of the merged image
// leave the page as it is), and the opacity in per cent (0 and 100 both mean
// opaque, the value the callers use when they give none). The other values are
// accepted and have no effect. The merged image is brought to the page's depth
// first (a deeper page is never made shallower by a merge: see mdlImageProcess
// for the canvas depth). With the processing area off the area is the page.
void ImageControl::mergeIntoArea(PixHandle pix)
{
    const QString op = QStringLiteral("Merge");
    try {
        int l = 0, t = 0, w = width(), h = height();
        if (m_areaOn) {
            l = m_areaLeft;
            t = m_areaTop;
            w = m_areaWidth;
            h = m_areaHeight;
        }
        if (w <= 0 || h <= 0)
            raise(ImageError::BadArgument, op, QStringLiteral("合并区域无效"));
        pix = normalise(std::move(pix));
        if (!pix)
            raise(ImageError::OperationFailed, op, QStringLiteral("无法读取要合并的图像"));
        if (m_mergeMethod == 3 && (pix.width() != w || pix.height() != h)) {
            PixHandle s = PixHandle::adopt(pixScaleToSize(pix.get(), w, h));
            if (!s)
                raise(ImageError::OperationFailed, op, QStringLiteral("缩放失败"));
            pix = std::move(s);
        }
        const int pageBits = bitsPerPixel();
        if (pix.depth() != m_pix.depth())
            pix = corrections::toDepth(pix, pageBits, 1, 0);
        const int cw = std::min(w, pix.width());
        const int ch = std::min(h, pix.height());
        PixHandle page = m_pix.copy();
        const bool partial = m_mergeOpacity > 0 && m_mergeOpacity < 100;
        if (!m_mergeWhiteTransparent && !partial) {
            if (pixRasterop(page.get(), l, t, cw, ch, PIX_SRC, pix.get(), 0, 0))
                raise(ImageError::OperationFailed, op, QStringLiteral("合并失败"));
        } else if (page.depth() == 1) {
            // Bitonal: only black can be laid over (white is the paper).
            if (pixRasterop(page.get(), l, t, cw, ch, PIX_SRC | PIX_DST, pix.get(), 0, 0))
                raise(ImageError::OperationFailed, op, QStringLiteral("合并失败"));
        } else {
            const float fract = partial ? float(m_mergeOpacity) / 100.0f : 1.0f;
            PixHandle blended = PixHandle::adopt(pixBlend(page.get(), pix.get(), l, t, fract));
            if (!blended)
                raise(ImageError::OperationFailed, op, QStringLiteral("合并失败"));
            if (m_mergeWhiteTransparent) {
                // Where the merged image is white the page stays.
                PixHandle grey = corrections::toDepth(pix, 8, 1, 0);
                PixHandle white = PixHandle::adopt(pixThresholdToBinary(grey.get(), 250));
                PixHandle mask = PixHandle::adopt(pixInvert(nullptr, white.get())); // 1 where white
                PixHandle full = PixHandle::adopt(pixCreate(page.width(), page.height(), 1));
                pixRasterop(full.get(), l, t, cw, ch, PIX_SRC, mask.get(), 0, 0);
                pixCombineMasked(blended.get(), page.get(), full.get());
            }
            page = std::move(blended);
        }
        m_pix = std::move(page);
    } catch (const ImagingError& e) {
        fail(e.code(), e.text());
        throw;
    }
}

// ---- Blank-page test -----------------------------------------------------------------

bool ImageControl::testBlankPage(int speckSize, int maxBlobs, int inkPerTenThousand, bool countSpecks)
{
    requireImage("BlankPageDetect");
    if (m_pix.depth() != 1)
        raise(ImageError::BadArgument, QStringLiteral("BlankPageDetect"), QStringLiteral("只支持黑白图像"));
    try {
        m_isBlank = corrections::isBlank(m_pix, speckSize, maxBlobs, inkPerTenThousand, countSpecks);
    } catch (const ImagingError& e) {
        fail(e.code(), e.text());
        throw;
    }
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
    m_jpegLum = m_jpegChrom = 10;
    m_jpegSet = false;
}

namespace {

int jpegQuality(int factor, bool factorsSet, int compression)
{
    // No compression asked of a JPEG target: the best quality that still
    // makes a sensible file. Otherwise quality = 100 - factor (default 10).
    if (compression == Compression::None)
        return 95;
    const int f = factorsSet ? factor : 10;
    return std::clamp(100 - f, 1, 100);
}

// The lossless TIFF codec of deeper working pages: Deflate, written through
// libtiff (see tiffpages::encodeDeep for how its settings were measured).
constexpr int kLosslessTiff = IFF_TIFF_ZIP;

int tiffCodec(int depth, int fileType, int compression)
{
    if (fileType == FileType::TiffUncompressed || compression == Compression::None)
        return IFF_TIFF;
    if (depth == 1)
        return IFF_TIFF_G4; // lossless for 1 bit, and far the smallest
    return kLosslessTiff;
}

} // namespace

void ImageControl::saveOrThrow()
{
    const QString op = QStringLiteral("Save");
    requireImage("Save");
    if (m_saveFileName.isEmpty())
        raise(ImageError::BadArgument, op, QStringLiteral("没有指定保存文件名"));
    const QString target = m_saveFileName;
    const QString key = pendingKey(target);
    Pix* p = m_pix.get();
    const bool pdf = m_saveFileType == FileType::Pdf;
    const bool jpeg = m_saveFileType == FileType::Jpeg;
    if (m_append && jpeg)
        raise(ImageError::Unsupported, op, QStringLiteral("JPEG 文件只能保存一页"));

    l_uint8* data = nullptr;
    size_t size = 0;
    l_ok bad = 1;
    if (jpeg) {
        // A JPEG always holds JFIF data: a 1-bit page is written as grey.
        PixHandle grey;
        if (pixGetDepth(p) == 1) {
            grey = PixHandle::adopt(pixConvert1To8(nullptr, p, 255, 0));
            if (!grey)
                raise(ImageError::OperationFailed, op, QStringLiteral("内存不足"));
            pixCopyResolution(grey.get(), p);
            p = grey.get();
        }
        bad = pixWriteMemJpeg(&data, &size, p, jpegQuality(m_jpegLum, m_jpegSet, m_saveCompression), 0);
    } else if (pdf) {
        const int depth = pixGetDepth(p);
        int type = L_FLATE_ENCODE;
        if (depth == 1 && m_pdfCompression != PdfCompression::Flate)
            type = L_G4_ENCODE;
        else if (depth > 1 && m_pdfCompression != PdfCompression::Flate
            && m_pdfCompression != PdfCompression::Group4)
            type = L_JPEG_ENCODE;
        const int res = pixGetXRes(p) > 0 ? 0 : 300;
        bad = pixConvertToPdfData(
            p, type, jpegQuality(m_jpegLum, m_jpegSet, -1), &data, &size, 0, 0, res, nullptr, nullptr, 0);
    } else {
        const int codec = tiffCodec(pixGetDepth(p), m_saveFileType, m_saveCompression);
        if (pixGetDepth(p) != 1) {
            // Leptonica's TIFF writer spends most of its time growing its
            // memory stream: deeper pages go to libtiff in whole strips.
            QByteArray tiff = tiffpages::encodeDeep(m_pix, codec != IFF_TIFF);
            if (tiff.isEmpty())
                raise(ImageError::WriteFailed, op, QStringLiteral("无法编码图像"));
            writeEncoded(target, key, pdf, std::move(tiff));
            return;
        }
        bad = pixWriteMemTiff(&data, &size, p, codec);
    }
    if (bad || !data) {
        if (data)
            lept_free(data);
        raise(ImageError::WriteFailed, op, QStringLiteral("无法编码图像"));
    }
    writeEncoded(target, key, pdf, takeLept(data, size));
}

void ImageControl::writeEncoded(const QString& target, const QString& key, bool pdf, QByteArray encoded)
{
    const QString op = QStringLiteral("Save");
    auto& pending = pendingFiles();
    if (!m_append) {
        pending.erase(key);
        QString why;
        if (!platform::fs::writeFileAtomic(target, encoded, &why))
            raise(ImageError::WriteFailed, op, why);
        return;
    }
    auto it = pending.find(key);
    if (it == pending.end() || it->second.pdf != pdf) {
        PendingFile file;
        file.pdf = pdf;
        if (QFileInfo(target).isFile()) {
            QFile f(target);
            QByteArray existing;
            if (f.open(QIODevice::ReadOnly))
                existing = f.readAll();
            if (pdf) {
                // Only a one-page PDF of our own can be continued: its
                // objects are laid out as our writer lays them out.
                if (!existing.startsWith("%PDF")
                    || existing.count("/Type /Page\n") + existing.count("/Type /Page ") != 1)
                    raise(ImageError::Unsupported, op, QStringLiteral("无法在此 PDF 文件后追加页"));
                file.pages.append(existing);
                file.pageCount = 1;
            } else {
                const int n = tiffpages::count(existing);
                if (n < 1)
                    raise(ImageError::Unsupported, op, QStringLiteral("无法在此文件后追加页"));
                file.pages.append(existing);
                file.pageCount = n;
            }
        }
        it = pending.insert_or_assign(key, std::move(file)).first;
    }
    it->second.pages.append(encoded);
    it->second.pageCount += 1;
}

void ImageControl::save()
{
    clearLastError();
    try {
        saveOrThrow();
    } catch (const ImagingError& e) {
        if (m_append && !m_saveFileName.isEmpty())
            pendingFiles().erase(pendingKey(m_saveFileName));
        fail(e.code(), e.text());
    } catch (const std::exception& e) {
        if (m_append && !m_saveFileName.isEmpty())
            pendingFiles().erase(pendingKey(m_saveFileName));
        fail(ImageError::WriteFailed, QStringLiteral("Save: ") + QString::fromUtf8(e.what()));
    }
}

bool ImageControl::hasAppendedFile(const QString& target)
{
    return pendingFiles().count(pendingKey(target)) > 0;
}

int ImageControl::appendedPageCount(const QString& target)
{
    auto it = pendingFiles().find(pendingKey(target));
    return it == pendingFiles().end() ? 0 : it->second.pageCount;
}

bool ImageControl::finishAppendedFile(const QString& target, QString* error)
{
    auto& pending = pendingFiles();
    auto it = pending.find(pendingKey(target));
    if (it == pending.end()) {
        if (error)
            *error = QStringLiteral("没有待完成的多页文件 ") + target;
        return false;
    }
    PendingFile file = std::move(it->second);
    pending.erase(it);
    QString why;
    QByteArray out;
    if (file.pdf) {
        out = concatPdf(file.pages, &why);
    } else {
        QList<tiffpages::PageRef> refs;
        for (const QByteArray& part : file.pages) {
            const int n = tiffpages::count(part);
            for (int i = 0; i < n; ++i)
                refs.append({ &part, i });
        }
        out = tiffpages::join(refs, &why);
    }
    if (out.isEmpty() || !platform::fs::writeFileAtomic(target, out, &why)) {
        if (error)
            *error = why;
        return false;
    }
    return true;
}

void ImageControl::discardAppendedFile(const QString& target)
{
    pendingFiles().erase(pendingKey(target));
}

} // namespace imaging
