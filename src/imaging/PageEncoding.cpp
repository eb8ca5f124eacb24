#include "imaging/PageEncoding.h"

#include "imaging/ImagingError.h"
#include "imaging/PdfPageWriter.h"
#include "imaging/TiffPages.h"

#include <leptonica/allheaders.h>

#include <algorithm>

namespace imaging {

namespace {

constexpr const char* kOp = "Save";

[[noreturn]] void encodingFailed()
{
    raiseError(ImageError::WriteFailed, kOp, QStringLiteral("无法编码图像"));
}

int jpegQuality(const SaveCodes& codes, bool compressed)
{
    // No compression asked of a JPEG target: the best quality that still
    // makes a sensible file. Otherwise quality = 100 - factor.
    if (!compressed)
        return 95;
    const int f = codes.jpegFactorSet ? codes.jpegFactor : kDefaultJpegFactor;
    return std::clamp(100 - f, 1, 100);
}

// Takes over what one of Leptonica's memory writers made.
QByteArray takeWritten(l_ok status, l_uint8* data, size_t size)
{
    if (status != 0 || !data) {
        if (data)
            lept_free(data);
        encodingFailed();
    }
    QByteArray out(reinterpret_cast<const char*>(data), qsizetype(size));
    lept_free(data);
    return out;
}

QByteArray encodeJpeg(const PixHandle& page, const SaveCodes& codes)
{
    // A JPEG always holds JFIF data: a 1-bit page is written as grey.
    Pix* p = page.get();
    PixHandle grey;
    if (page.depth() == 1) {
        grey = PixHandle::adopt(pixConvert1To8(nullptr, p, 255, 0));
        if (!grey)
            raiseError(ImageError::OperationFailed, kOp, QStringLiteral("内存不足"));
        grey.setResolution(page.xResolution(), page.yResolution());
        p = grey.get();
    }
    l_uint8* data = nullptr;
    size_t size = 0;
    const l_ok status
        = pixWriteMemJpeg(&data, &size, p, jpegQuality(codes, codes.compression != Compression::None), 0);
    return takeWritten(status, data, size);
}

QByteArray encodePdf(const PixHandle& page, const SaveCodes& codes)
{
    int type = L_FLATE_ENCODE;
    if (page.depth() == 1 && codes.pdfCompression != PdfCompression::Flate)
        type = L_G4_ENCODE;
    else if (page.depth() > 1 && codes.pdfCompression != PdfCompression::Flate
        && codes.pdfCompression != PdfCompression::Group4)
        type = L_JPEG_ENCODE;
    const int res = page.xResolution() > 0 ? 0 : 300;
    l_uint8* data = nullptr;
    size_t size = 0;
    const l_ok status = pixConvertToPdfData(
        page.get(), type, jpegQuality(codes, true), &data, &size, 0, 0, res, nullptr, nullptr, 0);
    // Leptonica's file leaves "endobj" off its page tree: the page goes out
    // in the layout every PDF of the save has.
    QByteArray pdf = PdfPageWriter::rewrite(takeWritten(status, data, size));
    if (pdf.isEmpty())
        encodingFailed();
    return pdf;
}

QByteArray encodeTiff(const PixHandle& page, const SaveCodes& codes)
{
    const bool compress
        = codes.fileType != FileType::TiffUncompressed && codes.compression != Compression::None;
    if (page.depth() != 1) {
        // Leptonica's TIFF writer spends most of its time growing its memory
        // stream: deeper pages go to libtiff in whole strips, in Deflate (see
        // tiffpages::encodeDeep for how its settings were measured).
        QByteArray tiff = tiffpages::encodeDeep(page, compress);
        if (tiff.isEmpty())
            encodingFailed();
        return tiff;
    }
    // G4 is lossless for 1 bit, and far the smallest.
    l_uint8* data = nullptr;
    size_t size = 0;
    const l_ok status = pixWriteMemTiff(&data, &size, page.get(), compress ? IFF_TIFF_G4 : IFF_TIFF);
    return takeWritten(status, data, size);
}

} // namespace

QByteArray encodePage(const PixHandle& page, const SaveCodes& codes)
{
    if (!page)
        raiseError(ImageError::NoImage, kOp, QStringLiteral("没有图像"));
    if (codes.fileType == FileType::Jpeg)
        return encodeJpeg(page, codes);
    if (codes.fileType == FileType::Pdf)
        return encodePdf(page, codes);
    return encodeTiff(page, codes);
}

} // namespace imaging
