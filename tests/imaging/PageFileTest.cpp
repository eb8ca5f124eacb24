// Page files read from outside: the format found from the data, a page of a
// multi-page TIFF, the page count and a page deleted; whatever is damaged,
// cut short or too large fails with its reason and gives no page.
#include "imaging/PageFile.h"
#include "imaging/ImageControl.h"
#include "imaging/ImagingError.h"
#include "imaging/PixImage.h"

#include "imaging/TestPages.h"
#include "imaging/TiffFiles.h"
#include "platform/FileSystem.h"
#include "support/CaseName.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <functional>

using imaging::ImageControl;
using imaging::ImageError;
using imaging::ImagingError;
using imaging::PixHandle;
using testpages::numberedPage;
using testpages::numberOf;
using tifffiles::g4File;
using tifffiles::save;
namespace FileType = imaging::FileType;
namespace Compression = imaging::Compression;
namespace pagefile = imaging::pagefile;

namespace {

TEST(Load, ReadsTheCommonFormats)
{
    testenv::TestEnv env;
    QImage q = imaging::toQImage(numberedPage(4, 32));
    // QImage chooses each format from the extension. The page number survives even JPEG's loss.
    for (const char* ext : { "png", "bmp", "jpg" }) {
        const QString path = env.path(QStringLiteral("in.") + QString::fromLatin1(ext));
        ASSERT_TRUE(q.save(path));
        ImageControl img;
        img.load(path);
        ASSERT_EQ(img.lastError(), 0) << ext << img.lastErrorText().toStdString();
        EXPECT_EQ(numberOf(img.handle()), 4) << ext;
    }
    // A 2 x 1 GIF: one black and one white pixel.
    const QByteArray gif
        = QByteArray::fromHex("47494638396102000100800000000000ffffff2c000000000200010000020284510"
                              "03b");
    // The GIF is written as raw bytes, since it is not produced by QImage here.
    testenv::writeBytes(env.path(QStringLiteral("in.gif")), gif);
    ImageControl img;
    img.load(env.path(QStringLiteral("in.gif")));
    ASSERT_EQ(img.lastError(), 0) << img.lastErrorText().toStdString();
    EXPECT_EQ(img.width(), 2);
    // A GIF of one image counts one page.
    EXPECT_EQ(img.pageCount(env.path(QStringLiteral("in.gif"))), 1);
}

struct BadCase {
    const char* name;
    const char* ext;
    // The cut is a percentage: 50 keeps half the bytes of the full file.
    int cut; // bytes kept (-1: missing file, 0: garbage)
};

class BadInput : public ::testing::TestWithParam<BadCase> { };

TEST_P(BadInput, FailsWithoutAnImage)
{
    testenv::TestEnv env;
    const BadCase c = GetParam();
    const QString path = env.path(QStringLiteral("bad.") + QString::fromLatin1(c.ext));
    if (c.cut != -1) {
        ImageControl src;
        // The full file is made from a 400 x 600 scanned page at 8 bits.
        src.assignHandle(testpages::scannedPage(0, 40, false, true, 400, 600).toPix(8));
        const QString full = env.path(QStringLiteral("full.") + QString::fromLatin1(c.ext));
        if (QString::fromLatin1(c.ext) == QLatin1String("tif")) {
            // TIFF goes through the project's own save, and the other formats through QImage by
            // extension.
            save(src, full, FileType::Tiff, Compression::Lossless);
        } else {
            ASSERT_TRUE(imaging::toQImage(src.handle()).save(full));
        }
        const QByteArray data = testenv::readBytes(full);
        // For example, 60 of a 10,000-byte file keeps the first 6,000 bytes.
        testenv::writeBytes(path, c.cut == 0 ? QByteArray(500, 'x') : data.left(data.size() * c.cut / 100));
    }
    ImageControl img;
    // A page is held before the load, so an empty control afterwards shows that a failed load
    // drops it.
    img.assignHandle(numberedPage(1, 1));
    img.load(path);
    EXPECT_NE(img.lastError(), 0);
    EXPECT_FALSE(img.hasImage());
    // The page count reads only the file's structure: a JPEG or PNG cut
    // short still counts one page; a TIFF cut short has lost its directory.
    if (c.cut <= 0 || QString::fromLatin1(c.ext) == QLatin1String("tif")) {
        EXPECT_THROW(img.pageCount(path), imaging::ImagingError);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BadInput,
    ::testing::Values(BadCase { "Missing", "tif", -1 }, BadCase { "Garbage", "tif", 0 },
        BadCase { "TruncatedTiff", "tif", 50 }, BadCase { "TruncatedJpeg", "jpg", 60 },
        BadCase { "TruncatedPng", "png", 60 }),
    testenv::rowsNamedBy(&BadCase::name));

TEST(Load, PagePastTheEndFails)
{
    testenv::TestEnv env;
    const QString path = g4File(env, QStringLiteral("one.tif"), { 1 });
    ImageControl img;
    img.assignHandle(numberedPage(1, 1));
    // The source has one page, so page 2 is out of range, and the held page is dropped as well.
    img.setPageNumber(2);
    img.load(path);
    EXPECT_EQ(img.lastError(), int(imaging::ImageError::PageOutOfRange));
    EXPECT_FALSE(img.hasImage());
}

TEST(DeletePage, RemovesOnePageOfAMultiPageFile)
{
    testenv::TestEnv env;
    const QString path = g4File(env, QStringLiteral("doc.tif"), { 1, 2, 3 });
    ImageControl img;
    img.deletePage(path, 2);
    EXPECT_EQ(img.pageCount(path), 2);
    img.setPageNumber(2);
    img.load(path);
    // After the delete, page 2 holds what was page 3.
    EXPECT_EQ(numberOf(img.handle()), 3);
    // With two pages left, page 5 does not exist.
    EXPECT_THROW(img.deletePage(path, 5), imaging::ImagingError);
}

// What a call threw: its code and text; code None when it threw nothing.
struct Thrown {
    ImageError code = ImageError::None;
    QString text;
};

// Only ImagingError is caught. Any other exception passes through to the test.
Thrown thrown(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ImagingError& e) {
        return { e.code(), e.text() };
    }
    return {};
}

// Encodes into memory through a QBuffer, in the QImage format named.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return out;
}

