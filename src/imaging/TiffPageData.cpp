/*
 * Reads one page of TIFF bytes through a tiffclient handle opened on the data in place. It serves
 * three uses: the page's shape and codec, its G4 coded strip taken raw, and a full row-by-row
 * decode that proves the page shows whole. readInfo gathers the tags the first two share.
 * g4PagePdf wraps a strip from g4Strip into a one-page PDF through Leptonica's compressed-data
 * path and PdfPageWriter::rewrite, without decoding the picture. Each function opens its own
 * handle, so calls share no state.
 */
#include "imaging/TiffPageData.h"

#include "imaging/PdfPageWriter.h"
#include "imaging/TiffClient.h"

#include <leptonica/allheaders.h>
#include <tiffio.h>

#include <cstring>
#include <new>
#include <vector>

namespace imaging::tiffdata {

namespace {

// Width and length are required. The other tags fall back to libtiff's defaults, and a page
// without a photometric tag keeps min-is-white. A resolution in centimetres becomes dots per inch:
// 118.11 per cm gives about 300.
std::optional<PageInfo> readInfo(TIFF* t)
{
    PageInfo info;
    uint32_t w = 0, h = 0;
    uint16_t bps = 1, spp = 1, comp = COMPRESSION_NONE, photo = PHOTOMETRIC_MINISWHITE;
    if (!TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h))
        return std::nullopt;
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &comp);
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photo);
    float xres = 0;
    uint16_t unit = RESUNIT_INCH;
    if (!TIFFGetField(t, TIFFTAG_XRESOLUTION, &xres))
        xres = 0;
    TIFFGetFieldDefaulted(t, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (unit == RESUNIT_CENTIMETER)
        xres *= 2.54f;
    info.width = int(w);
    info.height = int(h);
    info.bitsPerSample = bps;
    info.samplesPerPixel = spp;
    info.compression = comp;
    info.photometric = photo;
    // A tiled page reports 0 strips, which g4Strip's one-strip test then refuses.
    info.strips = TIFFIsTiled(t) ? 0 : int(TIFFNumberOfStrips(t));
    info.xResolution = xres;
    return info;
}

} // namespace

std::optional<PageInfo> pageInfo(const QByteArray& tiff, int page)
{
    tiffclient::MemStream m;
    const tiffclient::TiffPtr t = tiffclient::openData(m, tiff);
    // setPage also fails on a null handle, so data libtiff cannot open gives nullopt here.
    if (!tiffclient::setPage(t.get(), page))
        return std::nullopt;
    return readInfo(t.get());
}

std::optional<QByteArray> g4Strip(const QByteArray& tiff, int page, PageInfo* infoOut)
{
    tiffclient::MemStream m;
    const tiffclient::TiffPtr t = tiffclient::openData(m, tiff);
    if (!tiffclient::setPage(t.get(), page))
        return std::nullopt;
    const auto info = readInfo(t.get());
    uint16_t fill = FILLORDER_MSB2LSB, orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(t.get(), TIFFTAG_FILLORDER, &fill);
    TIFFGetFieldDefaulted(t.get(), TIFFTAG_ORIENTATION, &orientation);
    // If any of these differs, the strip is not the data a plain G4 coder would write, and the raw
    // copy is refused.
    if (!info || info->compression != COMPRESSION_CCITTFAX4 || info->bitsPerSample != 1
        || info->samplesPerPixel != 1 || info->strips != 1 || info->photometric != PHOTOMETRIC_MINISWHITE
        || fill != FILLORDER_MSB2LSB || orientation != ORIENTATION_TOPLEFT)
        return std::nullopt;
    uint64_t* counts = nullptr;
    // The claimed byte count must be nonzero and no larger than the whole data, so a forged tag
    // cannot size the buffer below.
    if (!TIFFGetField(t.get(), TIFFTAG_STRIPBYTECOUNTS, &counts) || !counts || counts[0] == 0
        || counts[0] > uint64_t(tiff.size()))
        return std::nullopt;
    QByteArray strip(qsizetype(counts[0]), Qt::Uninitialized);
    const tmsize_t got = TIFFReadRawStrip(t.get(), 0, strip.data(), tmsize_t(strip.size()));
    // A short read means the strip did not come whole, and a partial strip is refused.
    if (got != tmsize_t(strip.size()))
        return std::nullopt;
    if (infoOut)
        *infoOut = *info;
    return strip;
}

