/*
 * Checks the export of one stored document to TIFF, JPEG or PDF, as one file or one file per page,
 * either flat in the output folder or inside a folder per document. Each case builds page files
 * and a page list in a temporary batch, calls SaveAsDocument, and reads the result back with the
 * imaging readers and with pdfinfo, pdfimages, pdftoppm, tiffinfo and qpdf. ExportFixture points
 * the global batch paths at the test's application folder before each test and clears injected
 * file-system failures after it. makeDocument has to run before an export, because it writes the
 * pages and the "$"-separated list the export loads. Failure cases remove a page or make a write
 * fail, then check that no partial or stale file remains, that the log names the page number, and
 * that no prompt box appears. Further groups cover refusal of targets that reach a batch or
 * backup, hand-written SavePath spellings, 2000-page documents, and whether exportTargets names
 * exactly the files that are written.
 */
#include "store/SaveAsDocument.h"

#include "store/DocumentHelper.h"

#include "imaging/TestPages.h"
#include "imaging/TiffPageData.h"
#include "imaging/TiffPages.h"
#include "platform/FileSystem.h"
#include "store/mdlGlobal.h"
#include "store/mdlImageProcess.h"
#include "support/CaseName.h"
#include "support/LogText.h"
#include "support/OutsidePrograms.h"
#include "support/PdfPages.h"
#include "support/StoreSnapshot.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include "store/Document.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <unistd.h>

using imaging::ImageControl;
using mdlDocumentHelper::SaveAsDocument;

namespace {

// 300 px at 100 dpi is 3 inches, which is 216 points, and 200 px is 2 inches, which is 144 points;
// readPdf's size string is checked against these.
constexpr int kW = 300, kH = 200, kDpi = 100; // 216 x 144 pt

// What poppler says of a PDF: its page count, the first page's size in
// points and the encoding of every image ("ccitt", "jpeg", "image").
struct PdfFacts {
    int pages = -1;
    // If pdfinfo prints no "Page size" line, size stays empty, so the check against "216 x 144"
    // fails instead of passing on a default.
    QString size;
    QStringList encodings;
};

PdfFacts readPdf(const QString& path)
{
    PdfFacts f;
    f.pages = testenv::pdfPageCount(path);
    const QString out
        = QString::fromUtf8(testenv::runProgram(QStringLiteral("pdfinfo"), { path }, 30000).out);
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+ x [0-9.]+) pts")).match(out);
    if (size.hasMatch())
        f.size = size.captured(1);
    const QStringList lines = QString::fromUtf8(
        testenv::runProgram(QStringLiteral("pdfimages"), { QStringLiteral("-list"), path }, 30000).out)
                                  .split(QLatin1Char('\n'));
    // pdfimages -list prints a header line and a dash rule first, so rows start at index 2, and
    // zero-based column 8 is its "enc" column. The empty line left by the final newline has too
    // few columns and is skipped.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList cols = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (cols.size() > 8)
            f.encodings << cols[8];
    }
    return f;
}

bool isJfif(const QString& path)
{
    const QByteArray d = testenv::readBytes(path);
    // A JFIF file starts with the SOI marker FF D8, then the APP0 marker FF E0 and a two-byte
    // length, so the "JFIF" identifier sits at byte offset 6.
    return d.startsWith("\xFF\xD8\xFF") && d.mid(6, 4) == "JFIF";
}

// Returns file paths relative to folder, sorted by name within each folder, hidden ones included,
// so a leftover hidden working file shows up. Folders themselves are never listed, so an empty
// document folder adds nothing.
QStringList filesUnder(const QString& folder)
{
    QStringList out;
    QDir dir(folder);
    for (const QString& e :
        dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        if (QFileInfo(dir.filePath(e)).isDir()) {
            for (const QString& inner : filesUnder(dir.filePath(e)))
                out << e + QLatin1Char('/') + inner;
        } else {
            out << e;
        }
    }
    return out;
}

class ExportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        mdlGlobal::InitGlobalVariable(env.appFolder());
        // The page-path builders resolve against CurrentBatchPath, so it must name b1 before
        // makeDocument asks them for paths.
        mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + "/b1";
        QDir().mkpath(mdlGlobal::CurrentBatchPath);
        // out ends in "/", so the tests form file paths by plain concatenation, as in out +
        // "B01-A7-.tif".
        out = env.path("Out/");
        QDir().mkpath(out);
    }
    void TearDown() override
    {
        // Write failures injected by one test would otherwise carry into the next test, and
        // CurrentBatchPath is process-wide state.
        platform::fs::clearFaults();
        mdlGlobal::CurrentBatchPath.clear();
    }
    // A document whose pages carry a box at a place of their own, saved as
    // page files by the page-file rule (G4 for 1 bit).
    void makeDocument(const QString& id, int pages, int depth = 1)
    {
        // Page k's box is drawn at x = 20k (20, 40, 60 for three pages), so a read-back can tell
        // which page landed in which file. The page list is written only after every page has been
        // saved.
        QDir().mkpath(mdlGlobal::CurrentBatchPath + QLatin1Char('/') + id);
        QString list;
        for (int k = 1; k <= pages; ++k) {
            testpages::Canvas c(kW, kH, depth == 32);
            c.box(20 * k, 20, 40, 60);
            ImageControl img;
            img.assignHandle(c.toPix(depth, kDpi));
            const QString name = QStringLiteral("P%1").arg(k);
            ASSERT_TRUE(mdlImageProcess::SaveImageEx(img, mdlGlobal::GetPagePath(id, name), true, false));
            list += name + QLatin1Char('$');
        }
        testenv::writeBytes(mdlGlobal::GetDocumentDataFile(id), list.toUtf8());
    }
    QString logText() const { return testenv::logText(env); }
    bool exportDoc(
        int type, bool pageFile, int compression, const QString& sub, const QString& name = "B01-A7-")
    {
        // The document is always B01-A7, and the default name "B01-A7-" gives files such as
        // B01-A7-1.tif for page files or B01-A7-.tif for one file.
        return SaveAsDocument(work, "B01-A7", type, pageFile, compression, 0, out, sub, name);
    }

    testenv::TestEnv env;
    ImageControl work;
    QString out;
};

// ---- Every combination, read back -------------------------------------------------

using Combo
    = std::tuple<int, bool, int, const char*, int>; // type, page files, compression, sub folder, depth

class ExportCombination : public ExportFixture, public ::testing::WithParamInterface<Combo> { };

TEST_P(ExportCombination, WritesTheLayoutAndCodecsItNames)
{
    const auto [type, pageFile, compression, sub, depth] = GetParam();
    makeDocument("B01-A7", 3, depth);
    const bool ok = exportDoc(type, pageFile, compression, sub);
    // This is checked before the JPEG branch, so the work image must end empty even on the failing
    // path.
    EXPECT_FALSE(work.hasImage()) << "the work image ends empty";
    if (type == 1 && !pageFile) {
        EXPECT_FALSE(ok) << "JPEG holds one image per file";
        EXPECT_TRUE(filesUnder(out).isEmpty());
        return;
    }
    ASSERT_TRUE(ok) << logText().toStdString();

    const QString ext = mdlDocumentHelper::exportExtension(type);
    QStringList expected;
    // With sub "1", the folder is the lower-cased name and page files inside it are bare numbers,
    // while flat page files carry the name. For example, TIFF page files give b01-a7-/1.tif,
    // b01-a7-/2.tif and b01-a7-/3.tif, or B01-A7-1.tif to B01-A7-3.tif when flat.
    const QString folder = QString(sub) == "1" ? QStringLiteral("b01-a7-/") : QString();
    if (!pageFile)
        expected << folder + "B01-A7-" + ext;
    else
        for (int k = 1; k <= 3; ++k)
            expected << folder + (folder.isEmpty() ? QStringLiteral("B01-A7-") : QString())
                    + QString::number(k) + ext;
    // Single-digit page numbers keep expected in the same name order that filesUnder returns.
    EXPECT_EQ(filesUnder(out), expected) << "nothing else, no temporary file left";

    const int filePages = pageFile ? 1 : 3;
    for (const QString& rel : expected) {
        const QString path = out + rel;
        if (type == 0) {
            const QByteArray data = testenv::readBytes(path);
            EXPECT_EQ(imaging::tiffpages::count(data), filePages);
            for (int p = 0; p < filePages; ++p) {
                const auto info = imaging::tiffdata::pageInfo(data, p);
                ASSERT_TRUE(info.has_value());
                EXPECT_EQ(info->width, kW);
                // compression 0 means a compressed export: G4 for 1-bit pages and Deflate for
                // 8-bit ones. Any other value leaves the pages uncompressed.
                const int codec = compression != 0 ? imaging::tiffdata::kNone
                    : depth == 1                   ? imaging::tiffdata::kG4
                                                   : imaging::tiffdata::kDeflate;
                EXPECT_EQ(info->compression, codec) << rel.toStdString();
            }
        } else if (type == 1) {
            EXPECT_TRUE(isJfif(path)) << rel.toStdString();
        } else {
            const PdfFacts f = readPdf(path);
            EXPECT_EQ(f.pages, filePages);
            EXPECT_EQ(f.size, QStringLiteral("216 x 144"));
            // These are pdfimages' enc names: ccitt for G4, jpeg for DCT and image for raw
            // samples. One image is expected per page of the file.
            const QString enc = compression != 0 ? QStringLiteral("image")
                : depth == 1                     ? QStringLiteral("ccitt")
                                                 : QStringLiteral("jpeg");
            EXPECT_EQ(f.encodings, QStringList(filePages, enc)) << rel.toStdString();
        }
    }
}

