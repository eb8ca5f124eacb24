#pragma once
// The size an image file declares for itself, read from its header before
// anything is decoded, and the bounds a page image must keep: no scanned
// sheet is larger than A0 at 600 dpi, and no page is held past 1 GiB. A file
// that declares more is refused before its decoder allocates anything.
#include <QByteArray>

#include <optional>

namespace imaging {

struct DeclaredSize {
    qint64 width = 0;
    qint64 height = 0;
    int bitsPerPixel = 0; // bits per sample times samples per pixel
    bool colourMap = false;
    // The fewest bytes of data that can hold a picture of this size in its
    // format (uncompressed PNM and BMP); 0 where compression leaves no such
    // floor. Data shorter than this is refused before anything is decoded.
    qint64 leastBytes = 0;
};

// A0 (841 × 1189 mm) at 600 dpi, in pixels, either way round.
constexpr qint64 kMaxShortSide = 19866;
constexpr qint64 kMaxLongSide = 28087;
// The page as held (1, 8 or 32 bits per pixel), in bytes.
constexpr qint64 kMaxDecodedBytes = qint64(1) << 30;

// The header of page `page` (from 1) of data in Leptonica's file format
// `format` (TIFF, JPEG, PNG, BMP, GIF, PNM, JPEG 2000, WebP). nullopt when
// the header cannot be read; a format whose data bounds its own size (no
// compression) gives a size of 0 × 0.
std::optional<DeclaredSize> declaredSize(const QByteArray& data, int format, int page);

// The bytes of the page as held once decoded (1, 8 or 32 bits per pixel).
qint64 decodedBytes(const DeclaredSize& size);

// True when the size is within the bounds above.
bool withinPageBounds(const DeclaredSize& size);

} // namespace imaging
