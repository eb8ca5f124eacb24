// An image file from outside: loading any bytes is safe, and what loads is
// a page as the program expects one (1, 8 or 24 bits, a real size, a page
// count within the cap).
#include "FuzzCheck.h"
#include "FuzzFolder.h"

#include "imaging/ImageControl.h"
#include "imaging/TiffPages.h"

#include <QFile>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzzfolder::batch() + QStringLiteral("/input.img");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    imaging::ImageControl img;
    int pages = 0;
    try {
        pages = img.pageCount(path);
    } catch (const std::exception&) {
        pages = 0;
    }
    fuzzcheck::require(pages >= 0 && pages <= imaging::tiffpages::kMaxPages, "a page count within the cap");
    for (int page : { 1, pages }) {
        if (page < 1)
            continue;
        img.setPageNumber(page);
        img.load(path);
        if (img.lastError() != 0) {
            fuzzcheck::require(!img.hasImage(), "a failed load leaves no image");
            continue;
        }
        const int bpp = img.bitsPerPixel();
        fuzzcheck::require(bpp == 1 || bpp == 8 || bpp == 24, "a loaded page of 1, 8 or 24 bits");
        fuzzcheck::require(img.width() > 0 && img.height() > 0, "a loaded page has a size");
    }
    return 0;
}