QByteArray jpeg()
{
    return encoded(imaging::toQImage(numberedPage(3, 8)), "JPG");
}

// A grey PNM whose header declares w x h, followed by `bytes` bytes of data.
QByteArray pnm(int w, int h, int bytes)
{
    // A binary grey PNM header, followed by the data bytes, all 0x80.
    return QByteArray("P5\n") + QByteArray::number(w) + ' ' + QByteArray::number(h) + QByteArray("\n255\n")
        + QByteArray(bytes, '\x80');
}

struct DecodeCase {
    const char* name;
    std::function<QByteArray()> data;
    int page;
    ImageError code; // None: the page decodes
    const char* text; // what the error text holds
};

class PageFileDecode : public ::testing::TestWithParam<DecodeCase> { };

TEST_P(PageFileDecode, GivesThePageOrFailsWithItsReason)
{
    const DecodeCase& c = GetParam();
    PixHandle pix;
    const Thrown t = thrown([&] { pix = pagefile::decode(c.data(), c.page, QStringLiteral("in.img")); });
    EXPECT_EQ(t.code, c.code) << t.text.toStdString();
    if (c.code == ImageError::None) {
        EXPECT_TRUE(pix);
        return;
    }
    EXPECT_FALSE(pix);
    EXPECT_TRUE(t.text.startsWith(QStringLiteral("Load: "))) << t.text.toStdString();
    EXPECT_TRUE(t.text.contains(QString::fromUtf8(c.text))) << t.text.toStdString();
}

// pnm(20, 10, 200) holds exactly 20 x 10 one-byte pixels, so it decodes whole.
INSTANTIATE_TEST_SUITE_P(Data, PageFileDecode,
    ::testing::Values(DecodeCase { "AWholeJpeg", jpeg, 1, ImageError::None, "" },
        DecodeCase { "AWholePnm", [] { return pnm(20, 10, 200); }, 1, ImageError::None, "" },
        DecodeCase { "FewerBytesThanAnyHeader", [] { return QByteArray("P5\n1 1\n255\n", 11); }, 1,
            ImageError::ReadFailed, "无法识别的图像文件 in.img" },
        DecodeCase { "Garbage", [] { return QByteArray(500, 'x'); }, 1, ImageError::ReadFailed,
            "无法识别的图像文件 in.img" },
        DecodeCase { "AJpegWithoutItsEndMarker", [] { return jpeg().chopped(2); }, 1, ImageError::ReadFailed,
            "图像文件不完整 in.img" },
        DecodeCase { "DataShorterThanItsDeclaredSize", [] { return pnm(200, 100, 50); }, 1,
            ImageError::ReadFailed, "图像文件不完整 in.img" },
        DecodeCase { "ADeclaredSizePastThePageBounds", [] { return pnm(70000, 70000, 50); }, 1,
            ImageError::ReadFailed, "图像过大（70000 × 70000 像素） in.img" },
        DecodeCase {
            "PageTwoOfASingleImage", jpeg, 2, ImageError::PageOutOfRange, "页码 2 超出范围 (共 1 页)" },
        DecodeCase { "PageZero", jpeg, 0, ImageError::PageOutOfRange, "页码 0 超出范围 (共 1 页)" }),
    testenv::rowsNamedBy(&DecodeCase::name));

