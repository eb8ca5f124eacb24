// Multi-page TIFF count, join and page delete over files made by other
// programs (every common codec, strips and tiles, both byte orders) and over
// hostile files: a page chain that loops, a page of no known entries, codecs
// that cannot be copied raw, and the page-count cap.
#include "imaging/TiffPages.h"
#include "imaging/ImageControl.h"

#include "TiffFiles.h"
#include "imaging/TestPages.h"
#include "support/CaseName.h"
#include "support/OutsidePrograms.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdint>
#include <cstring>

using imaging::ImageControl;
namespace tiffpages = imaging::tiffpages;

namespace {

using tifffiles::fixture;
using tifffiles::Loaded;
using tifffiles::loadPage;
using tifffiles::readFile;
using tifffiles::writeFile;

// Writes the bytes to the one probe.tif in env, overwriting any earlier probe, and loads the page
// through the path overload. Pages here count from 1, while join takes page indices from 0.
Loaded loadPage(const testenv::TestEnv& env, const QByteArray& data, int page)
{
    const QString path = env.path(QStringLiteral("probe.tif"));
    writeFile(path, data);
    return loadPage(path, page);
}

// name becomes the test row's name; file is the fixture to copy.
struct CodecCase {
    const char* name;
    const char* file;
};

class CopiedRaw : public ::testing::TestWithParam<CodecCase> { };

// The codec page goes in twice, around a G4 page, so one source page must copy into one file more
// than once. After the middle page is deleted, both pages left must still decode to the codec
// page's pixels.
TEST_P(CopiedRaw, JoinAndPageDeleteKeepEveryPixel)
{
    testenv::TestEnv env;
    const QByteArray page = fixture(GetParam().file);
    const QByteArray other = fixture("g4-lsb.tif");
    // The fixture must load with a real width, so the equality checks below compare real pixels.
    const Loaded want = loadPage(env, page, 1);
    ASSERT_GT(want.width, 0) << "the fixture loads";
    const Loaded wantOther = loadPage(env, other, 1);

    QString why;
    // Each pair is a source and a page index from 0. An empty result is a failure, with its reason
    // in why.
    const QByteArray joined = tiffpages::join({ { &page, 0 }, { &other, 0 }, { &page, 0 } }, &why);
    ASSERT_FALSE(joined.isEmpty()) << why.toStdString();
    EXPECT_EQ(tiffpages::count(joined), 3);
    const QString path = env.path(QStringLiteral("doc.tif"));
    writeFile(path, joined);
    EXPECT_EQ(loadPage(path, 1), want);
    EXPECT_EQ(loadPage(path, 2), wantOther);
    EXPECT_EQ(loadPage(path, 3), want);

    ImageControl img;
    // deletePage counts from 1, so page 2 is the G4 page in the middle.
    img.deletePage(path, 2);
    EXPECT_EQ(img.lastError(), 0);
    EXPECT_EQ(img.pageCount(path), 2);
    EXPECT_EQ(loadPage(path, 1), want);
    EXPECT_EQ(loadPage(path, 2), want);
}

INSTANTIATE_TEST_SUITE_P(Codecs, CopiedRaw,
    ::testing::Values(CodecCase { "g4_lsb_fill_order", "g4-lsb.tif" }, CodecCase { "g3_2d", "g3-2d.tif" },
        CodecCase { "lzw_with_predictor", "lzw-predictor.tif" },
        CodecCase { "deflate_with_predictor_rgb", "zip-predictor-rgb.tif" },
        CodecCase { "jpeg_ycbcr", "jpeg-ycbcr.tif" }, CodecCase { "jpeg_grey_with_tables", "jpeg-grey.tif" }),
    testenv::rowsNamedBy(&CodecCase::name));

// The big-endian pages are taken out of order, third and then first, so the joined file must
// follow the list's order and not the source's.
TEST(TiffPages, PagesOfTheOtherByteOrderJoinWhenTheirSamplesAreBytes)
{
    testenv::TestEnv env;
    const QByteArray big = fixture("packbits-be-3pages.tif");
    const QByteArray little = fixture("g4-lsb.tif");
    ASSERT_EQ(tiffpages::count(big), 3);
    QString why;
    const QByteArray joined = tiffpages::join({ { &little, 0 }, { &big, 2 }, { &big, 0 } }, &why);
    ASSERT_FALSE(joined.isEmpty()) << why.toStdString();
    // The joined file's second page came from {&big, 2}, which is big's third page counting from
    // 1.
    EXPECT_EQ(loadPage(env, joined, 2), loadPage(env, big, 3));
    EXPECT_EQ(loadPage(env, joined, 3), loadPage(env, big, 1));
}

// The tiled page is copied twice: first into a two-page file after a G4 page, then alone out of
// that file as its second page.
TEST(TiffPages, TiledPagesAreCopiedTileForTile)
{
    testenv::TestEnv env;
    const QByteArray tiled = fixture("zip-tiled-rgb.tif");
    const QByteArray other = fixture("g4-lsb.tif");
    QString why;
    const QByteArray joined = tiffpages::join({ { &other, 0 }, { &tiled, 0 } }, &why);
    ASSERT_FALSE(joined.isEmpty()) << why.toStdString();
    const QByteArray alone = tiffpages::join({ { &joined, 1 } }, &why);
    ASSERT_FALSE(alone.isEmpty()) << why.toStdString();
    const QString path = env.path(QStringLiteral("tiled.tif"));
    writeFile(path, alone);
    // Our reader takes no tiles: libtiff's tools decode both into strips,
    // and those must be equal.
    auto run = [](const QString& tool, const QStringList& args) {
        return testenv::runProgram(tool, args, 20000).succeeded();
    };
    const QString a = env.path(QStringLiteral("a.tif")), b = env.path(QStringLiteral("b.tif"));
    // The fixture is read from its own path, as the tool takes files and not bytes.
    ASSERT_TRUE(run(QStringLiteral("tiff2rgba"), { QStringLiteral(TIFF_FIXTURES "/zip-tiled-rgb.tif"), a }));
    ASSERT_TRUE(run(QStringLiteral("tiff2rgba"), { path, b }));
    // tiffcmp succeeds only when the two decoded files match.
    EXPECT_TRUE(run(QStringLiteral("tiffcmp"), { a, b }));
}

// ---- Hostile files ------------------------------------------------------------------

TEST(TiffPages, ALoopingPageChainEndsAtTheLoop)
{
    // The loop fixture's chain comes back on itself after two pages, so the count stops at 2.
    // Deleting the first page must leave one page that still loads.
    testenv::TestEnv env;
    const QString path = env.path(QStringLiteral("loop.tif"));
    writeFile(path, fixture("hostile-loop.tif"));
    ImageControl img;
    EXPECT_EQ(img.pageCount(path), 2);
    img.deletePage(path, 1);
    EXPECT_EQ(img.lastError(), 0);
    EXPECT_EQ(img.pageCount(path), 1);
    EXPECT_GT(loadPage(path, 1).width, 0);
}

TEST(TiffPages, APageDeleteThatCannotCopyAPageLeavesTheFileAsItWas)
{
    // Page 2 has entries of no known type: the old copy made it a page of no
    // entries, unreadable, written over the whole file.
    testenv::TestEnv env;
    const QString path = env.path(QStringLiteral("doc.tif"));
    const QByteArray before = fixture("hostile-typeless-page.tif");
    writeFile(path, before);
    ImageControl img;
    // The failure is both thrown and kept in lastError. The bytes are then compared whole, so even
    // a partial write over the file would fail the test.
    EXPECT_THROW(img.deletePage(path, 1), imaging::ImagingError);
    EXPECT_NE(img.lastError(), 0);
    EXPECT_EQ(readFile(path), before);
}

// page is an index from 0 into file; why is a piece of text the refusal's reason must contain.
struct RefusedCase {
    const char* name;
    const char* file;
    int page;
    const char* why;
};

class RefusedRaw : public ::testing::TestWithParam<RefusedCase> { };

TEST_P(RefusedRaw, IsAFailureWithItsReason)
{
    const QByteArray page = fixture(GetParam().file);
    const QByteArray other = fixture("g4-lsb.tif");
    QString why;
    // The refused page follows a good one, so a later refusal must empty the whole join, not cut
    // it short after the good page.
    EXPECT_TRUE(tiffpages::join({ { &other, 0 }, { &page, GetParam().page } }, &why).isEmpty());
    EXPECT_TRUE(why.contains(QString::fromUtf8(GetParam().why))) << why.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedRaw,
    ::testing::Values(RefusedCase { "old_style_jpeg", "hostile-old-jpeg.tif", 0, "旧式 JPEG" },
        RefusedCase { "unknown_codec", "hostile-unknown-codec.tif", 0, "未知压缩方式 (65000)" },
        RefusedCase { "page_of_no_entries", "hostile-typeless-page.tif", 1, "TIFF 页不存在" }),
    testenv::rowsNamedBy(&RefusedCase::name));

// A little-endian TIFF of `pages` copies of the first page of `one` (whose
// entries point at the same strips and values), chained in order.
QByteArray chained(const QByteArray& one, int pages)
{
    // Builds the 16-bit value from the two bytes in little-endian order, whatever the host's
    // order.
    auto u16 = [&](qsizetype at) {
        return std::uint32_t(uchar(one[at])) | (std::uint32_t(uchar(one[at + 1])) << 8);
    };
    std::uint32_t first = 0;
    // Bytes 4 to 7 of a classic TIFF header hold the offset of the first directory.
    std::memcpy(&first, one.constData() + 4, 4);
    const std::uint32_t n = u16(first);
    // A directory is a 2-byte entry count and 12 bytes per entry, then a 4-byte link to the next
    // one. Only the count and the entries are copied, without the link.
    const QByteArray entries = one.mid(first, 2 + 12 * qsizetype(n));
    QByteArray out = one;
    // Each extra page adds the entries, at most one pad byte and four link bytes.
    out.reserve(one.size() + qsizetype(pages) * (entries.size() + 6));
    // The offset of the first directory's link field. For example, with first = 8 and n = 10, link
    // is 8 + 2 + 120 = 130.
    qsizetype link = first + 2 + 12 * qsizetype(n);
    for (int i = 1; i < pages; ++i) {
        // Directories start on an even offset, so an odd length gets one pad byte first.
        if (out.size() & 1)
            out.append('\0');
        const std::uint32_t at = std::uint32_t(out.size());
        // Points the previous link at the directory about to be appended.
        std::memcpy(out.data() + link, &at, 4);
        out.append(entries);
        link = out.size();
        // A zero link ends the chain unless the next round patches it. With pages of 1 or less,
        // the loop never runs and one comes back unchanged.
        out.append(4, '\0');
    }
    return out;
}

TEST(TiffPages, CountsUpToTheCapAndRefusesMore)
{
    const QByteArray one = fixture("g4-lsb.tif");
    ASSERT_TRUE(one.startsWith("II"));
    const QByteArray full = chained(one, tiffpages::kMaxPages);
    EXPECT_EQ(tiffpages::count(full), tiffpages::kMaxPages);
    // One page past the cap is not counted short: the whole file counts as -1.
    EXPECT_EQ(tiffpages::count(chained(one, tiffpages::kMaxPages + 1)), -1);
    // Reaching the last page walks the chain once, not once per page.
    QString why;
    const QByteArray ends = tiffpages::join({ { &full, 0 }, { &full, tiffpages::kMaxPages - 1 } }, &why);
    EXPECT_EQ(tiffpages::count(ends), 2) << why.toStdString();
}

TEST(TiffPages, DataThatIsNotTiffHasNoPages)
{
    // Starts like a little-endian TIFF header, but no directory follows.
    const QByteArray junk("II*\0\x08\0\0\0garbage", 15);
    EXPECT_EQ(tiffpages::count(junk), -1);
    EXPECT_EQ(tiffpages::count(QByteArray()), -1);
    EXPECT_EQ(tiffpages::count(QByteArray("not a tiff at all")), -1);
    QString why;
    // Unreadable input gives an empty join and always a reason.
    EXPECT_TRUE(tiffpages::join({ { &junk, 0 } }, &why).isEmpty());
    EXPECT_FALSE(why.isEmpty());
}

// ---- Deeper pages written through libtiff --------------------------------------

bool runTool(const QString& tool, const QStringList& args)
{
    return testenv::runProgram(tool, args, 20000).succeeded();
}

class DeepPages : public ::testing::TestWithParam<int> { };

TEST_P(DeepPages, AreLosslessThroughLibtiffAndOurReader)
{
    testenv::TestEnv env;
    const int depth = GetParam();
    // depth 32 asks scannedPage for colour and depth 8 for grey.
    const testpages::Canvas c = testpages::scannedPage(2.0, 20, depth == 32, true, 620, 877);
    const imaging::PixHandle page = c.toPix(depth, 300);
    const QByteArray packed = tiffpages::encodeDeep(page, true);
    const QByteArray plain = tiffpages::encodeDeep(page, false);
    ASSERT_FALSE(packed.isEmpty());
    ASSERT_FALSE(plain.isEmpty());
    // packed and plain differ only in the flag, so packing must shrink the same pixels.
    EXPECT_LT(packed.size(), plain.size()) << "the page is packed";
    const QString path = env.path(QStringLiteral("packed.tif"));
    writeFile(path, packed);
    ImageControl img;
    img.load(path);
    ASSERT_EQ(img.lastError(), 0);
    const imaging::PixHandle& back = img.handle();
    ASSERT_EQ(back.width(), page.width());
    ASSERT_EQ(back.height(), page.height());
    EXPECT_EQ(back.xResolution(), 300);
    // Counts every pixel that differs instead of stopping at the first, so a failure shows how
    // many there are.
    long differ = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            differ += back.pixel(x, y) != page.pixel(x, y);
    EXPECT_EQ(differ, 0);
    // libtiff's own tools decode the packed file to what the plain one holds.
    const QString plainPath = env.path(QStringLiteral("plain.tif"));
    writeFile(plainPath, plain);
    const QString a = env.path(QStringLiteral("a.tif")), b = env.path(QStringLiteral("b.tif"));
    ASSERT_TRUE(runTool(QStringLiteral("tiff2rgba"), { path, a }));
    ASSERT_TRUE(runTool(QStringLiteral("tiff2rgba"), { plainPath, b }));
    EXPECT_TRUE(runTool(QStringLiteral("tiffcmp"), { a, b }));
}

// Bands of strips packed side by side make the file one handle makes.
TEST_P(DeepPages, PackedInBandsAreTheSameFileByteForByte)
{
    const int depth = GetParam();
    const testpages::Canvas c = testpages::scannedPage(1.0, 20, depth == 32, true, 700, 3100);
    const imaging::PixHandle page = c.toPix(depth, 300);
    // The third argument is the number of workers. One worker gives the reference bytes, and every
    // other count must match it exactly.
    const QByteArray one = tiffpages::encodeDeep(page, true, 1);
    ASSERT_FALSE(one.isEmpty());
    for (const int workers : { 2, 3, tiffpages::kMaxWorkers })
        EXPECT_EQ(tiffpages::encodeDeep(page, true, workers), one) << workers << " workers";
    EXPECT_EQ(tiffpages::encodeDeep(page, false, 4), tiffpages::encodeDeep(page, false, 1));
}

INSTANTIATE_TEST_SUITE_P(Depths, DeepPages, ::testing::Values(8, 32),
    [](const auto& info) { return info.param == 8 ? std::string("grey") : std::string("colour"); });

// A band worker that cannot start or that throws fails the encoding with an
// empty result, after the workers that did start have ended, instead of
// ending the program; the next encoding, with every worker well, is the
// file one handle makes.
struct WorkerFaultCase {
    const char* what;
    int worker; // the worker that fails, from 0
    tiffpages::WorkerFault fault;
};

class DeepPageWorkers : public ::testing::TestWithParam<WorkerFaultCase> {
protected:
    // Clears the hook even when an assertion ends the test early, so a fault never carries into
    // later tests.
    void TearDown() override { tiffpages::setWorkerFaultHook({}); }
};

TEST_P(DeepPageWorkers, ThatFailGiveAnEmptyEncoding)
{
    const WorkerFaultCase& c = GetParam();
    const testpages::Canvas canvas = testpages::scannedPage(1.0, 20, false, true, 700, 4000);
    const imaging::PixHandle page = canvas.toPix(8, 300); // 11 strips: four bands
    const QByteArray one = tiffpages::encodeDeep(page, true, 1);
    ASSERT_FALSE(one.isEmpty());
    // Counts the hook's calls. asked > c.worker shows the failing worker was reached: worker 1,
    // for example, needs at least two calls.
    int asked = 0;
    tiffpages::setWorkerFaultHook([&](int worker) {
        ++asked;
        return worker == c.worker ? c.fault : tiffpages::WorkerFault::None;
    });
    EXPECT_TRUE(tiffpages::encodeDeep(page, true, tiffpages::kMaxWorkers).isEmpty());
    EXPECT_GT(asked, c.worker);
    // Cleared before the second encoding, which must then equal the one-worker bytes.
    tiffpages::setWorkerFaultHook({});
    EXPECT_EQ(tiffpages::encodeDeep(page, true, tiffpages::kMaxWorkers), one);
}

INSTANTIATE_TEST_SUITE_P(Faults, DeepPageWorkers,
    ::testing::Values(WorkerFaultCase { "first worker cannot start", 0, tiffpages::WorkerFault::CannotStart },
        WorkerFaultCase { "second worker cannot start", 1, tiffpages::WorkerFault::CannotStart },
        WorkerFaultCase {
            "last worker cannot start", tiffpages::kMaxWorkers - 1, tiffpages::WorkerFault::CannotStart },
        WorkerFaultCase { "first worker throws", 0, tiffpages::WorkerFault::Throws },
        WorkerFaultCase { "second worker throws", 1, tiffpages::WorkerFault::Throws }),
    testenv::rowsNamedBy(&WorkerFaultCase::what));

// The save of a grey page whose second worker cannot start fails as a save
// does: an error, and no file under the name.
TEST(DeepPageSave, WhoseWorkerCannotStartFailsAndWritesNothing)
{
    testenv::TestEnv env;
    const testpages::Canvas canvas = testpages::scannedPage(1.0, 20, false, true, 700, 4000);
    int asked = 0;
    // Only worker 1 fails; workers 0 and up to the last start normally.
    tiffpages::setWorkerFaultHook([&](int worker) {
        ++asked;
        return worker == 1 ? tiffpages::WorkerFault::CannotStart : tiffpages::WorkerFault::None;
    });
    const QString path = env.path(QStringLiteral("grey.tif"));
    ImageControl img;
    img.assignHandle(canvas.toPix(8, 300));
    img.setSaveFileName(path);
    img.setSaveFileType(imaging::FileType::Tiff);
    img.setSaveCompression(imaging::Compression::Lossless);
    img.save();
    // Cleared before any check, so neither a skip nor a failed expectation leaves the fault in
    // place.
    tiffpages::setWorkerFaultHook({});
    // No call means the save used no workers, so the fault never applied and there is nothing to
    // check.
    if (asked == 0)
        GTEST_SKIP() << "the program may use one core only: a save packs without workers";
    EXPECT_NE(img.lastError(), 0);
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
