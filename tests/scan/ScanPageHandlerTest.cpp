// The handling of one delivered page on its own, without a command flow:
// which pages a mode keeps and where they go, the blank-page drop, and the
// box a page that could not be saved gets in each mode.
#include "ScanTestPages.h"

#include "imaging/ImageControl.h"
#include "platform/AppFolder.h"
#include "platform/FileSystem.h"
#include "scan/ScanPageHandler.h"
#include "store/Document.h"
#include "store/mdlGlobal.h"
#include "support/CaseName.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

using namespace scantest;

namespace {

// No view paints the preview here.
class UnpaintedPreview : public ScanPageHandler::Host {
public:
    // The handler calls this after it changes the preview image; no view exists here, so there is
    // nothing to repaint.
    void previewChanged() override { }
};

// The handler keeps preview, imgCrop and unpainted, which are declared above it and so are built
// first. The target document is set in the constructor body, once doc, declared after the handler,
// exists too.
class ScanPageHandlerTest : public ::testing::Test {
protected:
    ScanPageHandlerTest()
        : handler(preview, imgCrop, unpainted)
    {
        // Gives the test its own application folder and the batch b1, and creates the folder "d1"
        // so document D1 can be made there.
        mdlGlobal::InitGlobalVariable(env.appFolder());
        mdlGlobal::CurrentBatchPath = env.path(QStringLiteral("Batchs/b1"));
        QDir().mkpath(mdlGlobal::CurrentBatchPath + QStringLiteral("/d1"));
        doc.CreateDocument(QStringLiteral("D1"));
        // From here on every page the handler saves goes into D1.
        handler.setTargetDocument(&doc);
    }
    ~ScanPageHandlerTest() override
    {
        // Ends the write and commit faults that the fail cases inject, so later tests in the same
        // process can save normally.
        platform::fs::clearFaults();
        mdlGlobal::CurrentBatchPath.clear();
    }

    // The document's list as names "A", "B", ... of its pages already there,
    // with every page the handler entered shown as "new".
    QStringList entries(const QStringList& before) const
    {
        QStringList out;
        for (int i = 1; i <= doc.PageCount(); ++i) {
            const QString page = doc.GetPage(i);
            // Pages are numbered from 1. For example, with before {A, B} and two pages inserted at
            // 2, the list reads {A, new, new, B}.
            out << (before.contains(page) ? page : QStringLiteral("new"));
        }
        return out;
    }
    QStringList pageFiles() const
    {
        // Only the ".tif" files directly in D1's folder are listed, sorted by name, so a page the
        // handler drops must leave no file behind.
        return QDir(mdlGlobal::GetDocumentPath(QStringLiteral("D1")))
            .entryList({ QStringLiteral("*.tif") }, QDir::Files, QDir::Name);
    }