std::string comboName(const ::testing::TestParamInfo<Combo>& info)
{
    const char* types[] = { "Tif", "Jpg", "Pdf" };
    const Combo& c = info.param;
    // For example, (2, true, 0, "1", 8) is named PdfPagesCompressedOwnFolderDepth8; each part
    // differs between its choices, so all 48 combinations get distinct names.
    return std::string(types[std::get<0>(c)]) + (std::get<1>(c) ? "Pages" : "OneFile")
        + (std::get<2>(c) == 0 ? "Compressed" : "Plain")
        + (std::string(std::get<3>(c)) == "1" ? "OwnFolder" : "Flat") + "Depth"
        + std::to_string(std::get<4>(c));
}

INSTANTIATE_TEST_SUITE_P(Settings, ExportCombination,
    ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Bool(), ::testing::Values(0, 1),
        ::testing::Values("0", "1"), ::testing::Values(1, 8)),
    comboName);

// ---- Pages as they were -----------------------------------------------------------

// The box of page k, as pdftoppm paints the exported PDF: dark inside, white
// around. Catches G4 data taken over with the wrong sense or bit order.
TEST_F(ExportFixture, PdfPagesShowThePagesWhetherCopiedOrCoded)
{
    makeDocument("B01-A7", 2);
    // Both runs write the same output name; separate render prefixes keep the first run's PGM
    // files from being mistaken for the second's.
    for (int compression : { 0, 1 }) {
        ASSERT_TRUE(exportDoc(2, false, compression, "0"));
        const QString prefix = env.path(QStringLiteral("render%1").arg(compression));
        ASSERT_TRUE(testenv::runProgram(QStringLiteral("pdftoppm"),
            { QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"), out + "B01-A7-.pdf",
                prefix },
            30000)
                        .finished);
        for (int k = 1; k <= 2; ++k) {
            ImageControl back;
            back.load(QStringLiteral("%1-%2.pgm").arg(prefix).arg(k));
            ASSERT_EQ(back.lastError(), 0) << "page " << k;
            // The window is placed from 20 * k, the x at which page k's box was drawn, so pages
            // swapped or inverted by a wrong G4 sense or bit order fail either this bound or the
            // paper check.
            EXPECT_GT(testpages::darkPixels(back.handle(), 20 * k + 5, 25, 30, 50), 1400)
                << "box of page " << k;
            EXPECT_LT(testpages::darkPixels(back.handle(), 200, 100, 80, 80), 10) << "paper of page " << k;
        }
    }
}

// ---- Failures ---------------------------------------------------------------------

TEST_F(ExportFixture, MissingPageInOneFileLeavesNoFileAndKeepsTheOldOne)
{
    makeDocument("B01-A7", 3);
    testenv::writeBytes(out + "B01-A7-.tif", "old export");
    QFile::remove(mdlGlobal::GetPagePath("B01-A7", "P2"));
    // With page 2 missing, the one-file export must fail before touching the existing B01-A7-.tif.
    EXPECT_FALSE(exportDoc(0, false, 0, "0"));
    EXPECT_EQ(filesUnder(out), QStringList({ "B01-A7-.tif" }));
    EXPECT_EQ(testenv::readBytes(out + "B01-A7-.tif"), QByteArray("old export"));
    EXPECT_TRUE(logText().contains("DocumentHelper-SaveAsDocument-按文档保存时出错。页码：2"));
    EXPECT_TRUE(env.prompts().messages().empty()) << "nothing written, nothing to delete, no box";
}

TEST_F(ExportFixture, FullDiskAtTheEndOfOneFileLeavesNothing)
{
    makeDocument("B01-A7", 3);
    // Page 1 goes into the hidden file; the write of page 2 into the
    // working file beside it fails.
    platform::fs::injectFault(platform::fs::Op::Write, 2, "No space left on device");
    // With sub "1" the export may create the b01-a7-/ folder, but filesUnder lists only files, so
    // an empty result means no file at all, working file included.
    EXPECT_FALSE(exportDoc(2, false, 0, "1"));
    EXPECT_EQ(filesUnder(out), QStringList()) << "the document's folder stays empty";
    EXPECT_TRUE(logText().contains("No space left on device"));
}

TEST_F(ExportFixture, FailedPageInPageFilesKeepsTheEarlierPages)
{
    makeDocument("B01-A7", 3);
    platform::fs::injectFault(platform::fs::Op::Write, 2, "No space left on device");
    // Page files are separate outputs, so B01-A7-1.tif, written before the second write fails, is
    // expected to stay.
    EXPECT_FALSE(exportDoc(0, true, 1, "0"));
    EXPECT_EQ(filesUnder(out), QStringList({ "B01-A7-1.tif" }));
    EXPECT_TRUE(logText().contains("DocumentHelper-SaveAsDocument-按页保存时出错。页码：2"));
}