bool decodesWhole(const QByteArray& tiff, int page, QString* why)
{
    auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    tiffclient::MemStream m;
    const tiffclient::TiffPtr t = tiffclient::openWatched(m, tiff);
    if (!tiffclient::setPage(t.get(), page) || TIFFIsTiled(t.get()))
        return fail(QStringLiteral("TIFF 页不存在"));
    // Only what the decoding says counts, not what reading the tags said.
    m.errors.clear();
    m.warnings.clear();
    uint32_t h = 0;
    TIFFGetField(t.get(), TIFFTAG_IMAGELENGTH, &h);
    const tmsize_t rowBytes = TIFFScanlineSize(t.get());
    // A page with no rows, or no row size, has nothing to decode.
    if (h == 0 || rowBytes <= 0)
        return fail(QStringLiteral("TIFF 页没有尺寸"));
    std::vector<unsigned char> row;
    // The buffer follows the page's width, so running out of memory becomes a failure text instead
    // of an exception.
    try {
        row.resize(size_t(rowBytes));
    } catch (const std::bad_alloc&) {
        return fail(QStringLiteral("内存不足"));
    }
    // Each row is decoded into the same buffer. The walk ends at the first row whose read fails or
    // that leaves an error or warning behind. The text counts rows from 1 and adds the message,
    // the error before the warning.
    for (uint32_t y = 0; y < h; ++y) {
        if (TIFFReadScanline(t.get(), row.data(), y, 0) < 0 || !m.errors.isEmpty() || !m.warnings.isEmpty())
            return fail(QStringLiteral("第 %1 行无法解码").arg(y + 1)
                + (m.errors.isEmpty() && m.warnings.isEmpty()
                        ? QString()
                        : QStringLiteral(": ") + (m.errors.isEmpty() ? m.warnings : m.errors)));
    }
    return true;
}

QByteArray g4PagePdf(const QByteArray& strip, const PageInfo& info, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    // Allocated with Leptonica's allocator, so l_CIDataDestroy and the PDF writer can free it.
    auto* cid = static_cast<L_COMP_DATA*>(lept_calloc(1, sizeof(L_COMP_DATA)));
    if (!cid)
        return fail(QStringLiteral("内存不足"));
    cid->datacomp = static_cast<l_uint8*>(lept_calloc(size_t(strip.size()), 1));
    if (!cid->datacomp) {
        l_CIDataDestroy(&cid);
        return fail(QStringLiteral("内存不足"));
    }
    std::memcpy(cid->datacomp, strip.constData(), size_t(strip.size()));
    cid->type = L_G4_ENCODE;
    cid->nbytescomp = size_t(strip.size());
    cid->w = info.width;
    cid->h = info.height;
    cid->bps = 1;
    cid->spp = 1;
    cid->minisblack = 0;
    // Bytes of the decoded picture at one bit a pixel, each row padded to a byte: width 2481 and
    // height 3508 give 311 × 3508 = 1090988.
    cid->nbytes = size_t((info.width + 7) / 8) * size_t(info.height);
    // The PDF save's rule: a page without a resolution is taken as 300 dpi.
    cid->res = info.xResolution > 0 ? int(info.xResolution + 0.5f) : 300;
    l_uint8* data = nullptr;
    size_t size = 0;
    // The PDF writer takes the compressed data over and frees it.
    const l_ok bad = cidConvertToPdfData(cid, nullptr, &data, &size);
    if (bad || !data) {
        // Output Leptonica made before failing is freed here.
        if (data)
            lept_free(data);
        return fail(QStringLiteral("无法生成 PDF 页"));
    }
    QByteArray out(reinterpret_cast<const char*>(data), qsizetype(size));
    lept_free(data);
    QString why;
    out = PdfPageWriter::rewrite(out, &why);
    // An empty rewrite is a failure, and its reason is appended to the error text.
    if (out.isEmpty())
        return fail(QStringLiteral("无法生成 PDF 页：") + why);
    return out;
}

} // namespace imaging::tiffdata
