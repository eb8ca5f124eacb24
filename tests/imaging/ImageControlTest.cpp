// The imaging component: exact turns and crops on small grids, its error
// state, and saves whose codes give real formats and multi-page files built
// in order.
#include "imaging/ImageControl.h"
#include "imaging/PixImage.h"

#include "imaging/TestPages.h"
#include "imaging/TiffFiles.h"
#include "platform/FileSystem.h"
#include "support/CaseName.h"
#include "support/PdfPages.h"
#include "support/TestEnv.h"
#include "support/TiffTags.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <cstdint>

using imaging::ImageControl;
using imaging::PixHandle;
using testpages::Canvas;
using testpages::grid;
using testpages::numberedPage;
using testpages::numberOf;
using testpages::rowsOf;
using tifffiles::save;
namespace FileType = imaging::FileType;
namespace Compression = imaging::Compression;
namespace PdfCompression = imaging::PdfCompression;

namespace {

// A three-by-three L used where a page must come back unchanged or visibly changed.
const std::vector<std::string> kL = {
    "#..",
    "#..",
    "##.",
};

// Wider than tall and without symmetry: a turn that forgets to swap width
// and height, or turns the wrong way, cannot pass.
const std::vector<std::string> kWide = {
    "##..",
    "#...",
    "#..#",
};

// A positive value of degrees turns counter-clockwise, and a negative value turns clockwise.
struct TurnCase {
    const char* name;
    double degrees;
    std::vector<std::string> expected;
};

// Each turn runs at 1, 8 and 32 bits, and the depth must survive the turn.
class Turns : public ::testing::TestWithParam<std::tuple<TurnCase, int>> { };

TEST_P(Turns, QuarterTurnsAreExactAndCounterClockwise)
{
    const auto& [turn, depth] = GetParam();
    ImageControl img;
    img.assignHandle(grid(kWide, depth));
    img.rotate(turn.degrees);
    EXPECT_EQ(img.handle().depth(), depth);
    // Trace of Left90: the 4x3 page becomes 3x4. Its first row is the old rightmost column read
    // top to bottom, "..#", and its last row is the old left column, "###".
    EXPECT_EQ(rowsOf(img.handle()), turn.expected);
}

INSTANTIATE_TEST_SUITE_P(ImageControl, Turns,
    ::testing::Combine(
        ::testing::Values(TurnCase { "Left90", 90, { "..#", "...", "#..", "###" } },
            TurnCase { "Right90", -90, { "###", "..#", "...", "#.." } },
            TurnCase { "Half", 180, { "#..#", "...#", "..##" } }, TurnCase { "Full", 360, kWide }),
        ::testing::Values(1, 8, 32)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param))
            + "bit";
    });

TEST(ImageControl, CropKeepsTheChosenPixels)
{
    ImageControl img;
    img.assignHandle(grid({ "....", ".##.", ".#..", "...." }));
    // The crop is made in place. Rows 1..2 and columns 1..2 of the 4x4 page give "##" and "#.".
    img.crop(1, 1, 2, 2);
    EXPECT_EQ(rowsOf(img.handle()), (std::vector<std::string> { "##", "#." }));
}

TEST(ImageControl, ZeroSizedCropFailsAndKeepsThePage)
{
    ImageControl img;
    img.assignHandle(grid(kL));
    // A zero width and an area wholly past the 3x3 page both throw.
    EXPECT_THROW(img.crop(1, 1, 0, 2), imaging::ImagingError);
    EXPECT_THROW(img.crop(5, 5, 2, 2), imaging::ImagingError);
    EXPECT_NE(img.lastError(), 0);
    // After the failed crops, lastError is set and the page is unchanged.
    EXPECT_EQ(rowsOf(img.handle()), kL);
}

TEST(ImageControl, ColourPageReports24Bits)
{
    ImageControl img;
    img.assignHandle(PixHandle::create(4, 4, 32));
    // A 32-bit page reports 24, an 8-bit page reports 8, and a cleared control reports 0.
    EXPECT_EQ(img.bitsPerPixel(), 24);
    img.assignHandle(PixHandle::create(4, 4, 8));
    EXPECT_EQ(img.bitsPerPixel(), 8);
    img.clearPicture();
    EXPECT_EQ(img.bitsPerPixel(), 0);
}