TEST_F(ExportFixture, DocumentWithoutPageListWritesNothing)
{
    QDir().mkpath(mdlGlobal::CurrentBatchPath + "/B01-A7");
    EXPECT_FALSE(exportDoc(0, true, 0, "1"));
    EXPECT_TRUE(filesUnder(out).isEmpty());
}

TEST_F(ExportFixture, EmptyPageListWritesNoFile)
{
    testenv::writeBytes(mdlGlobal::CurrentBatchPath + "/B01-A7/Doc.dat", "");
    EXPECT_FALSE(exportDoc(2, false, 0, "0")) << "an empty page list does not load";
    EXPECT_TRUE(filesUnder(out).isEmpty());
}

TEST_F(ExportFixture, RefusesWhatCannotBeAFileName)
{
    makeDocument("B01-A7", 1);
    // out is the test folder's Out/, so "../escape" would have landed at the test folder's
    // escape.tif, which is checked below. Sub "x" is no folder type; exportTargets also gives
    // nothing for it.
    EXPECT_FALSE(exportDoc(0, false, 0, "0", "../escape"));
    EXPECT_FALSE(exportDoc(0, false, 0, "x"));
    EXPECT_TRUE(logText().contains("DocumentHelper-SaveAsDocument-"));
    EXPECT_TRUE(filesUnder(out).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(env.path("escape.tif")));
}

TEST_F(ExportFixture, OverwritesAnExistingFileUnderItsOwnSpelling)
{
    makeDocument("B01-A7", 2);
    // The existing file differs from B01-A7-.tif only in case, and the export is expected to write
    // into it under that spelling instead of adding a second file.
    testenv::writeBytes(out + "b01-a7-.TIF", "old export");
    ASSERT_TRUE(exportDoc(0, false, 0, "0"));
    EXPECT_EQ(filesUnder(out), QStringList({ "b01-a7-.TIF" }));
    EXPECT_EQ(imaging::tiffpages::count(testenv::readBytes(out + "b01-a7-.TIF")), 2);
}

TEST_F(ExportFixture, MissingOutputFoldersAreCreatedLowerCase)
{
    makeDocument("B01-A7", 2);
    out = env.path("New/Place/");
    ASSERT_TRUE(exportDoc(0, true, 0, "0"));
    // The export creates the missing New/Place as new/place.
    EXPECT_EQ(filesUnder(env.path("new/place")), QStringList({ "B01-A7-1.tif", "B01-A7-2.tif" }));
}

TEST_F(ExportFixture, DocumentHelperExportsWithItsEmptiedWorkImage)
{
    makeDocument("B01-A7", 2);
    DocumentHelper helper;
    // The helper's work image is filled first, so the check below shows that the helper's
    // SaveAsDocument empties it.
    helper.ImgControl().assignHandle(testpages::Canvas(10, 10).toPix(8));
    ASSERT_TRUE(helper.SaveAsDocument("B01-A7", 0, false, 0, 0, out, "1", "B01-A7-"));
    EXPECT_FALSE(helper.ImgControl().hasImage());
    EXPECT_EQ(filesUnder(out), QStringList({ "b01-a7-/B01-A7-.tif" }));
}

// ---- Nothing of a batch is written over -------------------------------------------

struct InsideCase {
    const char* what;
    const char* savePath; // %B the open batch, %C the backup root, %A the application folder
    bool pageFile;
    const char* sub;
    const char* name;
    const char* link = nullptr; // made first: %A/link pointing at this
};

class InsideBatchRoots : public ExportFixture, public ::testing::WithParamInterface<InsideCase> { };

