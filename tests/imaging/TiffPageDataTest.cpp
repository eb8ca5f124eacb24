// What the page reader gives for pages made by other programs (every common
// codec, strips and tiles, both byte orders) and for hostile files: each
// page's information as libtiff reads it, and a G4 page's coded data only
// for a one-strip, min-is-white G4 page in the usual bit order. libtiff's
// complaints about hostile files stay with the reader: the process's own
// libtiff handlers are neither called nor replaced.
#include "imaging/TiffPageData.h"

#include "TiffFiles.h"
#include "imaging/TiffPages.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <optional>
#include <tuple>

namespace tiffdata = imaging::tiffdata;

namespace {

using tifffiles::fixture;

auto fieldsOf(const tiffdata::PageInfo& i)
{
    return std::make_tuple(i.width, i.height, i.bitsPerSample, i.samplesPerPixel, i.compression,
        i.photometric, i.strips, i.xResolution);
}

constexpr int kPackBits = 32773;
constexpr int kG3 = 3;

struct PageCase {
    const char* what;
    const char* file; // nullptr: bytes that are not TIFF
    int page;
    std::optional<tiffdata::PageInfo> info;
    int g4StripBytes; // 0: no G4 strip is given
};

class TiffPageReader : public ::testing::TestWithParam<PageCase> { };

TEST_P(TiffPageReader, ReadsWhatThePageHolds)
{
    const PageCase& c = GetParam();
    const QByteArray data = c.file ? fixture(c.file) : QByteArray("II*\0not a directory at all", 26);
    const std::optional<tiffdata::PageInfo> info = tiffdata::pageInfo(data, c.page);
    ASSERT_EQ(info.has_value(), c.info.has_value());
    if (info) {
        EXPECT_EQ(fieldsOf(*info), fieldsOf(*c.info));
    }
    tiffdata::PageInfo stripInfo;
    const std::optional<QByteArray> strip = tiffdata::g4Strip(data, c.page, &stripInfo);
    ASSERT_EQ(strip.has_value(), c.g4StripBytes > 0);
    if (strip) {
        EXPECT_EQ(strip->size(), c.g4StripBytes);
        EXPECT_EQ(fieldsOf(stripInfo), fieldsOf(*c.info));
        // The page copied alone holds the very same coded data.
        const QByteArray alone = imaging::tiffpages::join({ { &data, c.page } });
        EXPECT_EQ(tiffdata::g4Strip(alone, 0), strip);
    }
}

// width, height, bits per sample, samples per pixel, compression,
// photometric, strips (0 when tiled), x resolution
INSTANTIATE_TEST_SUITE_P(Pages, TiffPageReader,
    ::testing::Values(PageCase { "G4 page in one strip", "g4-msb.tif", 0,
                          tiffdata::PageInfo { 96, 64, 1, 1, tiffdata::kG4, 0, 1, 300 }, 30 },
        PageCase { "G4 page of the reversed bit order", "g4-lsb.tif", 0,
            tiffdata::PageInfo { 96, 64, 1, 1, tiffdata::kG4, 0, 1, 300 }, 0 },
        PageCase { "G3 page", "g3-2d.tif", 0, tiffdata::PageInfo { 96, 64, 1, 1, kG3, 0, 1, 300 }, 0 },
        PageCase { "LZW grey page", "lzw-predictor.tif", 0,
            tiffdata::PageInfo { 96, 64, 8, 1, tiffdata::kLzw, 1, 1, 0 }, 0 },
        PageCase { "JPEG grey page in four strips", "jpeg-grey.tif", 0,
            tiffdata::PageInfo { 96, 64, 8, 1, tiffdata::kJpeg, 1, 4, 0 }, 0 },
        PageCase { "JPEG YCbCr page", "jpeg-ycbcr.tif", 0,
            tiffdata::PageInfo { 96, 64, 8, 3, tiffdata::kJpeg, 6, 4, 0 }, 0 },
        PageCase { "Deflate RGB page in four strips", "zip-predictor-rgb.tif", 0,
            tiffdata::PageInfo { 96, 64, 8, 3, tiffdata::kDeflate, 2, 4, 0 }, 0 },
        PageCase { "Deflate RGB page in tiles", "zip-tiled-rgb.tif", 0,
            tiffdata::PageInfo { 96, 64, 8, 3, tiffdata::kDeflate, 2, 0, 0 }, 0 },
        PageCase { "first page of a big-endian file", "packbits-be-3pages.tif", 0,
            tiffdata::PageInfo { 96, 64, 8, 1, kPackBits, 1, 1, 0 }, 0 },
        PageCase { "second page of a big-endian file", "packbits-be-3pages.tif", 1,
            tiffdata::PageInfo { 96, 64, 1, 1, kPackBits, 0, 1, 300 }, 0 },
        PageCase { "third page of a big-endian file", "packbits-be-3pages.tif", 2,
            tiffdata::PageInfo { 96, 64, 8, 3, kPackBits, 2, 1, 0 }, 0 },
        PageCase { "page past the last", "packbits-be-3pages.tif", 3, std::nullopt, 0 },
        PageCase { "page before the first", "packbits-be-3pages.tif", -1, std::nullopt, 0 },
        PageCase { "page past the page cap", "g4-msb.tif", imaging::tiffpages::kMaxPages, std::nullopt, 0 },
        PageCase { "second page of a chain that loops", "hostile-loop.tif", 1,
            tiffdata::PageInfo { 96, 64, 1, 1, tiffdata::kG4, 0, 1, 300 }, 30 },
        PageCase { "page where a chain that loops comes back", "hostile-loop.tif", 2, std::nullopt, 0 },
        PageCase { "bytes that are not TIFF", nullptr, 0, std::nullopt, 0 }),
    testenv::rowsNamedBy(&PageCase::what));

int g_processMessages = 0;

void countMessage(const char*, const char*, va_list)
{
    ++g_processMessages;
}

TEST(TiffPageReaderMessages, StayWithTheReader)
{
    const TIFFErrorHandler errors = TIFFSetErrorHandler(countMessage);
    const TIFFErrorHandler warnings = TIFFSetWarningHandler(countMessage);
    g_processMessages = 0;
    for (const char* name : { "hostile-loop.tif", "hostile-old-jpeg.tif", "hostile-typeless-page.tif",
             "hostile-unknown-codec.tif", "packbits-be-3pages.tif" }) {
        const QByteArray data = fixture(name);
        for (const int page : { 0, 1, 2, 3 }) {
            tiffdata::pageInfo(data, page);
            tiffdata::g4Strip(data, page);
        }
        tiffdata::pageInfo(data.left(data.size() / 2), 0);
    }
    EXPECT_EQ(g_processMessages, 0);
    EXPECT_EQ(TIFFSetErrorHandler(errors), &countMessage) << "the process's error handler was replaced";
    EXPECT_EQ(TIFFSetWarningHandler(warnings), &countMessage) << "the process's warning handler was replaced";
}

} // namespace