TEST(ImageControl, HandleCopyIsIndependent)
{
    ImageControl a, b;
    a.assignHandle(grid(kL));
    b.assignHandle(a.copyHandle());
    // A half turn of kL differs from kL, so a copy that shared pixels with a would show up in a's
    // rows.
    b.rotate(180);
    EXPECT_EQ(rowsOf(a.handle()), kL);
    EXPECT_NE(rowsOf(b.handle()), kL);
}

TEST(ImageControl, OperationsOnAnEmptyControlFail)
{
    ImageControl img;
    EXPECT_THROW(img.rotate(90), imaging::ImagingError);
    // The thrown code is also kept in lastError as an int.
    EXPECT_EQ(img.lastError(), int(imaging::ImageError::NoImage));
}

TEST(ImageControl, SavedTiffLoadsBack)
{
    testenv::TestEnv env;
    ImageControl img;
    PixHandle page = grid(kL);
    // 300 is set before the G4 save and is expected back from the loaded file.
    page.setResolution(300, 300);
    img.assignHandle(std::move(page));
    img.setSaveFileName(env.path("p.tif"));
    img.setSaveFileType(imaging::FileType::TiffBitonal);
    img.setSaveCompression(imaging::Compression::Group4);
    img.save();
    ASSERT_EQ(img.lastError(), 0) << img.lastErrorText().toStdString();
    ImageControl back;
    back.load(env.path("p.tif"));
    ASSERT_EQ(back.lastError(), 0) << back.lastErrorText().toStdString();
    EXPECT_EQ(rowsOf(back.handle()), kL);
    EXPECT_EQ(back.xResolution(), 300);
}

// ---- Saving ----------------------------------------------------------------------

// The Compression tag of each page of a little-endian TIFF.
std::vector<int> tiffCompressions(const QByteArray& d)
{
    // Each reader assembles little-endian bytes from the given offset.
    auto u16 = [&](qsizetype at) { return int(uchar(d[at])) | (int(uchar(d[at + 1])) << 8); };
    auto u32 = [&](qsizetype at) {
        return quint32(uchar(d[at])) | (quint32(uchar(d[at + 1])) << 8) | (quint32(uchar(d[at + 2])) << 16)
            | (quint32(uchar(d[at + 3])) << 24);
    };
    std::vector<int> out;
    // Only little-endian files of at least 8 bytes are read. Anything else yields an empty list,
    // which never equals a one-entry expectation.
    if (d.size() < 8 || !d.startsWith("II"))
        return out;
    // The first IFD offset is stored at byte 4. Each IFD holds a 2-byte entry count, 12-byte
    // entries and a 4-byte next offset, and 0 ends the chain. For example, an IFD at 8 with 10
    // entries has its next offset at 8+2+120 = 130.
    for (quint32 off = u32(4); off != 0 && off + 2 < quint32(d.size());) {
        const int n = u16(off);
        for (int i = 0; i < n; ++i)
            if (u16(off + 2 + 12 * i) == tifftag::Compression)
                out.push_back(u16(off + 2 + 12 * i + 8));
        off = u32(off + 2 + 12 * n);
    }
    return out;
}

// type and compression are the control's codes passed to save, and tiffCompression is the tag
// value expected in the file.
struct CodeCase {
    const char* name;
    int depth, type, compression;
    int tiffCompression; // 0: not TIFF
};

class SaveCodes : public ::testing::TestWithParam<CodeCase> { };

TEST_P(SaveCodes, GiveTheNamedTiffCompression)
{
    testenv::TestEnv env;
    const CodeCase c = GetParam();
    ImageControl img;
    img.assignHandle(numberedPage(3, c.depth));
    const QString path = env.path(QStringLiteral("p.tif"));
    save(img, path, c.type, c.compression);
    ASSERT_EQ(img.lastError(), 0) << img.lastErrorText().toStdString();
    // The file must hold exactly one page, with the named compression.
    EXPECT_EQ(tiffCompressions(testenv::readBytes(path)), std::vector<int> { c.tiffCompression });
    ImageControl back;
    back.load(path);
    ASSERT_EQ(back.lastError(), 0);
    // A 32-bit page loads back reporting 24 bits, and other depths are kept.
    EXPECT_EQ(back.bitsPerPixel(), c.depth == 32 ? 24 : c.depth);
    EXPECT_EQ(back.xResolution(), 300);
    // Comparing the QImage conversions checks every pixel, so none of these codes may lose data.
    EXPECT_EQ(imaging::toQImage(back.handle()), imaging::toQImage(img.handle())) << "lossless";
}