// A01 of three pages P0101000000000 to ...002, and a backed-up batch b0.
TEST_P(InsideBatchRoots, AreRefusedAndEveryPageStaysAsItWas)
{
    const InsideCase& c = GetParam();
    QDir().mkpath(mdlGlobal::CurrentBatchPath + "/A01");
    QString list;
    // Pages are named P010100000000 followed by k, giving P0101000000000 to P0101000000002. The
    // rows' names are chosen to collide with these files: for example, name P010100000000 with
    // page files targets P0101000000001.tif and P0101000000002.tif.
    for (int k = 0; k < 3; ++k) {
        testpages::Canvas canvas(kW, kH);
        canvas.box(20 * (k + 1), 20, 40, 60);
        ImageControl img;
        img.assignHandle(canvas.toPix(1, kDpi));
        const QString name = QStringLiteral("P010100000000%1").arg(k);
        ASSERT_TRUE(mdlImageProcess::SaveImageEx(img, mdlGlobal::GetPagePath("A01", name), true, false));
        list += name + "$";
    }
    testenv::writeBytes(mdlGlobal::GetDocumentDataFile("A01"), list.toUtf8());
    // A backed-up batch b0 gives the backup-root rows a page of their own to guard.
    testenv::writeBytes(mdlGlobal::CommittedBatchRootPath + "/b0/A01/Doc.dat", "1$");
    testenv::writeBytes(mdlGlobal::CommittedBatchRootPath + "/b0/A01/1.tif", "backed-up page");
    auto expand = [&](QString t) {
        return t.replace("%B", mdlGlobal::CurrentBatchPath)
            .replace("%C", mdlGlobal::CommittedBatchRootPath)
            .replace("%A", env.appFolder());
    };
    if (c.link) {
        ASSERT_TRUE(QFile::link(expand(c.link), env.path("link")));
    }
    // The snapshot is taken after every link and page exists, so only the export's effect is
    // compared.
    const auto before = testenv::storeSnapshot();

    EXPECT_FALSE(SaveAsDocument(work, "A01", 0, c.pageFile, 0, 0, expand(c.savePath), c.sub, c.name));
    EXPECT_EQ(testenv::storeSnapshot(), before) << "not one page file changed, none added";
    EXPECT_TRUE(logText().contains(
        QStringLiteral("DocumentHelper-SaveAsDocument-") + mdlDocumentHelper::kInsideBatchRoots));
    EXPECT_TRUE(env.prompts().calls().empty());
    Document doc;
    // The document must still load with all three pages after the refused export.
    ASSERT_TRUE(doc.LoadDocument("A01"));
    EXPECT_EQ(doc.PageCount(), 3);
}

// The batch root is Batchs, so the "another case" row reaches b1/A01 only through case-insensitive
// matching. The relative row resolves against the application folder, as the OutputFolders
// relative rows show.
INSTANTIATE_TEST_SUITE_P(Folders, InsideBatchRoots,
    ::testing::Values(
        InsideCase { "page files into the document's own folder", "%B/A01/", true, "0", "P010100000000" },
        InsideCase { "one file named after page 2 into its folder", "%B/A01", false, "0", "P0101000000001" },
        InsideCase { "a folder per document inside the open batch", "%B/", true, "1", "A01" },
        InsideCase { "the backup root", "%C/", true, "0", "x" },
        InsideCase { "a backed-up batch", "%C/b0/A01/", true, "1", "x" },
        InsideCase {
            "the batch root spelt in another case", "%A/BATCHS/B1/a01/", true, "0", "P010100000000" },
        InsideCase { "a folder linked into the batch", "%A/link/", true, "0", "P010100000000", "%B/A01" },
        InsideCase { "through a linked root", "%A/link/b1/A01/", true, "0", "P010100000000", "%A/Batchs" },
        InsideCase { "a document folder that is a link", "%A/", true, "1", "link", "%B/A01" },
        InsideCase {
            "back into the batch through /../", "%A/Out/../Batchs/b1/A01/", true, "0", "P010100000000" },
        InsideCase { "a relative path into the batch", "Batchs/b1/A01", true, "0", "P010100000000" }),
    testenv::rowsNamedBy(&InsideCase::what));

// ---- Output folders as hand-edited settings give them --------------------------------

struct FolderCase {
    const char* what;
    const char* savePath; // %A the application folder, which holds Out
    const char* sub;
    const char* expected; // the files under Out, joined by ";"
};

class OutputFolders : public ExportFixture, public ::testing::WithParamInterface<FolderCase> { };

// A SavePath without its final "/", a relative one and one holding "/./"
// or "/../" all put the documents inside the folder they name, and make no
// other folder.
TEST_P(OutputFolders, HoldTheDocumentsInside)
{
    makeDocument("B01-A7", 2);
    const FolderCase& c = GetParam();
    // Only SavePath changes; out still names the test folder's Out/ for the file listing.
    const QString savePath = QString::fromUtf8(c.savePath).replace("%A", env.appFolder());
    ASSERT_TRUE(SaveAsDocument(work, "B01-A7", 0, true, 0, 0, savePath, c.sub, "B01-A7-"))
        << logText().toStdString();
    EXPECT_EQ(filesUnder(out).join(";"), QString::fromUtf8(c.expected));
    // Entries beside Out starting with "out" or "b01" in any case would show a second spelling of
    // the output folder, or a document folder made outside it.
    const QStringList beside
        = QDir(env.appFolder())
              .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
              .filter(QRegularExpression("^out|^b01", QRegularExpression::CaseInsensitiveOption));
    EXPECT_EQ(beside, QStringList({ "Out" })) << "nothing beside the output folder";
    // The "stray/../" row must pass through stray without creating it.
    EXPECT_FALSE(QFileInfo::exists(out + "stray"));
}

