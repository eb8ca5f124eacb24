// ImageControl::saveUnchanged: G4 pages copied into TIFF and PDF targets
// without decoding (kept apart from the decoding save in ImageControl.cpp).
#include "imaging/ImageControl.h"

#include "imaging/DeclaredSize.h"
#include "imaging/SourceScope.h"
#include "imaging/TiffPageData.h"
#include "imaging/TiffPages.h"

#include <QFile>

namespace imaging {

namespace {

// Why a G4 page, copied as it stands, would be a page that cannot be shown:
// larger than the page bounds, or coded data that does not decode whole.
// Empty when it can be copied.
QString unshowable(const QByteArray& tiff, int page, const tiffdata::PageInfo& info, const QString& source)
{
    const DeclaredSize size { info.width, info.height, 1, false };
    if (!withinPageBounds(size))
        return QStringLiteral("图像过大（%1 × %2 像素） ").arg(info.width).arg(info.height) + source;
    QString why;
    if (!tiffdata::decodesWhole(tiff, page, &why))
        return QStringLiteral("无法读取图像文件 ") + source + QStringLiteral("（") + why
            + QStringLiteral("）");
    return QString();
}

} // namespace

bool ImageControl::saveUnchanged(const QString& source, int page)
{
    const bool pdf = m_saveFileType == FileType::Pdf;
    const bool g4Tiff = m_saveFileType == FileType::TiffBitonal && m_saveCompression == Compression::Group4;
    const bool g4Pdf = pdf && m_pdfCompression != PdfCompression::Flate;
    if ((!g4Tiff && !g4Pdf) || m_saveFileName.isEmpty() || page < 1)
        return false;
    // Inside a SourceScope a multi-page file is read in place, its page
    // taken alone from the one reading, reached from the page before.
    const std::optional<int> keptPages = imaging::source::tiffPageCount(source);
    const std::optional<QByteArray> alone
        = keptPages && *keptPages > 1 ? imaging::source::tiffPage(source, page - 1) : std::nullopt;
    QByteArray data;
    if (!alone) {
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        data = file.readAll();
    }
    const QByteArray& tiff = alone ? *alone : data;
    const int at = alone ? 0 : page - 1;
    tiffdata::PageInfo info;
    const auto strip = tiffdata::g4Strip(tiff, at, &info);
    if (!strip)
        return false;

    clearLastError();
    clearPicture();
    const QString target = m_saveFileName;
    auto failed = [&](ImageError code, const QString& text) {
        if (m_append)
            discardAppendedFile(target);
        fail(code, text);
    };
    // The page is read as a load would read it, and refused as a load would
    // refuse it: nothing is written.
    if (const QString why = unshowable(tiff, at, info, source); !why.isEmpty()) {
        failed(ImageError::ReadFailed, operationText("Load", why));
        return true;
    }
    try {
        QString why;
        QByteArray encoded;
        if (pdf)
            encoded = tiffdata::g4PagePdf(*strip, info, &why);
        else if (alone)
            encoded = *alone;
        else if (tiffpages::count(data) == 1)
            encoded = data;
        else
            encoded = tiffpages::join({ { &data, page - 1 } }, &why);
        if (encoded.isEmpty())
            throw ImagingError(ImageError::WriteFailed, QStringLiteral("Save: ") + why);
        writeEncoded(pdf, std::move(encoded));
    } catch (const ImagingError& e) {
        failed(e.code(), e.text());
    } catch (const std::exception& e) {
        failed(ImageError::WriteFailed, QStringLiteral("Save: ") + QString::fromUtf8(e.what()));
    }
    return true;
}

} // namespace imaging
