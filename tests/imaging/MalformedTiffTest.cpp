// TIFF files from outside that lie about their structure: each one fails to
// load with a reason and leaves the control empty, and counting its pages
// ends (with a count or a failure), whatever the file claims.
#include "imaging/ImageControl.h"

#include "support/CaseName.h"
#include "support/TestEnv.h"
#include "support/TiffTags.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace {

// A little-endian one-page TIFF of an 8 x 8 1-bit page, built entry by entry
// so that a case can make any entry lie.
struct TiffParts {
    quint32 stripOffset = 0; // 0: just after the directory
    quint32 stripCount = 1; // values of StripOffsets and StripByteCounts
    quint32 stripBytes = 8;
    quint16 entries = 8; // as the directory states it
    qsizetype cutAt = -1; // the file ends here (-1: complete)
    bool loop = false; // the next-directory offset points back at this one
};

QByteArray tiff(const TiffParts& p)
{
    QByteArray out("II*\0", 4);
    auto u16 = [&](quint16 v) {
        const quint16 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char*>(&le), 2);
    };
    auto u32 = [&](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char*>(&le), 4);
    };
    u32(8);
    const quint32 dataAt = 8 + 2 + 8 * 12 + 4;
    u16(p.entries);
    auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 value) {
        u16(tag);
        u16(type);
        u32(count);
        u32(value);
    };
    using tifftype::Long;
    using tifftype::Short;
    entry(tifftag::ImageWidth, Short, 1, 8);
    entry(tifftag::ImageLength, Short, 1, 8);
    entry(tifftag::BitsPerSample, Short, 1, 1);
    entry(tifftag::Compression, Short, 1, tiffcompression::None);
    entry(tifftag::Photometric, Short, 1, 0); // min-is-white
    entry(tifftag::StripOffsets, Long, p.stripCount, p.stripOffset ? p.stripOffset : dataAt);
    entry(tifftag::RowsPerStrip, Short, 1, 8);
    entry(tifftag::StripByteCounts, Long, p.stripCount, p.stripBytes);
    u32(p.loop ? 8 : 0);
    out.append(QByteArray(8, '\x0f'));
    if (p.cutAt >= 0)
        out.truncate(p.cutAt);
    return out;
}

struct MalformedCase {
    const char* what;
    TiffParts parts;
    int pages; // what the page count gives; -1: it fails
    bool loads;
};

class MalformedTiff : public ::testing::TestWithParam<MalformedCase> { };

TEST_P(MalformedTiff, FailsCleanlyOrReadsWhatIsThere)
{
    const MalformedCase& c = GetParam();
    testenv::TestEnv env;
    const QString path = env.path(QStringLiteral("page.tif"));
    testenv::writeBytes(path, tiff(c.parts));
    imaging::ImageControl img;
    img.load(path);
    EXPECT_EQ(img.hasImage(), c.loads) << img.lastErrorText().toStdString();
    EXPECT_EQ(img.lastError() == 0, c.loads);
    if (!c.loads) {
        EXPECT_FALSE(img.lastErrorText().isEmpty());
    }
    if (c.pages < 0) {
        EXPECT_THROW(img.pageCount(path), imaging::ImagingError);
    } else {
        EXPECT_EQ(img.pageCount(path), c.pages);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedTiff,
    ::testing::Values(MalformedCase { "well formed", {}, 1, true },
        MalformedCase { "directory cut short", { .cutAt = 8 + 2 + 3 * 12 }, -1, false },
        MalformedCase { "more entries than the file holds", { .entries = 400 }, -1, false },
        MalformedCase { "strip offset past the end", { .stripOffset = 100000 }, 1, false },
        MalformedCase { "strip data cut short", { .cutAt = 8 + 2 + 8 * 12 + 4 + 3 }, 1, false },
        MalformedCase { "no strips", { .stripCount = 0 }, 1, false },
        MalformedCase { "huge strip count", { .stripCount = 0x7fffffff }, 1, false },
        MalformedCase { "directory that points at itself", { .loop = true }, 1, true }),
    testenv::rowsNamedBy(&MalformedCase::what));

} // namespace
