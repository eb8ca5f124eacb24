// ImageControl::saveUnchanged: G4 pages copied into TIFF and PDF targets
// without decoding (kept apart from the decoding save in ImageControl.cpp).
#include "imaging/ImageControl.h"

#include "imaging/SourceScope.h"
#include "imaging/TiffPageData.h"
#include "imaging/TiffPages.h"

#include <QFile>

namespace imaging {

bool ImageControl::saveUnchanged(const QString& source, int page)
{
    const bool pdf = m_saveFileType == FileType::Pdf;
    const bool g4Tiff = m_saveFileType == FileType::TiffBitonal && m_saveCompression == Compression::Group4;
    const bool g4Pdf = pdf && m_pdfCompression != PdfCompression::Flate;
    if ((!g4Tiff && !g4Pdf) || m_saveFileName.isEmpty() || page < 1)
        return false;
    // Inside a SourceScope the file is read once and its page taken alone
    // from the one reading, reached from the page before.
    const std::optional<QByteArray> kept = imaging::source::data(source);
    QByteArray data;
    if (kept) {
        data = *kept;
    } else {
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        data = file.readAll();
    }
    const std::optional<int> keptPages = kept ? imaging::source::tiffPageCount(source) : std::nullopt;
    const std::optional<QByteArray> alone
        = keptPages && *keptPages > 1 ? imaging::source::tiffPage(source, page - 1) : std::nullopt;
    tiffdata::PageInfo info;
    const auto strip = alone ? tiffdata::g4Strip(*alone, 0, &info) : tiffdata::g4Strip(data, page - 1, &info);
    if (!strip)
        return false;

    clearLastError();
    clearPicture();
    const QString target = m_saveFileName;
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
        if (m_append)
            discardAppendedFile(target);
        fail(e.code(), e.text());
    } catch (const std::exception& e) {
        if (m_append)
            discardAppendedFile(target);
        fail(ImageError::WriteFailed, QStringLiteral("Save: ") + QString::fromUtf8(e.what()));
    }
    return true;
}

} // namespace imaging
