// Import of image files as documents and as pages, and document deletion.
#include "store/DocumentHelper.h"
#include "store/PageEdits.h"
#include "store/mdlDocumentHelper.h"
#include "store/mdlImageProcess.h"

#include "StoreTestDocument.h"
#include "platform/AppFolder.h"
#include "platform/FileSystem.h"
#include "support/CaseName.h"
#include "support/ImmutableFolder.h"
#include "support/LogText.h"

#include <QFileInfo>

#include <tiffio.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using imaging::ImageControl;
using storetest::markedPage;
using storetest::OpenBatch;
using storetest::rowsOfFile;
using storetest::writeImageFile;

namespace {

// Fixture for every test below. Members are built in declaration order, so env exists before batch
// opens "b1" under its application folder. The batch's destructor clears the current batch path
// when each test ends.
class ImportTest : public ::testing::Test {
protected:
    // A three-page TIFF of pages 7, 8, 9.
    QString threePages()
    {
        // The file is written again on each call; AnInvalidArchiveNumberIsAFailedFile calls this
        // once per name and overwrites the same path.
        const QString p = env.path(QStringLiteral("in/three.tif"));
        QDir().mkpath(env.path(QStringLiteral("in")));
        // EXPECT rather than ASSERT, because a fatal assertion cannot return a value from a
        // non-void helper. A failed write is reported, and the path is still returned.
        EXPECT_TRUE(writeImageFile(p, storetest::markedPages({ 7, 8, 9 })));
        return p;
    }
    // For each listed page of doc, the markedPage number it shows (0 when none).
    std::vector<int> shown(const QString& doc)
    {
        std::vector<int> v;
        // Goes by the names in Doc.dat, not by the files in the folder, so a file with no listed
        // name is never checked here.
        for (const QString& name : batch.listed(doc)) {
            const auto rows
                = rowsOfFile(batch.folder(doc) + QLatin1Char('/') + name + QStringLiteral(".tif"));
            int found = 0;
            // Only markedPage 1 to 12 are tried, and the first exact row match wins. A page that
            // matches none of them, or a file that did not load (empty rows), gives 0.
            for (int k = 1; k <= 12 && !found; ++k)
                if (rows == testpages::rowsOf(markedPage(k)))
                    found = k;
            v.push_back(found);
        }
        return v;
    }

    testenv::TestEnv env;
    OpenBatch batch { env };
    DocumentHelper helper;
};

TEST_F(ImportTest, AThreePageTiffBecomesADocumentInFileOrder)
{
    // The archive number is given in upper case, and every check below looks for the lower-case
    // folder.
    ASSERT_TRUE(helper.CreateDocumentForImageFile(threePages(), QStringLiteral("A001")));
    EXPECT_TRUE(QFileInfo(batch.folder(QStringLiteral("a001"))).isDir()) << "the folder is lower case";
    EXPECT_EQ(batch.listed(QStringLiteral("a001")).size(), 3);
    EXPECT_EQ(batch.pageFiles(QStringLiteral("a001")).size(), 3);
    EXPECT_EQ(shown(QStringLiteral("a001")), (std::vector<int> { 7, 8, 9 }));
    // An import must finish without any prompt to the user.
    EXPECT_TRUE(env.prompts().calls().empty());
    // Nothing hidden is left beside it.
    EXPECT_EQ(
        QDir(mdlGlobal::CurrentBatchPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("a001") });
}

TEST_F(ImportTest, EveryReadableFormatAndDepthIsTaken)
{
    struct Source {
        const char* file;
        int depth;
    };
    // TIFFs are written at 1, 8 and 32 bits per pixel, and the other formats at the depths listed.
    // Each goes into its own document.
    for (const Source& s : { Source { "g4.tif", 1 }, Source { "grey.tif", 8 }, Source { "colour.tif", 32 },
             Source { "p.png", 8 }, Source { "p.bmp", 32 }, Source { "p.jpg", 8 } }) {
        const QString path = env.path(QStringLiteral("in/") + QString::fromUtf8(s.file));
        QDir().mkpath(env.path(QStringLiteral("in")));
        const QString ext = QFileInfo(path).suffix();
        if (ext == QLatin1String("tif")) {
            // The suffix decides the writer: TIFFs go through writeImageFile (G4 for 1-bit,
            // lossless otherwise). The rest go through QImage, which picks the format from the
            // suffix.
            ASSERT_TRUE(writeImageFile(path, storetest::onePage(markedPage(1, 41, 31, s.depth))));
        } else {
            ASSERT_TRUE(imaging::toQImage(markedPage(1, 41, 31, s.depth)).save(path)) << s.file;
        }
        // For example, "p.png" becomes document "p_png", so the PNG, BMP and JPEG sources never
        // share a folder.
        const QString doc = QFileInfo(path).baseName() + QStringLiteral("_") + ext;
        EXPECT_TRUE(helper.CreateDocumentForImageFile(path, doc)) << s.file;
        EXPECT_EQ(batch.listed(doc).size(), 1) << s.file;
    }
    // The smallest GIF: one white pixel (Qt writes no GIF).
    const QString gif = env.path(QStringLiteral("in/p.gif"));
    // The byte count is passed explicitly because the literal holds zero bytes, and a plain
    // C-string constructor would stop at the first one.
    testenv::writeBytes(gif,
        QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
                   "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
                   "D\x01\x00;",
            43));
    EXPECT_TRUE(helper.CreateDocumentForImageFile(gif, QStringLiteral("p_gif")));
    EXPECT_EQ(batch.listed(QStringLiteral("p_gif")).size(), 1);
}

