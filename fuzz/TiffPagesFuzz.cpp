// Multi-page TIFF from outside: counting, joining and cutting any bytes is
// safe, stays within the page cap, and a join counts back.
#include "FuzzCheck.h"

#include "imaging/TiffPages.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace tp = imaging::tiffpages;
    const QByteArray tiff(reinterpret_cast<const char*>(data), qsizetype(size));
    const int n = tp::count(tiff);
    fuzzcheck::require(n == -1 || (n >= 1 && n <= tp::kMaxPages), "a count within the cap");
    if (n < 1)
        return 0;
    // A join of the first and last pages, and a cut of the first page.
    QList<tp::PageRef> ends { { &tiff, 0 }, { &tiff, n - 1 } };
    const QByteArray joined = tp::join(ends);
    fuzzcheck::require(joined.isEmpty() || tp::count(joined) == 2, "a join counts back");
    if (n > 1 && n <= 64) {
        QList<tp::PageRef> rest;
        for (int i = 1; i < n; ++i)
            rest.append({ &tiff, i });
        const QByteArray cut = tp::join(rest);
        fuzzcheck::require(cut.isEmpty() || tp::count(cut) == n - 1, "a page delete counts back");
    }
    return 0;
}