TEST(PageFileRead, AMissingFileAFolderAndAnEmptyFileGiveTheirReasons)
{
    testenv::TestEnv env;
    const QString missing = env.path(QStringLiteral("none.tif"));
    const QString folder = env.path(QStringLiteral("folder.tif"));
    const QString empty = env.path(QStringLiteral("empty.tif"));
    ASSERT_TRUE(QDir().mkpath(folder));
    testenv::writeBytes(empty, QByteArray());
    const Thrown a = thrown([&] { pagefile::read(missing, 1); });
    EXPECT_EQ(a.code, ImageError::FileNotFound);
    // The exact text is the operation prefix, then the message, then the path.
    EXPECT_EQ(a.text, QStringLiteral("Load: 找不到文件 ") + missing);
    // A folder is reported as not found, like a missing file.
    EXPECT_EQ(thrown([&] { pagefile::read(folder, 1); }).code, ImageError::FileNotFound);
    const Thrown c = thrown([&] { pagefile::read(empty, 1); });
    EXPECT_EQ(c.code, ImageError::ReadFailed);
    EXPECT_EQ(c.text, QStringLiteral("Load: 文件为空 ") + empty);
    // Each operation puts its own prefix before the same message.
    EXPECT_EQ(thrown([&] { pagefile::pageCount(missing); }).text,
        QStringLiteral("PageCount: 找不到文件 ") + missing);
    EXPECT_EQ(thrown([&] { pagefile::deletePage(missing, 1); }).text,
        QStringLiteral("DeletePage: 找不到文件 ") + missing);
}

TEST(PageFileRead, EachPageOfAMultiPageTiffAndItsCount)
{
    testenv::TestEnv env;
    const QString path = g4File(env, QStringLiteral("doc.tif"), { 1, 2, 3 });
    EXPECT_EQ(pagefile::pageCount(path), 3);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(numberOf(pagefile::read(path, k)), k);
    EXPECT_EQ(
        thrown([&] { pagefile::read(path, 4); }).text, QStringLiteral("Load: 页码 4 超出范围 (共 3 页)"));
    const QString png = env.path(QStringLiteral("p.png"));
    testenv::writeBytes(png, encoded(imaging::toQImage(numberedPage(2, 8)), "PNG"));
    EXPECT_EQ(pagefile::pageCount(png), 1);
    const QString garbage = env.path(QStringLiteral("x.tif"));
    testenv::writeBytes(garbage, QByteArray(100, 'x'));
    const Thrown t = thrown([&] { pagefile::pageCount(garbage); });
    EXPECT_EQ(t.code, ImageError::ReadFailed);
    EXPECT_TRUE(t.text.startsWith(QStringLiteral("PageCount: "))) << t.text.toStdString();
}

TEST(PageFileDeletePage, IsRefusedWhereItWouldLeaveNoPageOrIsNoPage)
{
    testenv::TestEnv env;
    const QString one = g4File(env, QStringLiteral("one.tif"), { 1 });
    const QByteArray before = testenv::readBytes(one);
    // Deleting the only page is refused as a bad argument, and pages 0 and 2 are out of range.
    // None of these calls changes the file.
    EXPECT_EQ(thrown([&] { pagefile::deletePage(one, 1); }).code, ImageError::BadArgument);
    EXPECT_EQ(thrown([&] { pagefile::deletePage(one, 0); }).code, ImageError::PageOutOfRange);
    EXPECT_EQ(thrown([&] { pagefile::deletePage(one, 2); }).code, ImageError::PageOutOfRange);
    EXPECT_EQ(testenv::readBytes(one), before);
    const QString png = env.path(QStringLiteral("p.png"));
    testenv::writeBytes(png, encoded(imaging::toQImage(numberedPage(2, 8)), "PNG"));
    const Thrown t = thrown([&] { pagefile::deletePage(png, 1); });
    EXPECT_EQ(t.code, ImageError::ReadFailed);
    // A single-image PNG is refused, since it is not a multi-page TIFF.
    EXPECT_EQ(t.text, QStringLiteral("DeletePage: 不是多页 TIFF 文件 ") + png);
}

TEST(PageFileDeletePage, AFailedWriteLeavesTheFileAsItWas)
{
    testenv::TestEnv env;
    const QString path = g4File(env, QStringLiteral("doc.tif"), { 1, 2 });
    const QByteArray before = testenv::readBytes(path);
    // Every write and every rename is made to fail from here on.
    platform::fs::failAlways(platform::fs::Op::Write);
    platform::fs::failAlways(platform::fs::Op::Rename);
    const Thrown t = thrown([&] { pagefile::deletePage(path, 1); });
    // The faults are cleared right after the call, so they are not still set for the reads below.
    platform::fs::clearFaults();
    EXPECT_EQ(t.code, ImageError::WriteFailed);
    // The file keeps its bytes and both its pages.
    EXPECT_EQ(testenv::readBytes(path), before);
    EXPECT_EQ(pagefile::pageCount(path), 2);
}

} // namespace