TEST_F(ImportTest, AMislabelledFileIsReadByItsContent)
{
    const QString path = env.path(QStringLiteral("jpeg-inside.tif"));
    // JPEG data is saved under a ".tif" name, so the import must not rely on the extension to
    // choose a reader.
    ASSERT_TRUE(imaging::toQImage(markedPage(2, 41, 31, 8)).save(path, "JPG"));
    EXPECT_TRUE(helper.CreateDocumentForImageFile(path, QStringLiteral("m1")));
    EXPECT_EQ(batch.listed(QStringLiteral("m1")).size(), 1);
}

struct BadSource {
    const char* name;
    // Each row's bytes are written to one path, bad.tif, before the import.
    QByteArray bytes; // empty: a zero-byte file
};

class ImportOfBadFile : public ImportTest, public ::testing::WithParamInterface<BadSource> { };

TEST_P(ImportOfBadFile, FailsAndLeavesNoFolder)
{
    const QString path = env.path(QStringLiteral("bad.tif"));
    testenv::writeBytes(path, GetParam().bytes);
    // Each bad source must fail, leave the batch folder empty, and be logged by the
    // image-processing code.
    EXPECT_FALSE(helper.CreateDocumentForImageFile(path, QStringLiteral("B1")));
    EXPECT_TRUE(QDir(mdlGlobal::CurrentBatchPath)
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    EXPECT_TRUE(batch.logText().contains(QStringLiteral("mdlImageProcess")));
}

INSTANTIATE_TEST_SUITE_P(Files, ImportOfBadFile,
    ::testing::Values(BadSource { "ZeroBytes", QByteArray() }, BadSource { "Garbage", QByteArray(500, 'x') },
        BadSource { "TruncatedTiff", QByteArray("II*\0\x08\0\0\0\x0b\0", 10) }),
    testenv::rowsNamedBy(&BadSource::name));

TEST_F(ImportTest, ABrokenThirdPageFailsTheWholeImport)
{
    const QString path = env.path(QStringLiteral("five.tif"));
    ASSERT_TRUE(writeImageFile(path, storetest::markedPages({ 1, 2, 3, 4, 5 })));
    // Compression of the third IFD is set to 9999. Pages 1 and 2 still decode, so this checks that
    // pages already taken are not kept.
    ASSERT_TRUE(storetest::breakTiffPage(path, 3));
    EXPECT_FALSE(helper.CreateDocumentForImageFile(path, QStringLiteral("F1")));
    // After the failure the batch folder must be empty, with no partial document of two pages.
    EXPECT_TRUE(QDir(mdlGlobal::CurrentBatchPath)
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
}

// ---- Pages copied without decoding ----------------------------------------------------

// A 1-bit G4 page as a TIFF file stores it, its coded data given as it
// stands, so a test can make pages no scanner would write.
struct RawG4 {
    std::uint32_t width;
    std::uint32_t height;
    // Written as the strip's bytes exactly as they are, with no encoding step, so the data can be
    // wrong on purpose.
    QByteArray coded;
};

// The coded data of a white page of `rows` rows, whatever its width: each row
// is coded as the row above it, one bit.
QByteArray whiteRows(std::uint32_t rows)
{
    // Rounds up to whole bytes. For 3508 rows, (3508 + 7) / 8 = 439 bytes of 0xFF. For 65535 rows
    // it gives 8192 bytes.
    return QByteArray(qsizetype((rows + 7) / 8), char(0xFF));
}

// Each page becomes one directory with a single strip (ROWSPERSTRIP is the page height), marked as
// 300 dpi. Returns false if the file will not open, if the gap cannot be made, or if any strip or
// directory write falls short.
bool writeRawG4(const QString& path, const QList<RawG4>& pages, qint64 gapBeforeLast = 0)
{
    // The sequence works on one TIFF handle: set the fields, write the raw strip, then write the
    // directory for each page in turn.
    TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!t)
        return false;
    bool ok = true;
    // The loop stops at the first failure, but TIFFClose still runs, so the handle is always
    // closed.
    for (qsizetype i = 0; i < pages.size() && ok; ++i) {
        const RawG4& p = pages[i];
        // libtiff puts each new strip and directory at the end of the file:
        // a file made longer leaves a hole that holds nothing on disk.
        if (gapBeforeLast > 0 && i == pages.size() - 1)
            ok = ::ftruncate(TIFFFileno(t), off_t(gapBeforeLast)) == 0;
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, p.width);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, p.height);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, p.height);
        TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0f);
        TIFFSetField(t, TIFFTAG_YRESOLUTION, 300.0f);
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        // A local copy gives TIFFWriteRawStrip the non-const pointer it takes.
        QByteArray coded = p.coded;
        // Both the byte count written and the directory write are checked. A short write leaves ok
        // false, and the loop ends.
        ok = ok && TIFFWriteRawStrip(t, 0, coded.data(), tmsize_t(coded.size())) == tmsize_t(coded.size())
            && TIFFWriteDirectory(t) == 1;
    }
    TIFFClose(t);
    return ok;
}

