// ImageControl::saveUnchanged: G4 pages copied into TIFF and PDF targets
// without decoding (kept apart from the decoding save in ImageControl.cpp).
#include "imaging/ImageControl.h"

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
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    tiffdata::PageInfo info;
    const auto strip = tiffdata::g4Strip(data, page - 1, &info);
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
        else if (tiffdata::pageCount(data) == 1)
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
