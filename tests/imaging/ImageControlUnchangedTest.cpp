// G4 pages copied into TIFF and PDF targets without decoding: only pages a
// load would show are taken, and only where the save codes write G4 data.
#include "imaging/ImageControl.h"

#include "imaging/TestPages.h"
#include "imaging/TiffFiles.h"
#include "support/CaseName.h"
#include "support/PdfPages.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <tiffio.h>

using imaging::ImageControl;
using testpages::numberedPage;
using testpages::numberOf;
using tifffiles::g4File;
using tifffiles::readFile;
using tifffiles::save;
namespace FileType = imaging::FileType;
namespace Compression = imaging::Compression;
namespace PdfCompression = imaging::PdfCompression;

namespace {

// A 96 x 80 G4 page whose coded data is given as it stands: each 0xFF byte
// codes eight white rows, each the row above it.
QString rawG4(const testenv::TestEnv& env, QByteArray coded)
{
    const QString path = env.path(QStringLiteral("raw.tif"));
    // With mode "w", the file is created or overwritten. TIFFOpen gives null when it cannot open
    // the file.
    TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
    // EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
    // returning void. On failure the path is still returned, so the calling test fails on its own
    // checks.
    EXPECT_NE(t, nullptr);
    if (!t)
        return path;
    // The page is 96 x 80 at 1 bit, in one strip of all 80 rows. It is G4 coded and min-is-white,
    // so a 0 bit is white.
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 96);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 80);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 80);
    // TIFFWriteRawStrip stores the bytes without coding them, so the strip holds exactly what the
    // caller passed. Its result is the count of bytes written.
    EXPECT_EQ(TIFFWriteRawStrip(t, 0, coded.data(), tmsize_t(coded.size())), tmsize_t(coded.size()));
    // TIFFWriteDirectory gives 1 when the directory is written.
    EXPECT_EQ(TIFFWriteDirectory(t), 1);
    TIFFClose(t);
    return path;
}

// Sets only the save name, type and TIFF-side compression. Cases with a PDF target set the PDF
// compression separately.
void target(ImageControl& img, const QString& path, int type, int compression)
{
    img.setSaveFileName(path);
    img.setSaveFileType(type);
    img.setSaveCompression(compression);
}

// A single-page G4 source is copied as it stands, byte for byte. The control's own 8-bit page
// plays no part in what is written, and the control is emptied afterwards.
TEST(SaveUnchanged, ASinglePageFileIsCopiedByteForByte)
{
    testenv::TestEnv env;
    const QString source = g4File(env, QStringLiteral("one.tif"), { 4 });
    ImageControl img;
    img.assignHandle(numberedPage(1, 8));
    target(img, env.path(QStringLiteral("out.tif")), FileType::TiffBitonal, Compression::Group4);
    ASSERT_TRUE(img.saveUnchanged(source, 1));
    EXPECT_EQ(img.lastError(), 0) << img.lastErrorText().toStdString();
    EXPECT_FALSE(img.hasImage()) << "the control ends empty";
    EXPECT_EQ(readFile(env.path(QStringLiteral("out.tif"))), readFile(source));
}

TEST(SaveUnchanged, APageOfAMultiPageFileBecomesAFileOfThatPage)
{
    testenv::TestEnv env;
    const QString source = g4File(env, QStringLiteral("three.tif"), { 1, 2, 3 });
    ImageControl img;
    const QString out = env.path(QStringLiteral("out.tif"));
    target(img, out, FileType::TiffBitonal, Compression::Group4);
    ASSERT_TRUE(img.saveUnchanged(source, 2));
    EXPECT_EQ(img.lastError(), 0) << img.lastErrorText().toStdString();
    ImageControl back;
    EXPECT_EQ(back.pageCount(out), 1);
    back.load(out);
    // The single page written is the source's second page, not a renumbered first.
    EXPECT_EQ(numberOf(back.handle()), 2);
    EXPECT_EQ(back.bitsPerPixel(), 1);
}

TEST(SaveUnchanged, APdfTargetGetsTheCodedPage)
{
    testenv::TestEnv env;
    const QString source = g4File(env, QStringLiteral("one.tif"), { 2 });
    ImageControl img;
    const QString out = env.path(QStringLiteral("out.pdf"));
    // The TIFF-side compression is None here. For a PDF target, the PDF compression decides
    // whether the page is taken.
    target(img, out, FileType::Pdf, Compression::None);
    img.setSavePdfCompression(PdfCompression::Group4);
    ASSERT_TRUE(img.saveUnchanged(source, 1));
    EXPECT_EQ(img.lastError(), 0) << img.lastErrorText().toStdString();
    EXPECT_TRUE(readFile(out).startsWith("%PDF"));
    // The CCITTFaxDecode filter shows the G4 data went into the PDF as coded data.
    EXPECT_TRUE(readFile(out).contains("/CCITTFaxDecode"));
    EXPECT_EQ(testenv::pdfPageCount(out), 1);
}