INSTANTIATE_TEST_SUITE_P(Tiff, SaveCodes,
    ::testing::Values(
        CodeCase { "BitonalG4", 1, FileType::TiffBitonal, Compression::Group4, tiffcompression::Group4 },
        CodeCase { "GreyDeflate", 8, FileType::Tiff, Compression::Lossless, tiffcompression::Deflate },
        CodeCase { "ColourDeflate", 32, FileType::Tiff, Compression::Lossless, tiffcompression::Deflate },
        CodeCase { "BitonalNone", 1, FileType::TiffUncompressed, Compression::None, tiffcompression::None },
        CodeCase { "ColourNone", 32, FileType::TiffUncompressed, Compression::None, tiffcompression::None }),
    testenv::rowsNamedBy(&CodeCase::name));

TEST(Save, JpegIsJfifAndABitonalPageBecomesGrey)
{
    testenv::TestEnv env;
    ImageControl img;
    img.assignHandle(numberedPage(2, 1));
    const QString path = env.path(QStringLiteral("p.jpg"));
    save(img, path, FileType::Jpeg, Compression::Lossless);
    ASSERT_EQ(img.lastError(), 0);
    const QByteArray data = testenv::readBytes(path);
    // The JPEG start-of-image marker.
    EXPECT_TRUE(data.startsWith("\xFF\xD8"));
    // Bytes 6..9 are the identifier of the APP0 segment that follows the marker and the segment
    // length.
    EXPECT_EQ(data.mid(6, 4), QByteArray("JFIF"));
    ImageControl back;
    back.load(path);
    EXPECT_EQ(back.bitsPerPixel(), 8);
    // Made grey for JPEG, the page still reads as number 2.
    EXPECT_EQ(numberOf(back.handle()), 2);
}

TEST(Save, JpegQualityFollowsTheFactor)
{
    testenv::TestEnv env;
    Canvas c(300, 300, true);
    // Pixel values change across the page, so the file size depends on the quality used.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            c.set(x, y, std::uint8_t(x), std::uint8_t(y), std::uint8_t((x * y) % 256));
    ImageControl img;
    img.assignHandle(c.toPix(32));
    // A negative factor clears the JPEG factors instead of setting them. Each call overwrites
    // q.jpg and returns its size.
    auto size = [&](int factor, int compression) {
        if (factor < 0)
            img.clearJpegFactors();
        else
            img.setJpegFactors(factor, factor);
        save(img, env.path(QStringLiteral("q.jpg")), FileType::Jpeg, compression);
        return testenv::readBytes(env.path(QStringLiteral("q.jpg"))).size();
    };
    const auto f40 = size(40, Compression::Lossless);
    const auto f20 = size(20, Compression::Lossless);
    const auto unset = size(-1, Compression::Lossless);
    const auto none = size(40, Compression::None);
    // The higher factor gives the smaller file, so quality falls as the factor rises.
    EXPECT_LT(f40, f20);
    EXPECT_LT(f20, unset) << "no factor set means factor 10";
    EXPECT_GT(none, unset) << "no compression means quality 95";
}

TEST(Save, PdfIsARealPdf)
{
    testenv::TestEnv env;
    for (int depth : { 1, 8, 32 }) {
        ImageControl img;
        img.assignHandle(numberedPage(1, depth));
        const QString path = env.path(QStringLiteral("p%1.pdf").arg(depth));
        // A one-bit page is stored with Group 4, and grey and colour pages with JPEG.
        img.setSavePdfCompression(depth == 1 ? PdfCompression::Group4 : PdfCompression::Jpeg);
        save(img, path, FileType::Pdf, Compression::None);
        ASSERT_EQ(img.lastError(), 0) << img.lastErrorText().toStdString();
        EXPECT_TRUE(testenv::readBytes(path).startsWith("%PDF"));
        EXPECT_EQ(testenv::pdfPageCount(path), 1);
        if (depth == 1) {
            // The CCITTFaxDecode filter shows the bitonal page really was stored with Group 4.
            EXPECT_TRUE(testenv::readBytes(path).contains("/CCITTFaxDecode"));
        }
    }
}

struct AppendCase {
    const char* name;
    int type;
    const char* file;
};

class Append : public ::testing::TestWithParam<AppendCase> { };