enum class Place { Alone, SecondOfThree };

struct UnshowableCase {
    const char* name;
    RawG4 page;
    Place place;
    // This text must appear in the log when the import fails. An empty string means the row is
    // expected to import.
    const char* logged; // what the log tells of the page; "" when it imports
};

// Gives gtest the row name to print instead of a byte dump of the whole struct and its coded data.
void PrintTo(const UnshowableCase& row, std::ostream* os)
{
    *os << row.name;
}

class ImportOfG4Page : public ImportTest, public ::testing::WithParamInterface<UnshowableCase> { };

// A G4 page goes in without being decoded and coded again, but only a page
// that can be shown: one within the page bounds whose coded data decodes
// whole. Any other fails the import, and nothing of it goes in.
TEST_P(ImportOfG4Page, GoesInOnlyWhenItCanBeShown)
{
    const UnshowableCase& c = GetParam();
    // An ordinary white A4 page at 300 dpi, 2480 × 3508, used as the first and third page around
    // the row's page.
    const RawG4 a4 { 2480, 3508, whiteRows(3508) };
    const QString path = env.path(QStringLiteral("in/page.tif"));
    QDir().mkpath(env.path(QStringLiteral("in")));
    ASSERT_TRUE(writeRawG4(
        path, c.place == Place::Alone ? QList<RawG4> { c.page } : QList<RawG4> { a4, c.page, a4 }));
    const int pages = c.place == Place::Alone ? 1 : 3;

    const bool made = helper.CreateDocumentForImageFile(path, QStringLiteral("G1"));

    const QString logged = QString::fromUtf8(c.logged);
    // The import result must match the row: success only when nothing is expected in the log.
    EXPECT_EQ(made, logged.isEmpty());
    if (logged.isEmpty()) {
        EXPECT_EQ(batch.listed(QStringLiteral("g1")).size(), pages);
        // On success, the last listed page is loaded back to prove that the copied G4 data really
        // decodes.
        ImageControl shown;
        shown.load(batch.folder(QStringLiteral("g1")) + QLatin1Char('/')
            + batch.listed(QStringLiteral("g1")).last() + QStringLiteral(".tif"));
        EXPECT_EQ(shown.lastError(), 0) << shown.lastErrorText().toStdString();
        return;
    }
    EXPECT_TRUE(QDir(mdlGlobal::CurrentBatchPath)
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    // The refusal may come from the document creation or from the page save, so either log tag is
    // accepted.
    EXPECT_TRUE(batch.logText().contains(QStringLiteral("CreateDocumentForImage"))
        || batch.logText().contains(QStringLiteral("mdlImageProcess-SaveImage")));
    EXPECT_TRUE(batch.logText().contains(logged)) << batch.logText().toStdString();
    // Failures are only logged. No prompt may appear during the import.
    EXPECT_TRUE(env.prompts().calls().empty());
}

std::vector<UnshowableCase> unshowableCases()
{
    // Half the rows' data (1754 rows, 220 bytes) for a page that claims 3508 rows, so decoding
    // runs out of data.
    const QByteArray cutShort = whiteRows(3508 / 2);
    QByteArray noCode = whiteRows(3508);
    // Bytes 100 to 299 of the 439 are zeroed, so the data stops decoding part way through.
    noCode.replace(100, 200, QByteArray(200, '\0'));
    std::vector<UnshowableCase> rows;
    // Five rows for each placement, ten in all. Each name carries its placement so that gtest row
    // names stay unique.
    for (const Place place : { Place::Alone, Place::SecondOfThree }) {
        const bool alone = place == Place::Alone;
        rows.push_back(
            { alone ? "WhiteA4Alone" : "WhiteA4AmongOthers", { 2480, 3508, whiteRows(3508) }, place, "" });
        rows.push_back({ alone ? "LargerThanA0BothWaysAlone" : "LargerThanA0BothWaysAmongOthers",
            { 60000, 60000, whiteRows(60000) }, place, "图像过大（60000 × 60000 像素）" });
        rows.push_back({ alone ? "LongerThanAnySheetAlone" : "LongerThanAnySheetAmongOthers",
            { 96, 65535, whiteRows(65535) }, place, "图像过大（96 × 65535 像素）" });
        rows.push_back({ alone ? "CodedDataCutShortAlone" : "CodedDataCutShortAmongOthers",
            { 2480, 3508, cutShort }, place, "无法读取图像文件" });
        rows.push_back({ alone ? "CodedDataThatIsNoCodeAlone" : "CodedDataThatIsNoCodeAmongOthers",
            { 2480, 3508, noCode }, place, "无法读取图像文件" });
    }
    return rows;
}

// rowsNamedBy takes the name field as each instance's suffix.
INSTANTIATE_TEST_SUITE_P(Pages, ImportOfG4Page, ::testing::ValuesIn(unshowableCases()),
    testenv::rowsNamedBy(&UnshowableCase::name));

// The address space a process has taken, in bytes; -1 when unread.
qint64 addressSpace()
{
    // Linux only. VmSize is given in kB, so a line such as "VmSize: 123456 kB" gives 123456 × 1024
    // = 126418944 bytes. atoll skips the spaces after the colon.
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmSize:", 0) == 0)
            return qint64(std::atoll(line.c_str() + 7)) * 1024;
    return -1;
}

// A file far larger than the memory an import may take: its pages are read
// from the file itself, one at a time, and never the file whole. The second
// page lies past a hole of 1.5 GB (nothing on disk); the import runs in a
// child process whose address space may grow by 256 MB only.
TEST_F(ImportTest, AFileLargerThanTheMemoryGivenImportsPageByPage)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory takes the address space";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer's shadow memory takes the address space";
#endif
#endif
    const QString path = env.path(QStringLiteral("in/long.tif"));
    QDir().mkpath(env.path(QStringLiteral("in")));
    const RawG4 a4 { 2480, 3508, whiteRows(3508) };
    // 1536 << 20 = 1610612736 bytes, the 1.5 GB hole before the second page.
    constexpr qint64 kGap = qint64(1536) << 20;
    ASSERT_TRUE(writeRawG4(path, { a4, a4 }, kGap));
    // The file's size must be larger than the hole, which shows the second page really lies past
    // it.
    ASSERT_GT(QFileInfo(path).size(), kGap);

    // Streams are flushed before the fork so that output still buffered is not written twice, once
    // by each process.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The limit is the child's current address space plus 256 MB (268435456 bytes). Reading
        // the whole 1.5 GB file into memory would go over it, and page-by-page reading stays
        // inside.
        const qint64 now = addressSpace();
        const rlimit limit { rlim_t(now + (qint64(256) << 20)), rlim_t(now + (qint64(256) << 20)) };
        // Exit code 2 means the limit could not be set, and 1 means the import failed. Both fail
        // the expectation on 0 in the parent.
        if (now < 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(2);
        ::_exit(helper.CreateDocumentForImageFile(path, QStringLiteral("L1")) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal, for example when it runs out of memory, fails this check rather
    // than reporting an exit code.
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << batch.logText().toStdString();
    // The parent reads the folder the child wrote. Doc.dat must list both pages.
    EXPECT_EQ(batch.listed(QStringLiteral("l1")).size(), 2);
}

TEST_F(ImportTest, AnInvalidArchiveNumberIsAFailedFile)
{
    // Each name is rejected: a device name, a path with a separator, the parent folder, a wildcard
    // character and an empty string. None may leave anything in the batch folder.
    for (const char* name : { "CON", "a/b", "..", "x?", "" })
        EXPECT_FALSE(helper.CreateDocumentForImageFile(threePages(), QString::fromUtf8(name))) << name;
    EXPECT_TRUE(QDir(mdlGlobal::CurrentBatchPath)
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
}

TEST_F(ImportTest, AReimportReplacesTheDocumentOnlyOnceTheNewOneStands)
{
    // The old document is made in upper case as "A001", so a folder name that stays "A001" shows
    // the old folder is untouched.
    batch.makeDocument(QStringLiteral("A001"), { QStringLiteral("OLD1"), QStringLiteral("OLD2") });
    const auto before = batch.files(QStringLiteral("A001"));
    const QString source = threePages();
    // Each write of the new document in turn fails: the old one stays whole.
    for (int nth = 1;; ++nth) {
        platform::fs::clearFaults();
        platform::fs::injectFault(platform::fs::Op::Write, nth);
        const bool ok = helper.CreateDocumentForImageFile(source, QStringLiteral("A001"));
        // The count shows whether the nth write happened at all, that is, whether the fault was
        // used.
        const bool fired = platform::fs::callCount(platform::fs::Op::Write) >= nth;
        platform::fs::clearFaults();
        if (!fired) {
            ASSERT_TRUE(ok);
            break;
        }
        if (ok)
            continue; // the fault hit a log line
        // Whatever write failed, the old folder's entries and bytes must be unchanged, and nothing
        // may be left beside it.
        EXPECT_EQ(batch.files(QStringLiteral("A001")), before) << "write " << nth;
        EXPECT_EQ(QDir(mdlGlobal::CurrentBatchPath)
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("A001") })
            << "write " << nth;
        // Bounds the loop in case the import never stops making writes.
        ASSERT_LT(nth, 50);
    }
    const QStringList entries
        = QDir(mdlGlobal::CurrentBatchPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // After the clean pass, only the lower-case folder remains. It replaced the old "A001", and it
    // shows pages 7, 8 and 9.
    EXPECT_EQ(entries, QStringList { QStringLiteral("a001") });
    EXPECT_EQ(shown(QStringLiteral("a001")), (std::vector<int> { 7, 8, 9 }));
}

// A re-import whose new folder is not renamed in fails and leaves the old
// document whole under its name, with nothing hidden beside it.
class FailedSwap : public ImportTest { };

TEST_F(FailedSwap, NewFolderNotRenamedInPutsTheOldDocumentBack)
{
    batch.makeDocument(QStringLiteral("a001"), { QStringLiteral("OLD1") });
    const auto before = batch.files(QStringLiteral("a001"));
    const QString source = threePages();
    // Only the second rename fails. The first one's effect must be undone so that the old folder
    // is back under its name.
    platform::fs::injectFault(platform::fs::Op::Rename, 2);
    EXPECT_FALSE(helper.CreateDocumentForImageFile(source, QStringLiteral("A001")));
    platform::fs::clearFaults();
    EXPECT_EQ(batch.files(QStringLiteral("a001")), before);
    EXPECT_EQ(
        QDir(mdlGlobal::CurrentBatchPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("a001") });
    // The fault's text must reach the log.
    EXPECT_TRUE(batch.logText().contains(QStringLiteral("Injected fault"))) << batch.logText().toStdString();
}

// An old document that will not all go once the new one is in place: the
// re-import stands, and what is left of the old folder is renamed beside it
// to a visible name that says what it is, and logged. No part of it is put
// back under the document's name.
struct LeftoverCase {
    const char* name;
    // true makes a "keep" subfolder immutable. false makes the first remove fail instead.
    bool locked; // a folder nothing can be removed from, else a delete that fails
};

class OldDocumentThatWillNotGo : public ImportTest, public ::testing::WithParamInterface<LeftoverCase> {
protected:
    QString leftover() const
    {
        // The one name the leftover folder must get beside "a001".
        return mdlGlobal::CurrentBatchPath + QStringLiteral("/a001（未能删除的旧副本）");
    }
    // The immutable flag is cleared after each row so the test folder can be removed. For the
    // FailedDelete row the path does not exist.
    void TearDown() override { testenv::setImmutable(leftover() + QStringLiteral("/keep"), false); }
};

TEST_P(OldDocumentThatWillNotGo, TheNewDocumentStandsAndTheRestIsNamed)
{
    const LeftoverCase& c = GetParam();
    batch.makeDocument(QStringLiteral("a001"), { QStringLiteral("OLD1") });
    const QString source = threePages();
    if (c.locked) {
        testenv::writeBytes(batch.folder(QStringLiteral("a001")) + QStringLiteral("/keep/x.txt"), "x");
        // Setting the flag can fail when the file system or the user's rights do not allow it. The
        // row is then skipped rather than failed.
        if (!testenv::setImmutable(batch.folder(QStringLiteral("a001")) + QStringLiteral("/keep"), true))
            GTEST_SKIP() << "no immutable folders on this file system";
    } else {
        platform::fs::injectFault(platform::fs::Op::Remove, 1);
    }
    EXPECT_TRUE(helper.CreateDocumentForImageFile(source, QStringLiteral("A001")));
    platform::fs::clearFaults();
    Document d;
    // The new document must load under "a001" with its three pages, even though the old one could
    // not all be removed.
    ASSERT_TRUE(d.LoadDocument(QStringLiteral("a001")));
    EXPECT_EQ(d.PageCount(), 3);
    EXPECT_EQ(
        QDir(mdlGlobal::CurrentBatchPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({ QStringLiteral("a001"), QStringLiteral("a001（未能删除的旧副本）") }));
    // The log must name the full path of the renamed leftover.
    EXPECT_TRUE(batch.logText().contains(QStringLiteral("剩下的部分已改名为：") + leftover()))
        << batch.logText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, OldDocumentThatWillNotGo,
    ::testing::Values(LeftoverCase { "LockedFolder", true }, LeftoverCase { "FailedDelete", false }),
    testenv::rowsNamedBy(&LeftoverCase::name));

// ---- Insertion ---------------------------------------------------------------------

struct InsertCase {
    const char* name;
    bool all;
    int position;
    // Before the insert, the document shows pages 1, 2 and 3, and the source file shows 7, 8 and
    // 9.
    std::vector<int> shown; // markedPage numbers of the pages afterwards
};

class InsertPages : public ImportTest, public ::testing::WithParamInterface<InsertCase> { };

TEST_P(InsertPages, PutsThePagesInTheFileOrder)
{
    const InsertCase& c = GetParam();
    batch.makeDocument(
        QStringLiteral("D1"), { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
    Document doc;
    ASSERT_TRUE(doc.LoadDocument(QStringLiteral("D1")));
    ImageControl work, second;
    // position is 1-based, and -1 appends. all false takes only the source's first page, which is
    // 7.
    const PageEdits::Result r = PageEdits::insertPages(doc, work, second, threePages(), c.position, c.all);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(shown(QStringLiteral("D1")), c.shown);
    // The loaded Document must agree with Doc.dat on disk, in both names and order.
    EXPECT_EQ(storetest::pagesOf(doc), batch.listed(QStringLiteral("D1")));
    EXPECT_EQ(batch.pageFiles(QStringLiteral("D1")).size(), c.shown.size()) << "no file without an entry";
    // r.page is the place of the first inserted page. When appending to a three-page document,
    // that is 4.
    EXPECT_EQ(r.page, c.position < 0 ? 4 : c.position);
    EXPECT_TRUE(env.prompts().calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Positions, InsertPages,
    ::testing::Values(InsertCase { "AllBeforeTheSecond", true, 2, { 1, 7, 8, 9, 2, 3 } },
        InsertCase { "AllBeforeTheFirst", true, 1, { 7, 8, 9, 1, 2, 3 } },
        InsertCase { "AllBeforeTheLast", true, 3, { 1, 2, 7, 8, 9, 3 } },
        InsertCase { "AllAppended", true, -1, { 1, 2, 3, 7, 8, 9 } },
        InsertCase { "FirstOnlyBeforeTheSecond", false, 2, { 1, 7, 2, 3 } },
        InsertCase { "FirstOnlyAppended", false, -1, { 1, 2, 3, 7 } }),
    testenv::rowsNamedBy(&InsertCase::name));

TEST_F(ImportTest, InsertingAtPositionZeroDeletesTheNewFileAndSays)
{
    batch.makeDocument(QStringLiteral("D1"), { QStringLiteral("A"), QStringLiteral("B") });
    const auto before = batch.files(QStringLiteral("D1"));
    Document doc;
    ASSERT_TRUE(doc.LoadDocument(QStringLiteral("D1")));
    ImageControl work;
    int position = 0;
    // Position 0 is refused. The argument, passed by reference, must stay 0, and the folder must
    // keep its bytes.
    EXPECT_FALSE(mdlDocumentHelper::InsertPageToDocument(work, threePages(), doc, position, 1));
    EXPECT_EQ(position, 0);
    EXPECT_EQ(batch.files(QStringLiteral("D1")), before);
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_EQ(env.prompts().messages()[0].text, QStringLiteral("插入页失败！"));
    // The failure is shown to the user as one critical message under the application's title.
    EXPECT_EQ(env.prompts().messages()[0].icon, platform::Icon::Critical);
    EXPECT_EQ(env.prompts().messages()[0].title, platform::appTitle());
}

TEST_F(ImportTest, AnUnreadableSourceSaysTheSaveFailed)
{
    batch.makeDocument(QStringLiteral("D1"), { QStringLiteral("A") });
    const auto before = batch.files(QStringLiteral("D1"));
    Document doc;
    ASSERT_TRUE(doc.LoadDocument(QStringLiteral("D1")));
    // A zero-byte source that no reader takes.
    testenv::writeBytes(env.path(QStringLiteral("empty.tif")), QByteArray());
    ImageControl work, second;
    const PageEdits::Result r
        = PageEdits::insertPages(doc, work, second, env.path(QStringLiteral("empty.tif")), 1, false);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(batch.files(QStringLiteral("D1")), before);
    // The failed insert must leave the loaded Document's page list as it was, not only the files.
    EXPECT_EQ(storetest::pagesOf(doc), QStringList { QStringLiteral("A") });
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_EQ(env.prompts().messages()[0].text, QStringLiteral("插入页失败-保存失败!"));
}

TEST_F(ImportTest, InsertingAllPagesOfAFileBrokenPartWayAddsNone)
{
    batch.makeDocument(QStringLiteral("D1"), { QStringLiteral("A"), QStringLiteral("B") });
    const QString path = env.path(QStringLiteral("five.tif"));
    ASSERT_TRUE(writeImageFile(path, storetest::markedPages({ 7, 8, 9, 10, 11 })));
    // Page 10, the third of 7 to 11, is given compression 9999.
    ASSERT_TRUE(storetest::breakTiffPage(path, 3));
    Document doc;
    ASSERT_TRUE(doc.LoadDocument(QStringLiteral("D1")));
    ImageControl work, second;
    // Inserts all pages before the second page of a document that shows 1 and 2.
    const PageEdits::Result r = PageEdits::insertPages(doc, work, second, path, 2, true);
    EXPECT_FALSE(r.ok());
    // No page of the broken file may stay: the document still shows 1 and 2, in that order.
    EXPECT_EQ(shown(QStringLiteral("D1")), (std::vector<int> { 1, 2 }));
    EXPECT_EQ(storetest::pagesOf(doc), batch.listed(QStringLiteral("D1")));
    EXPECT_EQ(batch.pageFiles(QStringLiteral("D1")).size(), 2) << "the pages written before the broken one";
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_EQ(env.prompts().messages()[0].text, QStringLiteral("插入页失败-保存失败!"));
}

// ---- Deletion and the helper's other members -----------------------------------------

TEST_F(ImportTest, DeleteDocumentExDeletesOnlyADocumentOfTheOpenBatch)
{
    batch.makeDocument(QStringLiteral("D1"), { QStringLiteral("A") });
    // A same-named document in another batch "b2", which a name that climbs out of the open batch
    // could reach.
    QDir().mkpath(mdlGlobal::BatchRootPath + QStringLiteral("/b2/D1"));
    EXPECT_FALSE(mdlDocumentHelper::DeleteDocumentEx(QStringLiteral("NONE")));
    // Each name is empty, climbs out, or points at the batch itself. All must be refused, leaving
    // b2/D1 and the batch folder in place.
    for (const char* name : { "", "..", "../b2", "../b2/D1", "/", "." })
        EXPECT_FALSE(mdlDocumentHelper::DeleteDocumentEx(QString::fromUtf8(name))) << name;
    EXPECT_TRUE(QFileInfo(mdlGlobal::BatchRootPath + QStringLiteral("/b2/D1")).isDir());
    EXPECT_TRUE(QFileInfo(mdlGlobal::CurrentBatchPath).isDir());
    // The lower-case ID removes the folder made as "D1".
    EXPECT_TRUE(helper.DeleteDocumentForDocumentID(QStringLiteral("d1"))) << "found without regard to case";
    EXPECT_FALSE(QFileInfo::exists(batch.folder(QStringLiteral("D1"))));
    EXPECT_TRUE(env.prompts().calls().empty());
}

TEST_F(ImportTest, DeletePageRemovesOnePageOfAMultiPageFile)
{
    const QString path = threePages();
    // Removing page 2 of 7, 8 and 9 leaves 7 and 9, so the new page 2 must show 9.
    EXPECT_TRUE(helper.DeletePage(path, 2));
    ImageControl img;
    EXPECT_EQ(img.pageCount(path), 2);
    img.setPageNumber(2);
    img.load(path);
    EXPECT_EQ(testpages::rowsOf(img.handle()), testpages::rowsOf(markedPage(9)));
    // Page 7 of a two-page file is out of range. The call fails and writes its error to the log.
    EXPECT_FALSE(helper.DeletePage(path, 7));
    EXPECT_TRUE(batch.logText().contains(QStringLiteral("DocumentHelper-DeletePage-Err:")));
}

TEST_F(ImportTest, ThumbnailsShrinkByTheGivenFactor)
{
    const QString path = env.path(QStringLiteral("big.tif"));
    // A 101 × 57 page, whose sides do not divide by 4.
    ASSERT_TRUE(writeImageFile(path, storetest::onePage(markedPage(1, 101, 57))));
    // The thumbnail is written next to the source, at the source path with "_B" appended.
    ASSERT_TRUE(helper.CreateThumbnailImage(path, 4));
    ImageControl img;
    img.load(path + QStringLiteral("_B"));
    // Sizes are rounded down: 101 / 4 = 25, and 57 / 4 = 14.25, which gives 14.
    EXPECT_EQ(img.width(), 25);
    EXPECT_EQ(img.height(), 14);
    // A factor of 0 is refused, and so is a source that does not exist.
    EXPECT_FALSE(helper.CreateThumbnailImage(path, 0));
    EXPECT_FALSE(helper.CreateThumbnailImage(env.path(QStringLiteral("missing.tif")), 2));
    helper.Terminate();
}

} // namespace
