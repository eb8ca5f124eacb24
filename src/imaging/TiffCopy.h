#pragma once
// The raw page copy of TiffPages.cpp, shared with the streamed multi-page
// writer (TiffPageWriter): a page's tags and strips copied without decoding,
// and the shape a copied page must read back with. Both ends are handles of
// tiffclient.
#include <QString>

#include <tiffio.h>

#include <cstdint>
#include <vector>

namespace imaging::tiffpages::detail {

// What a copied page must match when the result is read back.
struct PageShape {
    std::uint32_t width = 0, height = 0, strips = 0;
    std::uint16_t bits = 0, samples = 0, compression = 0;
    std::uint64_t bytes = 0;

    bool operator==(const PageShape&) const = default;
};

PageShape shapeOf(TIFF* t);
// Copies the directory in stands at into out as its next page, strips as
// they stand, and writes that directory. sourceSize bounds the strips'
// claimed sizes. False (and *why) when the page cannot be copied raw.
bool copyPage(
    TIFF* in, bool sourceBig, qint64 sourceSize, TIFF* out, bool outBig, PageShape* shape, QString* why);
// True when r (at its first directory) holds exactly the given pages.
bool readsBack(TIFF* r, const std::vector<PageShape>& shapes);

} // namespace imaging::tiffpages::detail
