// A page encoded by its save codes, without a control or a file: the format,
// the codec each code names, the page's pixels where the codec is lossless,
// and its resolution.
#include "imaging/PageEncoding.h"

#include "imaging/ImageControl.h"
#include "imaging/PageFile.h"
#include "imaging/TiffPageData.h"

#include "imaging/TestPages.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

using imaging::PixHandle;
using imaging::SaveCodes;
namespace FileType = imaging::FileType;
namespace Compression = imaging::Compression;
namespace PdfCompression = imaging::PdfCompression;

// A 120 x 90 page with a box and a disc. At 32 bits, one coloured pixel is added so the page is
// not grey.
PixHandle drawnPage(int depth)
{
    testpages::Canvas c(120, 90, depth == 32);
    c.box(10, 10, 40, 20);
    c.disc(80, 50, 15, 90);
    if (depth == 32)
        c.set(5, 80, 200, 30, 30);
    // The second argument is the resolution, 200, which the tests below read back.
    PixHandle pix = c.toPix(depth, 200);
    return pix;
}

struct EncodeCase {
    const char* what;
    int depth;
    int fileType;
    int compression;
    int pdfCompression;
    // TIFF: the compression tag of the page (0: not TIFF).
    int tiffCompression;
    // PDF: a text its image stream carries ("" when not PDF).
    const char* pdfFilter;
    bool lossless;
};

class EncodePage : public ::testing::TestWithParam<EncodeCase> { };

// TIFF output is checked through its tags, PDF output through its start and filter text, and
// anything else as JPEG. All but PDF are then decoded back.
TEST_P(EncodePage, WritesTheFormatAndCodecTheCodesName)
{
    const EncodeCase& c = GetParam();
    const PixHandle page = drawnPage(c.depth);
    SaveCodes codes;
    codes.fileType = c.fileType;
    codes.compression = c.compression;
    codes.pdfCompression = c.pdfCompression;
    const QByteArray bytes = imaging::encodePage(page, codes);
    ASSERT_FALSE(bytes.isEmpty());
    if (c.tiffCompression != 0) {
        const auto info = imaging::tiffdata::pageInfo(bytes, 0);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->compression, c.tiffCompression);
        EXPECT_EQ(info->width, page.width());
        EXPECT_EQ(info->height, page.height());
        EXPECT_FLOAT_EQ(info->xResolution, 200.0f);
    } else if (c.fileType == FileType::Pdf) {
        EXPECT_TRUE(bytes.startsWith("%PDF"));
        EXPECT_TRUE(bytes.contains(c.pdfFilter)) << c.pdfFilter;
        return;
    } else {
        // FF D8 is the JPEG start-of-image marker.
        EXPECT_TRUE(bytes.startsWith("\xFF\xD8")) << "JFIF";
    }
    // The name given here is used only in error texts.
    const PixHandle back = imaging::pagefile::decode(bytes, 1, QStringLiteral("encoded"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back.width(), page.width());
    EXPECT_EQ(back.height(), page.height());
    EXPECT_EQ(back.xResolution(), 200);
    if (c.lossless) {
        // The lossless codecs must give back every pixel unchanged.
        EXPECT_TRUE(testpages::samePixels(back, page));
    } else {
        // JPEG: a 1-bit page comes back as grey, a deeper one at its depth.
        EXPECT_EQ(back.depth(), c.depth == 1 ? 8 : c.depth);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, EncodePage,
    ::testing::Values(
        EncodeCase { "bitonal G4 TIFF", 1, FileType::TiffBitonal, Compression::Group4, 0, 4, "", true },
        EncodeCase {
            "bitonal plain TIFF", 1, FileType::TiffUncompressed, Compression::Group4, 0, 1, "", true },
        EncodeCase {
            "bitonal TIFF without compression", 1, FileType::TiffBitonal, Compression::None, 0, 1, "", true },
        EncodeCase { "grey deflate TIFF", 8, FileType::Tiff, Compression::Lossless, 0, 8, "", true },
        EncodeCase {
            "grey plain TIFF", 8, FileType::TiffUncompressed, Compression::Lossless, 0, 1, "", true },
        EncodeCase { "colour deflate TIFF", 32, FileType::Tiff, Compression::Lossless, 0, 8, "", true },
        EncodeCase { "bitonal JPEG", 1, FileType::Jpeg, Compression::Lossless, 0, 0, "", false },
        EncodeCase { "colour JPEG", 32, FileType::Jpeg, Compression::Lossless, 0, 0, "", false },
        EncodeCase { "bitonal PDF in G4", 1, FileType::Pdf, Compression::None, PdfCompression::Group4, 0,
            "/CCITTFaxDecode", false },
        EncodeCase { "bitonal PDF in flate", 1, FileType::Pdf, Compression::None, PdfCompression::Flate, 0,
            "/FlateDecode", false },
        EncodeCase { "grey PDF in JPEG", 8, FileType::Pdf, Compression::None, PdfCompression::Jpeg, 0,
            "/DCTDecode", false },
        EncodeCase { "grey PDF asked for G4 gets flate", 8, FileType::Pdf, Compression::None,
            PdfCompression::Group4, 0, "/FlateDecode", false }),
    testenv::rowsNamedBy(&EncodeCase::what));

TEST(EncodePage, JpegQualityFollowsTheFactor)
{
    const PixHandle page = drawnPage(8);
    // Gives the byte size of the JPEG for a factor, whether that factor counts as set, and the
    // compression.
    auto size = [&](int factor, bool set, int compression) {
        SaveCodes codes;
        codes.fileType = FileType::Jpeg;
        codes.compression = compression;
        codes.jpegFactor = factor;
        codes.jpegFactorSet = set;
        return imaging::encodePage(page, codes).size();
    };
    // A lower factor gives a larger file: here 20 is larger than 60.
    EXPECT_GT(size(20, true, Compression::Lossless), size(60, true, Compression::Lossless));
    EXPECT_EQ(size(10, true, Compression::Lossless), size(60, false, Compression::Lossless))
        << "a factor never set is 10";
    // No compression overrides even a set factor of 60.
    EXPECT_GT(size(60, true, Compression::None), size(10, true, Compression::Lossless))
        << "no compression is quality 95";
}

TEST(EncodePage, ANullPageIsNoImage)
{
    // Reaching FAIL means nothing was thrown. A throw must be an ImagingError with code NoImage
    // and the save prefix.
    try {
        imaging::encodePage(PixHandle(), SaveCodes());
        FAIL() << "no error";
    } catch (const imaging::ImagingError& e) {
        EXPECT_EQ(e.code(), imaging::ImageError::NoImage);
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Save: ")));
    }
}

} // namespace