INSTANTIATE_TEST_SUITE_P(SavePaths, OutputFolders,
    ::testing::Values(FolderCase { "no final slash and a folder per document", "%A/Out", "1",
                          "b01-a7-/1.tif;b01-a7-/2.tif" },
        FolderCase { "no final slash", "%A/Out", "0", "B01-A7-1.tif;B01-A7-2.tif" },
        FolderCase { "relative", "Out/", "0", "B01-A7-1.tif;B01-A7-2.tif" },
        FolderCase { "relative without final slash", "Out", "1", "b01-a7-/1.tif;b01-a7-/2.tif" },
        FolderCase { "a stray folder and back", "%A/Out/stray/../", "0", "B01-A7-1.tif;B01-A7-2.tif" },
        FolderCase { "a dot", "%A/./Out/.", "1", "b01-a7-/1.tif;b01-a7-/2.tif" }),
    testenv::rowsNamedBy(&FolderCase::what));

// A failed page leaves no older file under its name: A02's page 2 must not
// stand beside A01's page 1 as if it were A01's.
TEST_F(ExportFixture, FailedPageDeletesAnOlderFileOfItsName)
{
    makeDocument("B01-A7", 2);
    // The first export leaves B01-A7-1.tif and B01-A7-2.tif; the second, under the same name,
    // writes only page 1 before page 2 fails.
    ASSERT_TRUE(exportDoc(0, true, 0, "0"));
    const QByteArray earlierPage1 = testenv::readBytes(out + "B01-A7-1.tif");
    // A01: three pages, its page 2 file gone; its boxes sit elsewhere.
    QDir().mkpath(mdlGlobal::CurrentBatchPath + "/A01");
    for (int k = 1; k <= 3; ++k) {
        testpages::Canvas c(kW, kH);
        // A01's boxes sit at x 150 and move down by page, so page 1's box covers y 20 to 80 and
        // differs from B01-A7's box at x 20.
        c.box(150, 20 * k, 40, 60);
        ImageControl img;
        img.assignHandle(c.toPix(1, kDpi));
        ASSERT_TRUE(mdlImageProcess::SaveImageEx(
            img, mdlGlobal::GetPagePath("A01", QStringLiteral("Q%1").arg(k)), true, false));
    }
    testenv::writeBytes(mdlGlobal::GetDocumentDataFile("A01"), "Q1$Q2$Q3$");
    QFile::remove(mdlGlobal::GetPagePath("A01", "Q2"));

    EXPECT_FALSE(SaveAsDocument(work, "A01", 0, true, 0, 0, out, "0", "B01-A7-"));
    // B01-A7-2.tif from the first export must be gone, so it cannot pass for A01's page 2.
    EXPECT_EQ(filesUnder(out), QStringList({ "B01-A7-1.tif" }));
    EXPECT_NE(testenv::readBytes(out + "B01-A7-1.tif"), earlierPage1);
    const testenv::ProgramRun info
        = testenv::runProgram(QStringLiteral("tiffinfo"), { out + "B01-A7-1.tif" }, 30000);
    // tiffinfo exiting with 0 confirms that the surviving page file is a readable TIFF and not a
    // partly written one.
    ASSERT_TRUE(info.finished);
    EXPECT_EQ(info.exitCode, 0);
    ImageControl back;
    back.load(out + "B01-A7-1.tif");
    EXPECT_GT(testpages::darkPixels(back.handle(), 155, 25, 30, 50), 1400) << "A01's page 1";
    EXPECT_TRUE(logText().contains("DocumentHelper-SaveAsDocument-按页保存时出错。页码：2"));
    EXPECT_TRUE(env.prompts().messages().empty()) << "the delete succeeded: no box";
}

// A tab or a line break at either end of a name is part of it: refused.
TEST_F(ExportFixture, NamesWithControlCharactersAreRefused)
{
    makeDocument("B01-A7", 1);
    // Each name is tried both as one flat file and as page files in a folder per document.
    for (const char* name : { "x\n", "x\r", "x\t", "\nx" }) {
        EXPECT_FALSE(exportDoc(0, false, 0, "0", QString::fromUtf8(name)));
        EXPECT_FALSE(exportDoc(0, true, 0, "1", QString::fromUtf8(name)));
    }
    EXPECT_TRUE(filesUnder(out).isEmpty());
}

// ---- One file built as the pages come --------------------------------------------

// Page k of a rendered PDF as a grey image, at the fixture's resolution.
imaging::PixHandle renderedPage(const QString& pdf, int k, const QString& prefix)
{
    // -f and -l limit the render to page k, and -singlefile writes prefix.pgm with no page suffix.
    testenv::runProgram(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"), QStringLiteral("-f"),
            QString::number(k), QStringLiteral("-l"), QString::number(k), QStringLiteral("-singlefile"), pdf,
            prefix });
    ImageControl back;
    back.load(prefix + QStringLiteral(".pgm"));
    // A failed render returns an empty handle, so expectBox's first assertion reports it.
    return back.hasImage() ? back.handle().copy() : imaging::PixHandle();
}

struct LatePageCase {
    const char* name;
    int type;
    bool missingFile; // else the write of the page fails
};