TEST_P(Append, BuildsOneFileInOrderWhenFinished)
{
    testenv::TestEnv env;
    const QString path = env.path(QString::fromUtf8(GetParam().file));
    ImageControl img;
    img.setSavePdfCompression(PdfCompression::Group4);
    // The depths differ per page, so the pages read back must keep their own depth and order.
    const int depths[] = { 1, 8, 32 };
    for (int k = 1; k <= 3; ++k) {
        img.assignHandle(numberedPage(k, depths[k - 1]));
        const int compression = k == 1 ? Compression::Group4 : Compression::Lossless;
        // Page 1 is a plain save that starts the file, and pages 2 and 3 are appended.
        save(img, path, GetParam().type, compression, k > 1);
        ASSERT_EQ(img.lastError(), 0) << k << img.lastErrorText().toStdString();
    }
    // Until the finishing call the target holds the first page alone.
    EXPECT_EQ(ImageControl::appendedPageCount(path), 3);
    QString error;
    // Finishing writes the pages and clears the pending state for the path.
    ASSERT_TRUE(ImageControl::finishAppendedFile(path, &error)) << error.toStdString();
    EXPECT_FALSE(ImageControl::hasAppendedFile(path));
    // PDF pages are only counted, and the TIFF pages are then loaded by number.
    if (GetParam().type == FileType::Pdf) {
        EXPECT_EQ(testenv::pdfPageCount(path), 3);
        return;
    }
    ImageControl reader;
    EXPECT_EQ(reader.pageCount(path), 3);
    for (int k = 1; k <= 3; ++k) {
        reader.setPageNumber(k);
        reader.load(path);
        ASSERT_EQ(reader.lastError(), 0);
        EXPECT_EQ(numberOf(reader.handle()), k);
        // The 32-bit third page reads back as 24 bits.
        EXPECT_EQ(reader.bitsPerPixel(), k == 1 ? 1 : (k == 2 ? 8 : 24));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Append,
    ::testing::Values(AppendCase { "Tiff", FileType::TiffBitonal, "doc.tif" },
        AppendCase { "Pdf", FileType::Pdf, "doc.pdf" }),
    testenv::rowsNamedBy(&AppendCase::name));

TEST(Append, AFailedPageOrAPlainSaveDiscardsThePendingFile)
{
    testenv::TestEnv env;
    const QString path = env.path(QStringLiteral("doc.tif"));
    ImageControl img;
    img.assignHandle(numberedPage(1, 1));
    save(img, path, FileType::TiffBitonal, Compression::Group4);
    // An append after a plain save leaves a pending file for the path.
    save(img, path, FileType::TiffBitonal, Compression::Group4, true);
    EXPECT_TRUE(ImageControl::hasAppendedFile(path));
    // A plain save to the same path drops the pending pages.
    save(img, path, FileType::TiffBitonal, Compression::Group4, false);
    EXPECT_FALSE(ImageControl::hasAppendedFile(path));

    save(img, path, FileType::TiffBitonal, Compression::Group4, true);
    // With no picture the next append fails, and that failure also discards the pending file, so
    // finishing has nothing to write.
    img.clearPicture();
    save(img, path, FileType::TiffBitonal, Compression::Group4, true);
    EXPECT_NE(img.lastError(), 0);
    EXPECT_FALSE(ImageControl::hasAppendedFile(path));
    EXPECT_FALSE(ImageControl::finishAppendedFile(path));
}

TEST(Append, JpegHoldsOnePage)
{
    testenv::TestEnv env;
    ImageControl img;
    img.assignHandle(numberedPage(1, 8));
    save(img, env.path(QStringLiteral("a.jpg")), FileType::Jpeg, Compression::Lossless, true);
    // JPEG holds one page, so an append to it is refused with Unsupported.
    EXPECT_EQ(img.lastError(), int(imaging::ImageError::Unsupported));
}

TEST(Save, FailedWriteLeavesTheOldFile)
{
    testenv::TestEnv env;
    // A one-page G4 file whose bytes must survive the failed save.
    const QString path = tifffiles::g4File(env, QStringLiteral("p.tif"), { 1 });
    const QByteArray before = testenv::readBytes(path);
    ImageControl img;
    img.assignHandle(numberedPage(5, 8));
    platform::fs::failAlways(platform::fs::Op::Write);
    // Both the write and the rename fail, so neither a direct write nor a write followed by a
    // rename can replace the file.
    platform::fs::failAlways(platform::fs::Op::Rename);
    save(img, path, FileType::Tiff, Compression::Lossless);
    // The faults are cleared straight after the save, before the checks.
    platform::fs::clearFaults();
    EXPECT_EQ(img.lastError(), int(imaging::ImageError::WriteFailed));
    EXPECT_EQ(testenv::readBytes(path), before);
}

} // namespace