// The taken setup is a named bitonal TIFF target with Group4, a G4 source and page 1. Each row
// below changes one part of that, or, for the PDF row, uses Flate where the taken PDF case uses
// Group4.
struct NotTakenCase {
    const char* name;
    int type, compression, pdfCompression;
    bool g4Source;
    int page;
    bool named; // the target has a name
};

class SaveUnchangedNotTaken : public ::testing::TestWithParam<NotTakenCase> { };

TEST_P(SaveUnchangedNotTaken, ChangesNothing)
{
    const NotTakenCase& c = GetParam();
    testenv::TestEnv env;
    QString source = env.path(QStringLiteral("missing.tif"));
    if (c.g4Source) {
        source = g4File(env, QStringLiteral("one.tif"), { 3 });
    } else {
        ImageControl grey;
        grey.assignHandle(numberedPage(3, 8));
        source = env.path(QStringLiteral("grey.tif"));
        // The grey source is written at 8 bits with lossless TIFF compression, so it holds no G4
        // data.
        save(grey, source, FileType::Tiff, Compression::Lossless);
    }
    ImageControl img;
    img.assignHandle(numberedPage(5, 1));
    const QString out = env.path(QStringLiteral("out.file"));
    // An empty name stands for a target without a name.
    target(img, c.named ? out : QString(), c.type, c.compression);
    img.setSavePdfCompression(c.pdfCompression);
    EXPECT_FALSE(img.saveUnchanged(source, c.page));
    // A refused copy writes no output file at all.
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_EQ(numberOf(img.handle()), 5) << "the control keeps its page";
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveUnchangedNotTaken,
    ::testing::Values(
        NotTakenCase { "TiffDeflateTarget", FileType::Tiff, Compression::Lossless, 0, true, 1, true },
        NotTakenCase {
            "BitonalTiffWithoutGroup4", FileType::TiffBitonal, Compression::None, 0, true, 1, true },
        NotTakenCase {
            "PdfWithFlate", FileType::Pdf, Compression::None, PdfCompression::Flate, true, 1, true },
        NotTakenCase { "JpegTarget", FileType::Jpeg, Compression::Group4, 0, true, 1, true },
        NotTakenCase { "AGreySourcePage", FileType::TiffBitonal, Compression::Group4, 0, false, 1, true },
        NotTakenCase { "PageZero", FileType::TiffBitonal, Compression::Group4, 0, true, 0, true },
        NotTakenCase { "APagePastTheEnd", FileType::TiffBitonal, Compression::Group4, 0, true, 2, true },
        NotTakenCase {
            "ATargetWithoutAName", FileType::TiffBitonal, Compression::Group4, 0, true, 1, false }),
    testenv::rowsNamedBy(&NotTakenCase::name));

TEST(SaveUnchanged, AMissingSourceIsNotTaken)
{
    testenv::TestEnv env;
    ImageControl img;
    target(img, env.path(QStringLiteral("out.tif")), FileType::TiffBitonal, Compression::Group4);
    // The target is valid, so the refusal comes from the missing source alone.
    EXPECT_FALSE(img.saveUnchanged(env.path(QStringLiteral("none.tif")), 1));
    EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("out.tif"))));
}

TEST(SaveUnchanged, APageThatWouldNotShowIsRefusedAsALoadRefusesItAndNothingIsWritten)
{
    testenv::TestEnv env;
    // Ten 0xFF bytes at eight rows each code 80 rows, the page's full height. This first save
    // proves the coded data and the target are accepted.
    const QString whole = rawG4(env, QByteArray(10, char(0xFF)));
    ImageControl img;
    const QString out = env.path(QStringLiteral("out.tif"));
    target(img, out, FileType::TiffBitonal, Compression::Group4);
    ASSERT_TRUE(img.saveUnchanged(whole, 1));
    ASSERT_EQ(img.lastError(), 0) << img.lastErrorText().toStdString();
    ASSERT_TRUE(QFile::remove(out));

    // Half the rows' code: the page does not decode whole.
    const QString cut = rawG4(env, QByteArray(5, char(0xFF)));
    img.setAppend(true);
    // The call is still taken, so it returns true, unlike the cases above. The failure shows only
    // in the error, set as a load of the cut page would set it.
    EXPECT_TRUE(img.saveUnchanged(cut, 1));
    EXPECT_EQ(img.lastError(), int(imaging::ImageError::ReadFailed));
    // The text is the load prefix and message, followed by the source path.
    EXPECT_TRUE(img.lastErrorText().startsWith(QStringLiteral("Load: 无法读取图像文件 ") + cut))
        << img.lastErrorText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_FALSE(ImageControl::hasAppendedFile(out));
}

} // namespace