class OneFileLatePage : public ExportFixture, public ::testing::WithParamInterface<LatePageCase> { };

// Pages 1 to 3 already stand in the working file when page 4 fails.
TEST_P(OneFileLatePage, LeavesNoFileUnderTheNameAndNoWorkingFile)
{
    makeDocument("B01-A7", 5);
    // Either way, the failure comes at page 4, after three pages have gone into the working file.
    if (GetParam().missingFile)
        QFile::remove(mdlGlobal::GetPagePath("B01-A7", "P4"));
    else
        platform::fs::injectFault(platform::fs::Op::Write, 4, "No space left on device");
    EXPECT_FALSE(exportDoc(GetParam().type, false, 0, "0"));
    // filesUnder includes hidden entries, so a leftover working file would be listed.
    EXPECT_EQ(filesUnder(out), QStringList()) << "hidden files included";
    EXPECT_TRUE(logText().contains("DocumentHelper-SaveAsDocument-按文档保存时出错。页码：4"));
}

INSTANTIATE_TEST_SUITE_P(Failures, OneFileLatePage,
    ::testing::Values(LatePageCase { "TifMissingPage", 0, true }, LatePageCase { "TifFullDisk", 0, false },
        LatePageCase { "PdfMissingPage", 2, true }, LatePageCase { "PdfFullDisk", 2, false }),
    testenv::rowsNamedBy(&LatePageCase::name));

struct PdfCheckCase {
    const char* name;
    bool pageFile;
    int compression;
    int depth;
};

class PdfCheck : public ExportFixture, public ::testing::WithParamInterface<PdfCheckCase> { };

TEST_P(PdfCheck, QpdfFindsNothingToWarnAbout)
{
    const PdfCheckCase& c = GetParam();
    makeDocument("B01-A7", 3, c.depth);
    ASSERT_TRUE(exportDoc(2, c.pageFile, c.compression, "0")) << logText().toStdString();
    const QStringList files = filesUnder(out);
    // A PDF holds three pages as page files, or one document file otherwise.
    ASSERT_EQ(files.size(), c.pageFile ? 3 : 1);
    for (const QString& f : files)
        EXPECT_EQ(testenv::qpdfComplaints(out + f), QString()) << f.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, PdfCheck,
    ::testing::Values(PdfCheckCase { "OneFileG4Copied", false, 0, 1 },
        PdfCheckCase { "OneFileFlate", false, 1, 1 }, PdfCheckCase { "OneFileJpeg", false, 0, 8 },
        PdfCheckCase { "PageFilesG4Copied", true, 0, 1 }, PdfCheckCase { "PageFilesJpeg", true, 0, 8 }),
    testenv::rowsNamedBy(&PdfCheckCase::name));

// A long document: page 1 and the last page carry boxes of their own, the
// pages between are one page file linked under every name.
class LongExport : public ExportFixture {
protected:
    // Pages 3 to 1999 are hard links to P2's file, so only three images are drawn and saved while
    // the page list still names 2000 pages.
    static constexpr int kPages = 2000;
    void makeLongDocument()
    {
        const QString doc = mdlGlobal::CurrentBatchPath + QStringLiteral("/B01-A7");
        QDir().mkpath(doc);
        QByteArray list;
        for (int k = 1; k <= kPages; ++k) {
            const QString name = QStringLiteral("P%1").arg(k);
            list += name.toUtf8() + '$';
            if (k > 2 && k < kPages) {
                ASSERT_EQ(::link(QFile::encodeName(mdlGlobal::GetPagePath("B01-A7", "P2")).constData(),
                              QFile::encodeName(mdlGlobal::GetPagePath("B01-A7", name)).constData()),
                    0);
                continue;
            }
            testpages::Canvas c(kW, kH);
            // Page 1 draws at x 20, the last page at x 200, and P2, which all the linked pages
            // share, at x 110.
            c.box(k == 1 ? 20 : (k == kPages ? 200 : 110), 20, 40, 60);
            ImageControl img;
            img.assignHandle(c.toPix(1, kDpi));
            ASSERT_TRUE(
                mdlImageProcess::SaveImageEx(img, mdlGlobal::GetPagePath("B01-A7", name), true, false));
        }
        testenv::writeBytes(mdlGlobal::GetDocumentDataFile("B01-A7"), list);
    }
    // The box of page 1 (x 20) or of the last page (x 200), and no other.
    static void expectBox(const imaging::PixHandle& page, int x, const char* which)
    {
        ASSERT_TRUE(page) << which;
        EXPECT_GT(testpages::darkPixels(page, x + 5, 25, 30, 50), 1400) << which;
        // Checking that the other two box positions stay white catches a page read from the wrong
        // place in the file.
        for (int other : { 20, 110, 200 }) {
            if (other != x) {
                EXPECT_LT(testpages::darkPixels(page, other + 5, 25, 30, 50), 10) << which;
            }
        }
    }
};

