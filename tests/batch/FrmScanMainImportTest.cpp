// The batch work window's "导入档案": image files picked by the operator
// become documents, one per file, appended to the list, the last one shown.
#include "BatchTestSupport.h"
#include "WorkWindowDriver.h"
#include "batch/FrmScanMain.h"
#include "platform/AppFolder.h"
#include "platform/PathCase.h"
#include "scan/FileDialogs.h"
#include "scan/ScanView.h"
#include "store/mdlGlobal.h"
#include "support/CaseName.h"
#include "viewer/ViewerTestDocument.h"

#include <QLabel>
#include <QToolBar>

#include <memory>

namespace {

// One row of the import suite: the file names the dialog answers with, the list rows expected
// afterwards, the row left selected, the page count its document shows, and the message boxes
// expected in the order they came.
struct ImportCase {
    const char* name;
    // A name starting "missing" still becomes a path in the dialog's answer, but imageFile writes
    // no file there, so importing it has to fail.
    QStringList picked; // file names under "in/" ("" for a cancelled dialog), "missing" ones not written
    QStringList rowsAfter;
    const char* shown; // the selected row afterwards
    int shownPages; // pages of the shown document
    // Compared in order with the title and text of every message the prompts recorded, joined by
    // "|" as kFailed is.
    QStringList boxes; // "title|text"
};

// Failure messages name the row, not its bytes.
void PrintTo(const ImportCase& row, std::ostream* os)
{
    *os << row.name;
}

// Each row gets a fresh environment whose batch holds D1 with three pages and D2 with two, so the
// list starts as D1, D2.
class FrmScanMainImportTest : public ::testing::TestWithParam<ImportCase> {
protected:
    void SetUp() override
    {
        // The test body reads mdlGlobal::CurrentBatchPath back after SetUp to find the batch this
        // call made.
        viewertest::openBatch(env);
        viewertest::makeDocument(QStringLiteral("D1"), 3);
        viewertest::makeDocument(QStringLiteral("D2"), 2);
        // Reset so that every row's file dialog starts from the same folder, whatever an earlier
        // row picked.
        FileDialogs::resetStartFolder();
    }
    // Cleared so a later test does not find this row's batch still current.
    void TearDown() override { mdlGlobal::CurrentBatchPath.clear(); }
    // A one-page image file outside the batch.
    QString imageFile(const QString& name)
    {
        // The file lies under "in/" in the environment, outside the batch, as a file picked for
        // import does.
        const QString path = env.path(QStringLiteral("in/") + name);
        QDir().mkpath(env.path(QStringLiteral("in")));
        if (!name.startsWith(QLatin1String("missing"))) {
            EXPECT_TRUE(viewertest::writePage(path, viewertest::drawnPage(1, 8)));
        }
        return path;
    }

