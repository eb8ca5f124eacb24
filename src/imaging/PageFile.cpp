#include "imaging/PageFile.h"

#include "imaging/DeclaredSize.h"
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

// The page's declared size checked before the decoder allocates it (a file
// of a few bytes can declare gigabytes), then the page decoded. bytes hold
// the whole file, or with alone the page taken by itself (its header is the
// page's own, so the check reads it there).
PixHandle checkedDecode(const QByteArray& bytes, int format, int page, bool alone, const QString& fileName)
{
    constexpr const char* op = "Load";
    const std::optional<DeclaredSize> declared = declaredSize(bytes, format, alone ? 1 : page);
    if (!declared)
        raiseError(ImageError::ReadFailed, op, QStringLiteral("图像文件已损坏 ") + fileName);
    if (!withinPageBounds(*declared))
        raiseError(ImageError::ReadFailed, op,
            QStringLiteral("图像过大（%1 × %2 像素） ").arg(declared->width).arg(declared->height)
                + fileName);
    const auto* data = reinterpret_cast<const l_uint8*>(bytes.constData());
    PixHandle pix;
    if (alone)
        pix = PixHandle::adopt(pixReadMemTiff(data, size_t(bytes.size()), 0));
    else if (L_FORMAT_IS_TIFF(format))
        pix = PixHandle::adopt(pixReadMemTiff(data, size_t(bytes.size()), page - 1));
    else
        pix = PixHandle::adopt(pixReadMem(data, size_t(bytes.size())));
    pix = normalise(std::move(pix));
    if (!pix)
        raiseError(ImageError::ReadFailed, op, QStringLiteral("无法读取图像文件 ") + fileName);
    return pix;
}

void checkPageNumber(int page, int pages, const QString& fileName)
{
    constexpr const char* op = "Load";
    if (pages < 1)
        raiseError(ImageError::ReadFailed, op, QStringLiteral("图像文件已损坏 ") + fileName);
    if (page < 1 || page > pages)
        raiseError(ImageError::PageOutOfRange, op,
            QStringLiteral("页码 %1 超出范围 (共 %2 页)").arg(page).arg(pages));
}

// A page of a multi-page TIFF that a SourceScope keeps open: the page alone,
// copied without decoding from the scope's reading of the file, decodes as
// the same page of the whole file. nullopt when the scope does not keep the
// file so, it holds one page, or the page cannot be copied so: it is then
// read from the whole file.
std::optional<PixHandle> keptPage(const QString& fileName, int page)
{
    const std::optional<int> pages = source::tiffPageCount(fileName);
    if (!pages || *pages <= 1)
        return std::nullopt;
    checkPageNumber(page, *pages, fileName);
    const std::optional<QByteArray> alone = source::tiffPage(fileName, page - 1);
    if (!alone)
        return std::nullopt;
    return checkedDecode(*alone, formatOf(*alone), 1, true, fileName);
}

} // namespace

PixHandle decode(const QByteArray& data, int page, const QString& fileName)
{
    constexpr const char* op = "Load";
    const int format = formatOf(data);
    if (format == IFF_UNKNOWN)
        raiseError(ImageError::ReadFailed, op, QStringLiteral("无法识别的图像文件 ") + fileName);
    checkPageNumber(page, pageCountOf(data, format), fileName);
    if (format == IFF_JFIF_JPEG && !jpegComplete(data))
        raiseError(ImageError::ReadFailed, op, QStringLiteral("图像文件不完整 ") + fileName);
    return checkedDecode(data, format, page, false, fileName);
}

PixHandle read(const QString& fileName, int page)
{
    if (std::optional<PixHandle> pix = keptPage(fileName, page))
        return std::move(*pix);
    return decode(readAll(fileName, "Load"), page, fileName);
}

int pageCount(const QString& fileName)
{
    constexpr const char* op = "PageCount";
    const std::optional<int> kept = source::tiffPageCount(fileName);
    if (kept && *kept >= 1)
        return *kept;
    const QByteArray data = readAll(fileName, op);
    const int format = formatOf(data);
    const int pages = format == IFF_UNKNOWN ? -1 : pageCountOf(data, format);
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