TEST_F(LongExport, TwoThousandPagesAsOneTiffReadBack)
{
    makeLongDocument();
    ASSERT_TRUE(exportDoc(0, false, 0, "0")) << logText().toStdString();
    EXPECT_EQ(filesUnder(out), QStringList({ "B01-A7-.tif" }));
    const QString path = out + "B01-A7-.tif";
    const QByteArray data = testenv::readBytes(path);
    EXPECT_EQ(imaging::tiffpages::count(data), kPages);
    // pageInfo counts pages from 0, so kPages - 1 is the last page.
    const auto last = imaging::tiffdata::pageInfo(data, kPages - 1);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->compression, imaging::tiffdata::kG4);
    EXPECT_EQ(last->width, kW);
    for (auto [k, x] : { std::pair { 1, 20 }, std::pair { kPages, 200 } }) {
        ImageControl page;
        // The page number is set before load so that load reads page k of the multi-page file.
        page.setPageNumber(k);
        page.load(path);
        ASSERT_EQ(page.lastError(), 0) << k;
        expectBox(page.handle(), x, k == 1 ? "first" : "last");
    }
}

TEST_F(LongExport, TwoThousandPagesAsOnePdfReadBack)
{
    makeLongDocument();
    ASSERT_TRUE(exportDoc(2, false, 0, "0")) << logText().toStdString();
    EXPECT_EQ(filesUnder(out), QStringList({ "B01-A7-.pdf" }));
    const QString path = out + "B01-A7-.pdf";
    EXPECT_EQ(testenv::pdfPageCount(path), kPages);
    EXPECT_EQ(testenv::qpdfComplaints(path), QString());
    expectBox(renderedPage(path, 1, env.path("first")), 20, "first");
    expectBox(renderedPage(path, kPages, env.path("last")), 200, "last");
}

TEST(exportTargets, NameFilesAndFoldersByLayout)
{
    using mdlDocumentHelper::exportTargets;
    // Targets keep the folder name as given, "B01-A7-", although the export creates it
    // lower-cased. "/o" without a slash still gets one, and the unlisted type 7 names a .pdf file
    // as type 2 does.
    EXPECT_EQ(exportTargets("/o/", 0, true, "1", "B01-A7-", 3),
        QStringList({ "/o/B01-A7-/1.tif", "/o/B01-A7-/2.tif", "/o/B01-A7-/3.tif" }));
    EXPECT_EQ(exportTargets("/o", 1, true, "0", "A", 2), QStringList({ "/o/A1.jpg", "/o/A2.jpg" }));
    EXPECT_EQ(exportTargets("/o/", 2, false, "1", "A", 5), QStringList({ "/o/A/A.pdf" }));
    EXPECT_EQ(exportTargets("/o/", 7, false, "0", "A", 5), QStringList({ "/o/A.pdf" }));
    EXPECT_TRUE(exportTargets("/o/", 0, true, "x", "A", 5).isEmpty());
}

// The files a run checks before it writes are the files the export writes,
// for every layout.
struct LayoutCase {
    const char* what;
    int type;
    bool pageFile;
    const char* sub;
};

class ExportLayout : public ExportFixture, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(ExportLayout, WritesTheFilesItsTargetsName)
{
    makeDocument("B01-A7", 3);
    ASSERT_TRUE(exportDoc(GetParam().type, GetParam().pageFile, 1, GetParam().sub));
    QStringList written;
    // Written files are case-folded before the comparison, because the export creates the document
    // folder lower-cased while exportTargets keeps the name's spelling.
    QDirIterator it(out, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        written << it.next().toCaseFolded();
    written.sort();
    QStringList named;
    for (const QString& t : mdlDocumentHelper::exportTargets(
             out, GetParam().type, GetParam().pageFile, GetParam().sub, "B01-A7-", 3))
        named << t.toCaseFolded();
    named.sort();
    EXPECT_EQ(written, named);
}

// Folder type "2" is checked only for matching targets and written files, so the rows do not fix
// where it places them.
INSTANTIATE_TEST_SUITE_P(Layouts, ExportLayout,
    ::testing::Values(LayoutCase { "TIFF page files in the output folder", 0, true, "0" },
        LayoutCase { "TIFF page files in a folder per document", 0, true, "1" },
        LayoutCase { "JPEG page files in the output folder", 1, true, "0" },
        LayoutCase { "PDF page files in a folder per document", 2, true, "1" },
        LayoutCase { "one TIFF file in the output folder", 0, false, "0" },
        LayoutCase { "one PDF file in a folder per document", 2, false, "1" },
        LayoutCase { "page files of folder type 2", 0, true, "2" },
        LayoutCase { "one file of folder type 2", 2, false, "2" }),
    testenv::rowsNamedBy(&LayoutCase::what));

} // namespace