    testenv::TestEnv env;
    std::unique_ptr<FrmScanMain> window;
};

TEST_P(FrmScanMainImportTest, AppendsADocumentPerFileAndShowsTheLast)
{
    const ImportCase& c = GetParam();
    // The batch path is kept and set again after the window is built, so OpenBatch opens the batch
    // SetUp made whatever construction does to the global.
    const QString batch = mdlGlobal::CurrentBatchPath;
    window = std::make_unique<FrmScanMain>();
    mdlGlobal::CurrentBatchPath = batch;
    window->OpenBatch();
    QStringList paths;
    for (const QString& f : c.picked)
        paths << imageFile(f);
    // The queued paths answer the next file dialog; a row with no picked files answers with an
    // empty list, as a cancelled dialog does.
    env.prompts().answerFiles(paths);

    batchtest::clickToolbar(window.get(), "ImportDocument");

    const auto& calls = env.prompts().calls();
    // The first prompt must be the file dialog, asked with its own title, before any message box.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().kind, platform::PromptCall::Kind::Files);
    EXPECT_EQ(calls.front().title, QStringLiteral("打开图像文件"));
    QStringList boxes;
    for (const auto& m : env.prompts().messages())
        boxes << m.title + QLatin1Char('|') + m.text;
    EXPECT_EQ(boxes, c.boxes);
    auto* list = window->findChild<QTreeWidget*>(QStringLiteral("lstView"));
    EXPECT_EQ(batchtest::names(list), c.rowsAfter);
    // Exactly one row is selected: the last imported document, or the row shown before when
    // nothing was added.
    const auto sel = list->selectedItems();
    ASSERT_EQ(sel.size(), 1);
    EXPECT_EQ(sel.first()->text(0), QLatin1String(c.shown));
    auto* scan = window->findChild<ScanView*>();
    EXPECT_EQ(scan->PageCount(), c.shownPages);
    EXPECT_EQ(scan->SelectedPageNum(), 1);
    // Panel(13) is expected empty after the import; Panel(4) holds the row count, e.g. "3" after
    // OneFile adds A9 to D1 and D2.
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Panel(13)"))->text(), QString());
    EXPECT_EQ(
        window->findChild<QLabel*>(QStringLiteral("Panel(4)"))->text(), QString::number(c.rowsAfter.size()));
    EXPECT_TRUE(window->findChild<QToolBar*>(QStringLiteral("tlMain"))->isEnabled());
    // Every imported file stands as a document of one page on disk.
    for (const QString& f : c.picked) {
        // Files expected to fail are skipped: the unwritten "missing" ones and "CON.tif", which
        // the FailedFile row expects to fail as well.
        if (f.startsWith(QLatin1String("missing")) || f.startsWith(QLatin1String("CON")))
            continue;
        // The document id is the base name, trimmed: " lead.tif" gives "lead", " d2.tif" gives
        // "d2"; resolvePath then finds the folder whatever its case, so "d2" reaches D2.
        const QString id = f.left(f.lastIndexOf(QLatin1Char('.'))).trimmed();
        const QString dat = platform::resolvePath(batch + QLatin1Char('/') + id + QStringLiteral("/Doc.dat"));
        // One '$' means a one-page list, so D2, made with two pages, holds only the imported page
        // after " d2.tif".
        EXPECT_EQ(testenv::readBytes(dat).count('$'), 1) << f.toStdString();
    }
}

// The title and text of the box shown once for each file that fails to import.
const QString kFailed = platform::appTitle() + QStringLiteral("|导入文档失败!");

INSTANTIATE_TEST_SUITE_P(Import, FrmScanMainImportTest,
    ::testing::Values(ImportCase { "OneFile", { "A9.tif" }, { "D1", "D2", "A9" }, "A9", 1, {} },
        ImportCase {
            "SeveralFilesInTheOrderPicked", { "B2.tif", "B1.tif" }, { "D1", "D2", "B2", "B1" }, "B1", 1, {} },
        ImportCase { "CancelledDialogChangesNothing", {}, { "D1", "D2" }, "D1", 3, {} },
        ImportCase { "FailedFileAddsNoRowAndTheOthersGoOn", { "B1.tif", "missing.tif", "CON.tif" },
            { "D1", "D2", "B1" }, "B1", 1, { kFailed, kFailed } },
        ImportCase { "AListedNumberKeepsItsOneRowAndIsShown", { "d1.tif" }, { "D1", "D2" }, "D1", 1, {} },
        ImportCase {
            "EveryFileFailingShowsTheLastRow", { "missing.tif" }, { "D1", "D2" }, "D2", 2, { kFailed } },
        // The row, the document and its folder have one name: the file's, trimmed.
        ImportCase { "BlanksAroundTheNameAreTrimmed", { " lead.tif", "tail .tif" },
            { "D1", "D2", "lead", "tail" }, "tail", 1, {} },
        ImportCase {
            "ALeadingBlankReplacesTheDocumentOfThatName", { " d2.tif" }, { "D1", "D2" }, "D2", 1, {} }),
    testenv::rowsNamedBy(&ImportCase::name));

} // namespace
