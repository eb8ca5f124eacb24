#pragma once
// Multi-page TIFF files built and cut without decoding any page: the page
// directories (IFDs) of single- or multi-page TIFF data are copied with their
// values and strips into one new file. Only classic TIFF in one byte order;
// sub-IFD, Exif and GPS links are dropped (our writer makes none).
#include "imaging/PixHandle.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace imaging::tiffpages {

struct PageRef {
    const QByteArray* data; // a whole TIFF file
    int page; // from 0
};

// Number of pages of TIFF data; -1 when it is not readable TIFF.
int count(const QByteArray& tiff);
// One TIFF file holding the given pages in order. Empty (and *error set) when
// a source is not readable TIFF, the byte orders differ or a page is missing.
QByteArray join(const QList<PageRef>& pages, QString* error = nullptr);

// A one-page TIFF of an 8-bit grey or 32-bit colour image (written as RGB),
// strips of about 64 KB. compress: Deflate (zlib, run-length strategy) over
// TIFF's horizontal predictor, the fastest lossless form we measured on
// scanned A4 pages at a size close to the best; otherwise no compression.
// Empty when the image is of another depth or memory runs out.
QByteArray encodeDeep(const PixHandle& pix, bool compress);

} // namespace imaging::tiffpages
