#include "imaging/PageFile.h"

#include "imaging/DeclaredSize.h"
#include "imaging/GifBlocks.h"
#include "imaging/ImagingError.h"
#include "imaging/Normalise.h"
#include "imaging/SourceScope.h"
#include "imaging/TiffPages.h"
#include "platform/FileSystem.h"

#include <leptonica/allheaders.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace imaging::pagefile {

namespace {

QByteArray readAll(const QString& fileName, const char* op)
{
    QFileInfo info(fileName);
    if (!info.exists() || !info.isFile())
        raiseError(ImageError::FileNotFound, op, QStringLiteral("找不到文件 ") + fileName);
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        raiseError(ImageError::ReadFailed, op, QStringLiteral("无法打开文件 ") + fileName);
    QByteArray data = f.readAll();
    if (data.isEmpty())
        raiseError(ImageError::ReadFailed, op, QStringLiteral("文件为空 ") + fileName);
    return data;
}

int formatOf(const QByteArray& data)
{
    if (data.size() < 12)
        return IFF_UNKNOWN;
    l_int32 format = IFF_UNKNOWN;
    if (findFileFormatBuffer(reinterpret_cast<const l_uint8*>(data.constData()), &format) != 0)
        return IFF_UNKNOWN;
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

} // namespace

namespace {

// decode's work. kept: the file is the one a SourceScope keeps, whose page
// count is counted once and whose pages are reached one from another.
PixHandle decodePage(const QByteArray& whole, int page, const QString& fileName, bool kept)
{
    constexpr const char* op = "Load";
    const int format = formatOf(whole);
    // A GIF's page is its first image: the decoder, which decodes and holds
    // every image it is given, is given that one alone.
    const QByteArray data = format == IFF_GIF ? gifblocks::firstImageOnly(whole) : whole;
    if (format == IFF_UNKNOWN)
        raiseError(ImageError::ReadFailed, op, QStringLiteral("无法识别的图像文件 ") + fileName);
    const bool tiff = L_FORMAT_IS_TIFF(format);
    const std::optional<int> keptPages = kept && tiff ? source::tiffPageCount(fileName) : std::nullopt;
    const int pages = keptPages ? *keptPages : pageCountOf(data, format);
    if (pages < 1)
        raiseError(ImageError::ReadFailed, op, QStringLiteral("图像文件已损坏 ") + fileName);
    if (page < 1 || page > pages)
        raiseError(ImageError::PageOutOfRange, op,
            QStringLiteral("页码 %1 超出范围 (共 %2 页)").arg(page).arg(pages));
    if (format == IFF_JFIF_JPEG && !jpegComplete(data))
        raiseError(ImageError::ReadFailed, op, QStringLiteral("图像文件不完整 ") + fileName);
    // The page alone, copied without decoding from the kept reading, decodes
    // as the same page of the whole file; one that cannot be copied so is
    // read from the whole file. Its header is the page's own, so the size
    // check below reads it there instead of walking the file from its first
    // page again.
    const std::optional<QByteArray> alone
        = kept && tiff && pages > 1 ? source::tiffPage(fileName, page - 1) : std::nullopt;
    // The size is checked before the decoder allocates it: a file of a few
    // bytes can declare gigabytes.
    const std::optional<DeclaredSize> declared
        = alone ? declaredSize(*alone, format, 1) : declaredSize(data, format, page);
    if (!declared)
        raiseError(ImageError::ReadFailed, op, QStringLiteral("图像文件已损坏 ") + fileName);
    if (!withinPageBounds(*declared))
        raiseError(ImageError::ReadFailed, op,
            QStringLiteral("图像过大（%1 × %2 像素） ").arg(declared->width).arg(declared->height)
                + fileName);
    // Data too short for what its header declares is refused before the
    // decoder allocates the picture it would never fill.
    if (data.size() < declared->leastBytes)
        raiseError(ImageError::ReadFailed, op, QStringLiteral("图像文件不完整 ") + fileName);
    const auto* bytes = reinterpret_cast<const l_uint8*>(data.constData());
    PixHandle pix;
    if (alone)
        pix = PixHandle::adopt(
            pixReadMemTiff(reinterpret_cast<const l_uint8*>(alone->constData()), size_t(alone->size()), 0));
    else if (tiff)
        pix = PixHandle::adopt(pixReadMemTiff(bytes, size_t(data.size()), page - 1));
    else
        pix = PixHandle::adopt(pixReadMem(bytes, size_t(data.size())));
    pix = normalise(std::move(pix));
    if (!pix)
        raiseError(ImageError::ReadFailed, op, QStringLiteral("无法读取图像文件 ") + fileName);
    return pix;
}

// The file's data: kept by a SourceScope when one lives, else read now.
QByteArray dataOf(const QString& fileName, const char* op, bool* kept)
{
    if (std::optional<QByteArray> data = source::data(fileName)) {
        *kept = true;
        return *data;
    }
    *kept = false;
    return readAll(fileName, op);
}

} // namespace

PixHandle decode(const QByteArray& data, int page, const QString& fileName)
{
    return decodePage(data, page, fileName, false);
}

PixHandle read(const QString& fileName, int page)
{
    bool kept = false;
    const QByteArray data = dataOf(fileName, "Load", &kept);
    return decodePage(data, page, fileName, kept);
}

int pageCount(const QString& fileName)
{
    constexpr const char* op = "PageCount";
    bool kept = false;
    const QByteArray data = dataOf(fileName, op, &kept);
    const int format = formatOf(data);
    const std::optional<int> keptPages
        = kept && L_FORMAT_IS_TIFF(format) ? source::tiffPageCount(fileName) : std::nullopt;
    const int pages = format == IFF_UNKNOWN ? -1 : keptPages ? *keptPages : pageCountOf(data, format);
    if (pages < 1)
        raiseError(ImageError::ReadFailed, op, QStringLiteral("无法读取图像文件 ") + fileName);
    return pages;
}

void deletePage(const QString& fileName, int page)
{
    constexpr const char* op = "DeletePage";
    const QByteArray data = readAll(fileName, op);
    const int pages = tiffpages::count(data);
    if (pages < 1)
        raiseError(ImageError::ReadFailed, op, QStringLiteral("不是多页 TIFF 文件 ") + fileName);
    if (page < 1 || page > pages)
        raiseError(ImageError::PageOutOfRange, op, QStringLiteral("页码超出范围"));
    // A file is never left without pages: deleting the only page is the
    // caller's file delete, not a page delete.
    if (pages == 1)
        raiseError(ImageError::BadArgument, op, QStringLiteral("不能删除唯一的一页"));
    QList<tiffpages::PageRef> keep;
    for (int i = 0; i < pages; ++i)
        if (i != page - 1)
            keep.append({ &data, i });
    QString why;
    const QByteArray out = tiffpages::join(keep, &why);
    if (out.isEmpty())
        raiseError(ImageError::ReadFailed, op, why);
    if (!platform::fs::writeFileAtomic(fileName, out, &why))
        raiseError(ImageError::WriteFailed, op, why);
}

} // namespace imaging::pagefile
