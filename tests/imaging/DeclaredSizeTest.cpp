// Image files from outside that declare a size no scanned sheet has: each is
// refused from its header, before its decoder allocates the pixels, with the
// load's ordinary failure; small files of the same formats still load. The
// files are built here, a few bytes each.
#include "imaging/DeclaredSize.h"
#include "imaging/ImageControl.h"
#include "imaging/SourceScope.h"
#include "imaging/TiffPages.h"

#include "support/CaseName.h"
#include "support/TestEnv.h"
#include "support/TiffTags.h"

#include <leptonica/allheaders.h>

#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

void be32(QByteArray& out, quint32 v)
{
    const quint32 be = qToBigEndian(v);
    out.append(reinterpret_cast<const char*>(&be), 4);
}

void le16(QByteArray& out, quint16 v)
{
    const quint16 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 2);
}

void le32(QByteArray& out, quint32 v)
{
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

quint32 crc32(const QByteArray& bytes)
{
    quint32 c = 0xffffffffu;
    for (char ch : bytes) {
        c ^= uchar(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

void pngChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    be32(out, quint32(data.size()));
    const QByteArray body = QByteArray(type, 4) + data;
    out += body;
    be32(out, crc32(body));
}

// A grey or colour PNG of w × h whose pixel data is that of a 4 × 4 page (so
// a file that declares more holds too little data for its size).
QByteArray png(quint32 w, quint32 h, int bitDepth, int colourType)
{
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    ihdr += char(bitDepth);
    ihdr += char(colourType);
    ihdr += QByteArray(3, '\0');
    pngChunk(out, "IHDR", ihdr);
    const int rowBytes = colourType == 2 ? 12 : 4;
    QByteArray rows;
    for (int y = 0; y < 4; ++y)
        rows += '\0' + QByteArray(rowBytes, '\x80');
    pngChunk(out, "IDAT", qCompress(rows).mid(4)); // the zlib stream alone
    pngChunk(out, "IEND", QByteArray());
    return out;
}

QByteArray pnm(const char* magic, quint32 w, quint32 h, bool grey)
{
    QByteArray out = QByteArray(magic) + '\n' + QByteArray::number(w) + ' ' + QByteArray::number(h) + '\n';
    if (grey)
        out += "255\n";
    return out + QByteArray(16, '\x40');
}

// A baseline JPEG header (one grey component) up to its scan, then its end.
QByteArray jpeg(quint16 w, quint16 h)
{
    QByteArray out("\xff\xd8", 2);
    out += QByteArray("\xff\xdb\x00\x43\x00", 5) + QByteArray(64, '\x01');
    out += QByteArray("\xff\xc0\x00\x0b\x08", 5);
    out += char(h >> 8);
    out += char(h & 0xff);
    out += char(w >> 8);
    out += char(w & 0xff);
    out += QByteArray("\x01\x01\x11\x00", 4);
    out += QByteArray("\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00", 10);
    out += QByteArray(8, '\0');
    return out + QByteArray("\xff\xd9", 2);
}

// A little-endian one-page TIFF, without compression unless one is given
// (its 8 bytes of data are then no valid stream of that codec).
QByteArray tiff(quint32 w, quint32 h, int compression = tiffcompression::None)
{
    QByteArray out("II*\0", 4);
    le32(out, 8);
    le16(out, 7);
    auto entry = [&](quint16 tag, quint16 type, quint32 value) {
        le16(out, tag);
        le16(out, type);
        le32(out, 1);
        le32(out, value);
    };
    const quint32 dataAt = 8 + 2 + 7 * 12 + 4;
    entry(tifftag::ImageWidth, tifftype::Long, w);
    entry(tifftag::ImageLength, tifftype::Long, h);
    entry(tifftag::BitsPerSample, tifftype::Short, 1);
    entry(tifftag::Compression, tifftype::Short, quint32(compression));
    entry(tifftag::Photometric, tifftype::Short, 0);
    entry(tifftag::StripOffsets, tifftype::Long, dataAt);
    entry(tifftag::StripByteCounts, tifftype::Long, 8);
    le32(out, 0);
    return out + QByteArray(8, '\x0f');
}

// A 24-bit BMP; a negative height is a top-down picture.
QByteArray bmp(qint32 w, qint32 h)
{
    const qint64 rowBytes = (qint64(w) * 3 + 3) / 4 * 4;
    const QByteArray pixels = w <= 16 ? QByteArray(rowBytes * std::abs(h), '\x7f') : QByteArray(16, '\x7f');
    QByteArray out("BM", 2);
    le32(out, quint32(54 + pixels.size()));
    le32(out, 0);
    le32(out, 54);
    le32(out, 40);
    le32(out, quint32(w));
    le32(out, quint32(h));
    le16(out, 1);
    le16(out, 24);
    le32(out, 0);
    le32(out, quint32(pixels.size()));
    le32(out, 2835);
    le32(out, 2835);
    le32(out, 0);
    le32(out, 0);
    return out + pixels;
}

// A GIF image at the screen's origin, without a colour table of its own,
// with its data.
void gifImage(QByteArray& out, quint16 w, quint16 h, const QByteArray& data)
{
    out += '\x2c';
    le16(out, 0);
    le16(out, 0);
    le16(out, w);
    le16(out, h);
    out += '\0';
    out += data;
}

// A GIF with the given logical screen and one image of its own size.
QByteArray gif(quint16 screenW, quint16 screenH, quint16 imageW, quint16 imageH)
{
    QByteArray out("GIF89a", 6);
    le16(out, screenW);
    le16(out, screenH);
    out += QByteArray("\x80\x00\x00", 3); // a global table of two colours
    out += QByteArray("\x00\x00\x00\xff\xff\xff", 6);
    gifImage(out, imageW, imageH, QByteArray("\x02\x02\x44\x01\x00", 5)); // LZW code size 2, one block
    return out + '\x3b';
}

// A GIF of a 4 × 3 first image (as Leptonica writes it) and then more
// images, each declaring w × h with a few bytes of data that cannot fill it.
QByteArray gifFrames(int more, quint16 w, quint16 h)
{
    Pix* pix = pixCreate(4, 3, 8);
    pixSetAllArbitrary(pix, 0x40);
    l_uint8* data = nullptr;
    size_t size = 0;
    const l_ok failed = pixWriteMemGif(&data, &size, pix);
    pixDestroy(&pix);
    if (failed || !data)
        return {};
    QByteArray out(reinterpret_cast<const char*>(data), qsizetype(size));
    lept_free(data);
    out.chop(1); // the trailer
    for (int i = 0; i < more; ++i)
        gifImage(out, w, h, QByteArray("\x08\x03\x00\x81\x02\x00", 6)); // LZW code size 8, one block
    return out + '\x3b';
}

// A BMP header of w × h at the given depth and compression, with its data
// (and colour table) as given.
QByteArray bmpOf(qint32 w, qint32 h, int bits, int compression, const QByteArray& data)
{
    const QByteArray table = bits <= 8 ? QByteArray(4 << bits, '\x40') : QByteArray();
    QByteArray out("BM", 2);
    le32(out, quint32(54 + table.size() + data.size()));
    le32(out, 0);
    le32(out, quint32(54 + table.size()));
    le32(out, 40);
    le32(out, quint32(w));
    le32(out, quint32(h));
    le16(out, 1);
    le16(out, quint16(bits));
    le32(out, quint32(compression));
    le32(out, quint32(compression == 0 ? 0 : data.size()));
    le32(out, 2835);
    le32(out, 2835);
    le32(out, 0);
    le32(out, 0);
    return out + table + data;
}

// The largest picture Leptonica allocates while this lives.
class LargestPixAllocation {
public:
    LargestPixAllocation()
    {
        s_largest = 0;
        setPixMemoryManager(
            [](size_t n) -> void* {
                s_largest = std::max(s_largest, n);
                return std::malloc(n);
            },
            [](void* p) { std::free(p); });
    }
    ~LargestPixAllocation()
    {
        setPixMemoryManager([](size_t n) { return std::malloc(n); }, [](void* p) { std::free(p); });
    }
    LargestPixAllocation(const LargestPixAllocation&) = delete;
    LargestPixAllocation& operator=(const LargestPixAllocation&) = delete;
    size_t bytes() const { return s_largest; }

private:
    static inline size_t s_largest = 0;
};

// Loads the bytes as an image file of the test's folder.
void loadFrom(const testenv::TestEnv& env, const QByteArray& bytes, imaging::ImageControl& img)
{
    const QString path = env.path(QStringLiteral("page.img"));
    testenv::writeBytes(path, bytes);
    img.load(path);
}

struct FileCase {
    const char* what;
    std::function<QByteArray()> bytes;
    bool refusedForSize; // else it loads
};

class DeclaredSizeFiles : public ::testing::TestWithParam<FileCase> { };

TEST_P(DeclaredSizeFiles, AreRefusedFromTheirHeader)
{
    const FileCase& c = GetParam();
    testenv::TestEnv env;
    imaging::ImageControl img;
    loadFrom(env, c.bytes(), img);
    if (c.refusedForSize) {
        EXPECT_NE(img.lastError(), 0);
        EXPECT_FALSE(img.hasImage());
        EXPECT_TRUE(img.lastErrorText().contains(QStringLiteral("图像过大")))
            << img.lastErrorText().toStdString();
    } else {
        EXPECT_EQ(img.lastError(), 0) << img.lastErrorText().toStdString();
        EXPECT_TRUE(img.hasImage());
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DeclaredSizeFiles,
    ::testing::Values(FileCase { "png of 100000 squared", [] { return png(100000, 100000, 1, 0); }, true },
        FileCase { "png of 30000 squared", [] { return png(30000, 30000, 8, 0); }, true },
        FileCase { "colour png past 1 GiB within A0", [] { return png(16385, 16385, 8, 2); }, true },
        FileCase { "small png", [] { return png(4, 4, 8, 0); }, false },
        FileCase { "pgm of 100000 squared", [] { return pnm("P5", 100000, 100000, true); }, true },
        FileCase { "pbm of 60000 squared", [] { return pnm("P4", 60000, 60000, false); }, true },
        FileCase { "small pgm", [] { return pnm("P5", 4, 4, true); }, false },
        FileCase { "jpeg of 65000 squared", [] { return jpeg(65000, 65000); }, true },
        FileCase { "tiff of 60000 squared", [] { return tiff(60000, 60000); }, true },
        FileCase { "tiff one pixel wider than A0", [] { return tiff(19867, 28087); }, true },
        FileCase { "bmp of 100000 squared", [] { return bmp(100000, 100000); }, true },
        FileCase { "top down bmp of 100000 squared", [] { return bmp(100000, -100000); }, true },
        FileCase { "small bmp", [] { return bmp(4, 4); }, false },
        FileCase { "gif screen of 65535 squared", [] { return gif(65535, 65535, 2, 2); }, true },
        FileCase { "gif image larger than its screen", [] { return gif(2, 2, 60000, 60000); }, true }),
    testenv::rowsNamedBy(&FileCase::what));

enum class Outcome {
    Loads,
    RefusedAsShort, // before anything is allocated for the picture
    NotRefusedAsShort, // data that may hold the picture goes to the decoder
};

struct ShortCase {
    const char* what;
    std::function<QByteArray()> bytes;
    Outcome outcome;
};

class DataForItsSize : public ::testing::TestWithParam<ShortCase> { };

// Data that cannot hold the picture its header declares (16000 × 16000 here,
// within the page bounds) is refused as incomplete before the decoder
// allocates the picture; data that may hold it is read.
TEST_P(DataForItsSize, IsRefusedBeforeThePictureIsAllocatedWhenItCannotHoldIt)
{
    const ShortCase& c = GetParam();
    testenv::TestEnv env;
    imaging::ImageControl img;
    size_t largest = 0;
    {
        LargestPixAllocation counted;
        loadFrom(env, c.bytes(), img);
        largest = counted.bytes();
    }
    const bool short_ = img.lastErrorText().contains(QStringLiteral("图像文件不完整"));
    switch (c.outcome) {
    case Outcome::Loads:
        EXPECT_EQ(img.lastError(), 0) << img.lastErrorText().toStdString();
        EXPECT_TRUE(img.hasImage());
        break;
    case Outcome::RefusedAsShort:
        EXPECT_NE(img.lastError(), 0);
        EXPECT_FALSE(img.hasImage());
        EXPECT_TRUE(short_) << img.lastErrorText().toStdString();
        EXPECT_LT(largest, size_t(1) << 20) << "a picture was allocated for data that cannot fill it";
        break;
    case Outcome::NotRefusedAsShort:
        EXPECT_FALSE(short_) << img.lastErrorText().toStdString();
        break;
    }
}

QByteArray pnmOf(const char* header, const QByteArray& data)
{
    return QByteArray(header) + data;
}

INSTANTIATE_TEST_SUITE_P(Files, DataForItsSize,
    ::testing::Values(
        ShortCase { "binary pgm header alone", [] { return pnmOf("P5\n16000 16000\n255\n", "\x40\x40"); },
            Outcome::RefusedAsShort },
        ShortCase { "binary ppm one row",
            [] { return pnmOf("P6\n16000 16000\n255\n", QByteArray(48000, 'x')); }, Outcome::RefusedAsShort },
        ShortCase { "binary pbm of a hundred rows",
            [] { return pnmOf("P4\n16000 16000\n", QByteArray(2000 * 100, '\0')); },
            Outcome::RefusedAsShort },
        ShortCase { "16-bit pgm of one byte a sample",
            [] { return pnmOf("P5\n1000 1000\n65535\n", QByteArray(1000 * 1000, 'x')); },
            Outcome::RefusedAsShort },
        ShortCase { "plain pbm of a few pixels", [] { return pnmOf("P1\n16000 16000\n", "0 1 0 1 1 0\n"); },
            Outcome::RefusedAsShort },
        ShortCase { "plain pgm of a few samples",
            [] { return pnmOf("P2\n16000 16000\n255\n", "1 2 3 4 5\n"); }, Outcome::RefusedAsShort },
        ShortCase { "plain ppm of a few samples",
            [] { return pnmOf("P3\n16000 16000\n255\n", "1 2 3 4 5 6\n"); }, Outcome::RefusedAsShort },
        ShortCase { "pam of a few samples",
            [] {
                return pnmOf(
                    "P7\nWIDTH 16000\nHEIGHT 16000\nDEPTH 1\nMAXVAL 255\nTUPLTYPE GRAYSCALE\nENDHDR\n",
                    "\x40\x40\x40");
            },
            Outcome::RefusedAsShort },
        ShortCase { "grey bmp of a few rows",
            [] { return bmpOf(16000, 16000, 8, 0, QByteArray(64000, '\x40')); }, Outcome::RefusedAsShort },
        ShortCase { "top down 1-bit bmp of a few rows",
            [] { return bmpOf(16000, -16000, 1, 0, QByteArray(4000, '\0')); }, Outcome::RefusedAsShort },
        ShortCase { "plain pgm of one digit a sample", [] { return pnmOf("P2\n2 2\n255\n", "1 2 3 4\n"); },
            Outcome::Loads },
        ShortCase { "binary pgm of exactly its samples",
            [] { return pnmOf("P5\n5 3\n255\n", QByteArray(15, '\x40')); }, Outcome::Loads },
        ShortCase { "binary pbm of exactly its packed rows",
            [] { return pnmOf("P4\n9 3\n", QByteArray(6, '\x55')); }, Outcome::Loads },
        ShortCase { "bmp of its padded rows", [] { return bmpOf(5, 3, 8, 0, QByteArray(24, '\x01')); },
            Outcome::Loads },
        ShortCase { "run-length bmp far smaller than its pixels",
            [] { return bmpOf(16000, 16000, 8, 1, QByteArray("\x00\x01", 2)); },
            Outcome::NotRefusedAsShort }),
    testenv::rowsNamedBy(&ShortCase::what));

// A GIF page is its first image: the images after it are never decoded or
// held. Here they declare 16000 × 16000 (within the page bounds, or past
// them) with data that cannot fill them, which would fail a decoder that
// reads them, and the first image still loads.
struct GifCase {
    const char* what;
    int more;
    quint16 side;
};

class GifImagesAfterTheFirst : public ::testing::TestWithParam<GifCase> { };

TEST_P(GifImagesAfterTheFirst, AreNeverDecoded)
{
    testenv::TestEnv env;
    const QString path = env.path(QStringLiteral("page.gif"));
    testenv::writeBytes(path, gifFrames(GetParam().more, GetParam().side, GetParam().side));
    imaging::ImageControl img;
    EXPECT_EQ(img.pageCount(path), 1);
    img.load(path);
    ASSERT_EQ(img.lastError(), 0) << img.lastErrorText().toStdString();
    EXPECT_EQ(img.width(), 4);
    EXPECT_EQ(img.height(), 3);
}

INSTANTIATE_TEST_SUITE_P(Files, GifImagesAfterTheFirst,
    ::testing::Values(GifCase { "seven more within the bounds", 7, 16000 },
        GifCase { "one more past the bounds", 1, 60000 }),
    testenv::rowsNamedBy(&GifCase::what));

// A page of a multi-page file is checked as a file of its own is: page 3 of
// four, declaring 60000 × 60000 (G4, so that its one strip is copied as it
// stands), is refused whether the load reads the whole
// file or takes the page from a scope's one reading of it (as an import
// does), and its small neighbours still load.
struct MultiPageCase {
    const char* what;
    bool inScope;
};

class DeclaredSizeOfPageN : public ::testing::TestWithParam<MultiPageCase> { };

TEST_P(DeclaredSizeOfPageN, IsRefusedFromItsOwnHeader)
{
    testenv::TestEnv env;
    const QByteArray small = tiff(8, 8), large = tiff(60000, 60000, tiffcompression::Group4);
    QString why;
    const QByteArray joined
        = imaging::tiffpages::join({ { &small, 0 }, { &small, 0 }, { &large, 0 }, { &small, 0 } }, &why);
    ASSERT_FALSE(joined.isEmpty()) << why.toStdString();
    const QString path = env.path(QStringLiteral("pages.tif"));
    testenv::writeBytes(path, joined);
    std::optional<imaging::SourceScope> scope;
    if (GetParam().inScope)
        scope.emplace();
    for (const int page : { 1, 2, 3, 4 }) {
        imaging::ImageControl img;
        img.setPageNumber(page);
        img.load(path);
        if (page == 3) {
            EXPECT_NE(img.lastError(), 0);
            EXPECT_FALSE(img.hasImage());
            EXPECT_TRUE(img.lastErrorText().contains(QStringLiteral("图像过大（60000 × 60000 像素）")))
                << img.lastErrorText().toStdString();
        } else {
            EXPECT_EQ(img.lastError(), 0) << page << img.lastErrorText().toStdString();
            EXPECT_EQ(img.handle().width(), 8) << page;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Reads, DeclaredSizeOfPageN,
    ::testing::Values(MultiPageCase { "whole file read per page", false },
        MultiPageCase { "pages taken from one reading", true }),
    testenv::rowsNamedBy(&MultiPageCase::what));

struct BoundsCase {
    const char* what;
    qint64 width, height;
    int bitsPerPixel;
    bool within;
};

class PageBounds : public ::testing::TestWithParam<BoundsCase> { };

TEST_P(PageBounds, AreA0At600DpiAndOneGibibyte)
{
    const BoundsCase& c = GetParam();
    EXPECT_EQ(imaging::withinPageBounds({ c.width, c.height, c.bitsPerPixel, false }), c.within);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PageBounds,
    ::testing::Values(BoundsCase { "A0 upright 1 bit", 19866, 28087, 1, true },
        BoundsCase { "A0 on its side 1 bit", 28087, 19866, 1, true },
        BoundsCase { "A0 grey", 19866, 28087, 8, true },
        BoundsCase { "A0 colour past 1 GiB", 19866, 28087, 24, false },
        BoundsCase { "one column wider", 19867, 28087, 1, false },
        BoundsCase { "one row taller", 19866, 28088, 1, false },
        BoundsCase { "colour of exactly 1 GiB", 16384, 16384, 24, true },
        BoundsCase { "colour one row past 1 GiB", 16384, 16385, 24, false },
        BoundsCase { "A4 at 600 dpi colour", 4960, 7016, 24, true }),
    testenv::rowsNamedBy(&BoundsCase::what));

} // namespace