    testenv::TestEnv env;
    imaging::ImageControl preview;
    imaging::ImageControl imgCrop;
    UnpaintedPreview unpainted;
    ScanPageHandler handler;
    Document doc;
};

// ---- Which pages a mode keeps, and where they go ---------------------------

struct KeepCase {
    // Case fields: the description, the mode, the append-all and insert-all flags, the insert
    // position, and how many pages are delivered.
    const char* what;
    int mode;
    bool appendAll;
    bool insertAll;
    int insertAt;
    int pages;
    QStringList list; // the document's list afterwards; it held "A", "B"
    int counted; // ScanPageCount
};

// Lets gtest print a failing case by its description instead of its raw bytes.
void PrintTo(const KeepCase& c, std::ostream* os)
{
    *os << c.what;
}

class ScanPageHandlerKeepTest : public ScanPageHandlerTest,
                                public ::testing::WithParamInterface<KeepCase> { };

TEST_P(ScanPageHandlerKeepTest, EntersThePagesItsModeKeeps)
{
    const KeepCase& c = GetParam();
    const QStringList before { QStringLiteral("A"), QStringLiteral("B") };
    // Pages added with -1 go at the end, so the document starts as {A, B}.
    for (const QString& page : before)
        doc.AddPage(page, -1);
    handler.setScanMode(c.mode);
    handler.setKeepAll(c.appendAll, c.insertAll);
    handler.setInsertAt(c.insertAt);
    handler.beginAcquisition();
    for (int i = 0; i < c.pages; ++i)
        EXPECT_TRUE(handler.handlePage(drawPage(ScannedPageShape())));

    EXPECT_EQ(entries(before), c.list);
    EXPECT_EQ(handler.ScanPageCount(), c.counted);
    // The count of "new" entries is how many pages must be saved and have a file. In "append of
    // the first page", 3 pages are delivered, ScanPageCount is 1, and there is one entry and one
    // file.
    const int entered = int(c.list.count(QStringLiteral("new")));
    EXPECT_EQ(handler.savedPageCount(), entered);
    EXPECT_EQ(pageFiles().size(), entered);
    EXPECT_TRUE(env.prompts().messages().empty());
}

const QString A = QStringLiteral("A");
const QString B = QStringLiteral("B");
const QString N = QStringLiteral("new");

// A new document ignores both flags. Append reads appendAll and Insert reads insertAll. Insert at
// 2 puts the pages before B, in scan order. Insert at 1 with only the first page kept gives {new,
// A, B}. Nothing counts both pages but saves and enters none.
INSTANTIATE_TEST_SUITE_P(Modes, ScanPageHandlerKeepTest,
    ::testing::Values(KeepCase { "a new document keeps every page whatever the flags say",
                          ScanPageHandler::NewDocument, false, false, 0, 3, { A, B, N, N, N }, 3 },
        KeepCase { "an append with every page keeps them all at the end", ScanPageHandler::Append, true,
            false, 0, 3, { A, B, N, N, N }, 3 },
        KeepCase { "an append of the first page keeps only the first", ScanPageHandler::Append, false, true,
            0, 3, { A, B, N }, 1 },
        KeepCase { "an insert with every page puts each after the one before", ScanPageHandler::Insert, false,
            true, 2, 2, { A, N, N, B }, 2 },
        KeepCase { "an insert of the first page keeps only the first", ScanPageHandler::Insert, true, false,
            1, 3, { N, A, B }, 1 },
        KeepCase { "a page for nothing is counted and neither saved nor entered", ScanPageHandler::Nothing,
            true, true, 0, 2, { A, B }, 2 }),
    testenv::rowsNamedBy(&KeepCase::what));

// ---- The blank-page drop ---------------------------------------------------

struct BlankCase {
    // duplex is 1 for double sided and 0 for single sided. kept is the expected page count
    // afterwards.
    const char* what;
    int duplex;
    bool deleteBlankPage;
    int kept;
};

void PrintTo(const BlankCase& c, std::ostream* os)
{
    *os << c.what;
}

class ScanPageHandlerBlankTest : public ScanPageHandlerTest,
                                 public ::testing::WithParamInterface<BlankCase> { };

TEST_P(ScanPageHandlerBlankTest, DropsABlankSheetOnlyDoubleSidedWithTheBoxTicked)
{
    const BlankCase& c = GetParam();
    handler.setScanMode(ScanPageHandler::NewDocument);
    handler.setScanDuplex(c.duplex);
    ScanPageHandler::Options options;
    options.deleteBlankPage = c.deleteBlankPage;
    handler.setOptions(options);
    handler.beginAcquisition();
    // The first page has content and the second is blank, so only the second can be dropped.
    ScannedPageShape blank;
    blank.content = false;
    handler.handlePage(drawPage(ScannedPageShape()));
    handler.handlePage(drawPage(blank));

    // The kept count must agree in the document list, in ScanPageCount and on disk. A dropped
    // sheet is neither counted nor saved.
    EXPECT_EQ(doc.PageCount(), c.kept);
    EXPECT_EQ(handler.ScanPageCount(), c.kept);
    EXPECT_EQ(pageFiles().size(), c.kept);
    // The test's 1-bit copy is let go after every page.
    EXPECT_FALSE(imgCrop.hasImage());
}

// Only the row that is both double sided and ticked drops the blank sheet (kept 1). Each row with
// one of the two conditions missing keeps both pages.
INSTANTIATE_TEST_SUITE_P(Options, ScanPageHandlerBlankTest,
    ::testing::Values(BlankCase { "double sided and ticked drops the blank sheet", 1, true, 1 },
        BlankCase { "double sided and unticked keeps it", 1, false, 2 },
        BlankCase { "single sided and ticked keeps it", 0, true, 2 }),
    testenv::rowsNamedBy(&BlankCase::what));

// ---- A page that cannot be saved -------------------------------------------

struct FailCase {
    // box is the exact text expected in the one message box, as a UTF-8 literal.
    const char* what;
    int mode;
    const char* box;
};

void PrintTo(const FailCase& c, std::ostream* os)
{
    *os << c.what;
}

class ScanPageHandlerFailTest : public ScanPageHandlerTest,
                                public ::testing::WithParamInterface<FailCase> { };

TEST_P(ScanPageHandlerFailTest, APageThatCannotBeSavedIsToldWithItsNumberAndTheScanGoesOn)
{
    const FailCase& c = GetParam();
    // D1 starts with one page, so the second scanned page is the document's third in new-document
    // and append mode.
    doc.AddPage(QStringLiteral("A"), -1);
    handler.setScanMode(c.mode);
    handler.setInsertAt(1);
    handler.beginAcquisition();
    handler.handlePage(drawPage(ScannedPageShape()));
    // The first page is already saved. From here on every write and commit fails, so only the
    // second page cannot be saved.
    platform::fs::failAlways(platform::fs::Op::Commit);
    platform::fs::failAlways(platform::fs::Op::Write);
    // handlePage still returns true after the failed save, so the acquisition is not stopped.
    EXPECT_TRUE(handler.handlePage(drawPage(ScannedPageShape())));

    // The two pages are A and the first scanned page; the page that failed to save is not entered.
    EXPECT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(handler.savedPageCount(), 1);
    const auto boxes = env.prompts().messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, platform::Icon::Critical);
    EXPECT_EQ(boxes[0].title, platform::appTitle());
    // The bracketed number is 2, the page's place in this scan. In append mode, for example, that
    // page would have been the document's third.
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.box));
}

// Each mode has its own box text, and all three name page 2.
INSTANTIATE_TEST_SUITE_P(Modes, ScanPageHandlerFailTest,
    ::testing::Values(FailCase { "a new document", ScanPageHandler::NewDocument, "扫描页【2】失败！" },
        FailCase { "an append", ScanPageHandler::Append, "追加页【2】失败！" },
        FailCase { "an insert", ScanPageHandler::Insert, "插入页【2】失败！" }),
    testenv::rowsNamedBy(&FailCase::what));

} // namespace
