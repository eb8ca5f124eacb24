// TIFF pages from outside read for their page information and G4 data: any
// bytes are safe to read; a page past the count has none; a G4 strip is
// only given for a 1-bit min-is-white G4 page in one strip, is no larger
// than the data it came from, and comes with that page's information; and
// such a page within the page bounds is safe to decode for the check.
#include "FuzzCheck.h"

#include "imaging/DeclaredSize.h"
#include "imaging/TiffPageData.h"
#include "imaging/TiffPages.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace td = imaging::tiffdata;
    const QByteArray tiff(reinterpret_cast<const char*>(data), qsizetype(size));
    const int n = imaging::tiffpages::count(tiff);
    // The first and last pages, the one past the end and one before the start.
    for (const int page : { 0, n - 1, n, -1 }) {
        const std::optional<td::PageInfo> info = td::pageInfo(tiff, page);
        if (n >= 1)
            fuzzcheck::require(!info || (page >= 0 && page < n), "no page past the count");
        td::PageInfo stripInfo;
        const std::optional<QByteArray> strip = td::g4Strip(tiff, page, &stripInfo);
        if (!strip)
            continue;
        fuzzcheck::require(!strip->isEmpty() && strip->size() <= tiff.size(), "a strip within the data");
        fuzzcheck::require(stripInfo.compression == td::kG4 && stripInfo.bitsPerSample == 1
                && stripInfo.samplesPerPixel == 1 && stripInfo.strips == 1 && stripInfo.photometric == 0,
            "a strip of a one-strip G4 page");
        fuzzcheck::require(info && info->width == stripInfo.width && info->height == stripInfo.height
                && info->compression == stripInfo.compression,
            "the strip's page as the page information reads it");
        if (imaging::withinPageBounds({ stripInfo.width, stripInfo.height, 1, false }))
            td::decodesWhole(tiff, page);
    }
    return 0;
}
