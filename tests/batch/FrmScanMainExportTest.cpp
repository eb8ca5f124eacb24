// The export of the batch from the batch work window: the toolbar's
// "完成档案包" with the saved settings, the drop-down "导出格式设置" with the
// wizard shown, the move into the backup root, the report and the question
// for the next batch; and every way it stops short.
#include "BatchTestSupport.h"
#include "WorkWindowDriver.h"
#include "batch/FrmScanMain.h"
#include "batch/frmNewBatch.h"
#include "export/ExportBatch.h"
#include "export/frmCommitDocumentWizard.h"
#include "platform/AppFolder.h"
#include "platform/FileSystem.h"
#include "platform/PathCase.h"
#include "store/SaveAsDocument.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "store/mdlINI.h"
#include "support/CaseName.h"
#include "support/ImmutableFolder.h"
#include "support/LogText.h"
#include "viewer/ViewerTestDocument.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>

using batchtest::onNextModal;
using batchtest::tree;
using platform::Answer;

namespace {

enum class Start {
    Toolbar, // "完成档案包", its question answered Yes
    ToolbarDeclined, // the same, answered No
    DropDown, // "导出格式设置"
};
enum class Settings { Good, None, NotANumber };
enum class InWizard {
    Nothing, // the run ends by itself
    Finish, // the operator presses "直接导出"
    Cancel, // the operator presses "取消"
    CloseAfterRefusal, // the run refused; the operator then closes the wizard
};
enum class Next { NotAsked, Decline, CreateB2 };

struct ExportCase {
    const char* name;
    Start start;
    Settings settings;
    InWizard inWizard;
    Next next;
    QStringList boxes; // "title|text", in order
    QStringList working; // batch folders under the working root afterwards
    QStringList backups; // batch folders under the backup root afterwards
    bool exported; // the page files stand in the export folder
    bool closed;
};

// Failure messages name the row, not its bytes.
void PrintTo(const ExportCase& row, std::ostream* os)
{
    *os << row.name;
}

class FrmScanMainExportTest : public ::testing::TestWithParam<ExportCase> {
protected:
    void SetUp() override
    {
        viewertest::openBatch(env);
        viewertest::makeDocument(QStringLiteral("D1"), 2);
        viewertest::makeDocument(QStringLiteral("D2"), 1);
        out = env.path("out/");
        QDir().mkpath(out);
    }
    void TearDown() override
    {
        platform::fs::clearFaults();
        mdlGlobal::CurrentBatchPath.clear();
    }
    void saveSettings(Settings s)
    {
        if (s == Settings::None)
            return;
        // TIFF page files named "文档名称 + 页码", straight into out.
        const QList<std::pair<const char*, QString>> values = { { "SaveFileType", "0" }, { "SaveType", "0" },
            { "CompressionType", "0" }, { "CompressionRatios", "0" }, { "ReNameType", "0" },
            { "ReNameFormat", QStringLiteral("文档名称 + 页码") }, { "ReNameSp1", "-" }, { "ReNameSp2", "_" },
            { "SubFolderType", "0" }, { "SavePath", out }, { "IsCreateBatchName", "False" } };
        for (const auto& [key, value] : values)
            mdlINI::WriteINI(mdlGlobal::IniFilePath, QStringLiteral("Commit"), QLatin1String(key), value);
        if (s == Settings::NotANumber)
            mdlINI::WriteINI(mdlGlobal::IniFilePath, QStringLiteral("Commit"), QStringLiteral("SaveType"),
                QStringLiteral("x"));
    }
    QAction* button(const char* key) const
    {
        return window->findChild<QToolBar*>(QStringLiteral("tlMain"))
            ->findChild<QAction*>(QLatin1String(key));
    }
    QStringList batches(const QString& root) const
    {
        // A root the move had to create is lower-case on disk.
        return QDir(platform::resolvePath(root)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    QString panel(int n) const
    {
        return window->findChild<QLabel*>(QStringLiteral("Panel(%1)").arg(n))->text();
    }

    testenv::TestEnv env;
    QString out;
    std::unique_ptr<FrmScanMain> window;
};

void actInWizard(InWizard act, bool moveFails)
{
    if (act == InWizard::Nothing && !moveFails)
        return;
    onNextModal<frmCommitDocumentWizard>([act, moveFails](frmCommitDocumentWizard* w) {
        // The export writes its files through renames too: the fault comes
        // only once the wizard has ended.
        if (moveFails)
            QObject::connect(
                w, &QDialog::finished, w, [] { platform::fs::failAlways(platform::fs::Op::Rename); });
        switch (act) {
        case InWizard::Nothing:
            break;
        case InWizard::Finish:
            testenv::clickOn(w, "cmdFinish");
            break;
        case InWizard::Cancel:
            testenv::clickOn(w, "cmdCancle");
            break;
        case InWizard::CloseAfterRefusal:
            // The refusal was told at the first timer tick; the wizard then
            // waits on its last page, where only the close box is left.
            QTimer::singleShot(50, w, [w] { w->close(); });
            break;
        }
    });
}

void answerNextBatch(testenv::TestEnv& env, Next next)
{
    if (next == Next::NotAsked)
        return;
    onNextModal<frmNewBatch>([&env, next](frmNewBatch* d) {
        platform::fs::clearFaults();
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("txtNewBatchName"));
        EXPECT_EQ(name->text(), QString()) << "the next batch has no proposed name";
        if (next == Next::Decline) {
            testenv::clickOn(d, "cmdCancel");
            return;
        }
        testenv::typeInto(d, QStringLiteral("txtNewBatchName"), QStringLiteral("b2"));
        env.prompts().answer(Answer::Yes); // the dialog's check of the name
        testenv::clickOn(d, "cmdOK");
    });
}

TEST_P(FrmScanMainExportTest, ExportsMovesReportsAndAsksForTheNextBatch)
{
    const ExportCase& c = GetParam();
    saveSettings(c.settings);
    const QString batch = mdlGlobal::CurrentBatchPath;
    window = std::make_unique<FrmScanMain>();
    mdlGlobal::CurrentBatchPath = batch;
    window->OpenBatch();
    window->show();
    ASSERT_TRUE(button("CommitBatch")->isEnabled());

    if (c.start == Start::Toolbar)
        env.prompts().answer(Answer::Yes);
    if (c.start == Start::ToolbarDeclined)
        env.prompts().answer(Answer::No);
    actInWizard(c.inWizard, false);
    answerNextBatch(env, c.next);
    if (c.start == Start::DropDown)
        batchtest::chooseFromToolbarMenu(window.get(), "CommitBatch", "CommitSetting");
    else
        batchtest::clickToolbar(window.get(), "CommitBatch");
    platform::fs::clearFaults();

    QStringList boxes;
    for (const auto& m : env.prompts().messages())
        boxes << m.title + QLatin1Char('|') + m.text;
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_FALSE(env.prompts().hadUnexpected()) << testenv::describeCalls(env.prompts());
    EXPECT_EQ(batches(mdlGlobal::BatchRootPath), c.working);
    EXPECT_EQ(batches(mdlGlobal::CommittedBatchRootPath), c.backups);
    const QStringList pages = { "D1_1.tif", "D1_2.tif", "D2_1.tif", "扫描工作量统计.csv" };
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name), c.exported ? pages : QStringList());
    if (!c.backups.isEmpty()) {
        EXPECT_EQ(tree(platform::resolvePath(mdlGlobal::CommittedBatchRootPath + QStringLiteral("/b1"))),
            QStringList({ "D1/", "D1/Doc.dat", "D1/P1.tif", "D1/P2.tif", "D2/", "D2/Doc.dat", "D2/P1.tif" }))
            << "the batch moved whole";
    }
    EXPECT_EQ(window->isVisible(), !c.closed);
    if (c.closed) {
        EXPECT_TRUE(mdlGlobal::CurrentBatchPath.isEmpty());
        return;
    }
    EXPECT_TRUE(window->findChild<QToolBar*>(QStringLiteral("tlMain"))->isEnabled());
    EXPECT_EQ(panel(13), QString());
    if (c.next == Next::CreateB2) {
        // The new batch is bound at once: empty, its name in the status bar;
        // the caption follows with the caption timer.
        EXPECT_EQ(mdlGlobal::GetBatchName(), QStringLiteral("b2"));
        EXPECT_EQ(panel(2), QStringLiteral("b2"));
        EXPECT_EQ(panel(4), QStringLiteral("0"));
        EXPECT_FALSE(button("CommitBatch")->isEnabled());
        EXPECT_TRUE(button("ImportDocument")->isEnabled());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("加工处理【b1】-Tessaroll"));
    } else {
        // Not exported: the batch stays open and unchanged.
        EXPECT_EQ(mdlGlobal::CurrentBatchPath, batch);
        EXPECT_EQ(panel(4), QStringLiteral("2"));
        EXPECT_TRUE(button("CommitBatch")->isEnabled());
    }
}

const QString kTitle = platform::appTitle();
const QString kAsk = QStringLiteral("提交|确认完成档案包【b1】？");
const QString kDone = QStringLiteral("完成|提交档案包【b1】成功！");

std::vector<ExportCase> exportCases()
{
    return {
        { "SavedSettingsExportMoveAndTheWindowClosesWhenNoNextBatch", Start::Toolbar, Settings::Good,
            InWizard::Nothing, Next::Decline, { kAsk, kDone }, {}, { "b1" }, true, true },
        { "NextBatchContinuesInTheSameWindow", Start::Toolbar, Settings::Good, InWizard::Nothing,
            Next::CreateB2,
            { kAsk, kDone, QStringLiteral("提醒|b2：名称可能有问题，请仔细检查！确认没问题，请按【是】。") },
            { "b2" }, { "b1" }, true, false },
        { "DeclinedQuestionExportsNothing", Start::ToolbarDeclined, Settings::Good, InWizard::Nothing,
            Next::NotAsked, { kAsk }, { "b1" }, {}, false, false },
        { "WizardShownAndExportedByTheOperator", Start::DropDown, Settings::Good, InWizard::Finish,
            Next::Decline, { kDone }, {}, { "b1" }, true, true },
        { "WizardCancelledLeavesTheBatch", Start::DropDown, Settings::Good, InWizard::Cancel, Next::NotAsked,
            {}, { "b1" }, {}, false, false },
        { "NoSavedSettingsRefusesAndTheWizardWaits", Start::Toolbar, Settings::None,
            InWizard::CloseAfterRefusal, Next::NotAsked,
            { kAsk, QStringLiteral("提醒|参数设置有误，因此不能导出 :请选择一种[系统常规命名]类型!") },
            { "b1" }, {}, false, false },
        { "UnreadableSettingIsToldAndNothingExported", Start::Toolbar, Settings::NotANumber,
            InWizard::Nothing, Next::NotAsked,
            { kAsk, kTitle + QStringLiteral("|导出档案包出错[错误-LoadCommitSetting-SaveType的值无效：x]") },
            { "b1" }, {}, false, false },
    };
}

INSTANTIATE_TEST_SUITE_P(Export, FrmScanMainExportTest, ::testing::ValuesIn(exportCases()),
    testenv::rowsNamedBy(&ExportCase::name));

// ---- Failures around the export ---------------------------------------------------

class FrmScanMainExportFailureTest : public FrmScanMainExportTest { };

TEST_F(FrmScanMainExportFailureTest, FailedMoveIsToldInPlaceOfTheSuccessAndTheBatchStays)
{
    saveSettings(Settings::Good);
    const QString batch = mdlGlobal::CurrentBatchPath;
    window = std::make_unique<FrmScanMain>();
    mdlGlobal::CurrentBatchPath = batch;
    window->OpenBatch();
    window->show();
    env.prompts().answer(Answer::Yes);
    actInWizard(InWizard::Nothing, true);
    answerNextBatch(env, Next::Decline);
    batchtest::clickToolbar(window.get(), "CommitBatch");

    // The move is tried twice, each try logging its cause; the failure is
    // told once, with where the batch still is, and the next batch is asked
    // for all the same.
    const auto msgs = env.prompts().messages();
    ASSERT_EQ(msgs.size(), 2u) << testenv::describeCalls(env.prompts());
    EXPECT_EQ(msgs[1].icon, platform::Icon::Exclamation);
    EXPECT_EQ(msgs[1].title, QStringLiteral("完成"));
    EXPECT_EQ(msgs[1].text, QStringLiteral("档案包【b1】已导出，但未能移到备份列表，档案包仍在：") + batch);
    EXPECT_EQ(testenv::logText(env).count(QStringLiteral("FolderMove Err:")), 2);
    EXPECT_EQ(batches(mdlGlobal::BatchRootPath), QStringList { "b1" });
    EXPECT_EQ(tree(batch),
        QStringList({ "D1/", "D1/Doc.dat", "D1/P1.tif", "D1/P2.tif", "D2/", "D2/Doc.dat", "D2/P1.tif" }));
    EXPECT_EQ(batches(mdlGlobal::CommittedBatchRootPath), QStringList());
    EXPECT_FALSE(window->isVisible());
}

// A backup of the same name holding a folder that nothing can be removed
// from: once the batch stands in the backups it has moved, what would not go
// of the old backup stands beside it under a name that says what it is, and
// the box and the log name it. No part of the old backup is ever put back
// under the batch's name.
TEST_F(FrmScanMainExportFailureTest, ABackupOfTheSameNameThatWillNotAllGoIsReplacedAndNamed)
{
    saveSettings(Settings::Good);
    const QString batch = mdlGlobal::CurrentBatchPath;
    const QString backup = mdlGlobal::CommittedBatchRootPath + QStringLiteral("/b1");
    const QString leftover = mdlGlobal::CommittedBatchRootPath + QStringLiteral("/b1（未能删除的旧副本）");
    for (int d = 1; d <= 5; ++d)
        testenv::writeBytes(backup + QStringLiteral("/d%1/Doc.dat").arg(d), "P9$");
    testenv::writeBytes(backup + QStringLiteral("/D9/Doc.dat"), "P9$");
    if (!testenv::setImmutable(backup + QStringLiteral("/D9"), true))
        GTEST_SKIP() << "no immutable folders on this file system";
    window = std::make_unique<FrmScanMain>();
    mdlGlobal::CurrentBatchPath = batch;
    window->OpenBatch();
    window->show();
    env.prompts().answer(Answer::Yes);
    answerNextBatch(env, Next::Decline);
    batchtest::clickToolbar(window.get(), "CommitBatch");
    testenv::setImmutable(leftover + QStringLiteral("/D9"), false);

    const auto msgs = env.prompts().messages();
    ASSERT_FALSE(msgs.empty());
    EXPECT_EQ(msgs.back().icon, platform::Icon::Exclamation);
    EXPECT_EQ(msgs.back().title, QStringLiteral("完成"));
    EXPECT_EQ(msgs.back().text,
        QStringLiteral("档案包【b1】已导出并已移到备份列表，但同名的旧备份未能全部删除，剩下的部分在：")
            + leftover);
    EXPECT_FALSE(QFileInfo::exists(batch));
    EXPECT_EQ(tree(backup),
        QStringList({ "D1/", "D1/Doc.dat", "D1/P1.tif", "D1/P2.tif", "D2/", "D2/Doc.dat", "D2/P1.tif" }));
    EXPECT_EQ(QDir(mdlGlobal::CommittedBatchRootPath)
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
        QStringList({ "b1", "b1（未能删除的旧副本）" }))
        << "nothing hidden beside the backup";
    EXPECT_EQ(tree(leftover), QStringList({ "D9/", "D9/Doc.dat" }));
    EXPECT_TRUE(testenv::logText(env).contains(QStringLiteral("剩下的部分已改名为：") + leftover));
}

// A document whose folder name holds a control character has no row (no
// path builder takes the name): the export would leave it out while the
// batch goes to the backups whole. The run is refused before anything is
// written, with a box naming it, whichever way the export starts.
TEST_F(FrmScanMainExportFailureTest, ADocumentNoRowCanNameRefusesTheRunBeforeAnyWrite)
{
    saveSettings(Settings::Good);
    const QString batch = mdlGlobal::CurrentBatchPath;
    viewertest::makeDocument(QStringLiteral("D\tX"), 2);
    const QString refusal
        = QStringLiteral(
              "导出档案包|档案【D[0x09]X】的文件夹名称含有控制字符，不能导出档案包！请先改正该文件夹的名称：")
        + platform::resolvePath(batch) + QStringLiteral("/D[0x09]X");
    for (const Start start : { Start::Toolbar, Start::DropDown }) {
        SCOPED_TRACE(start == Start::Toolbar ? "toolbar" : "wizard");
        env.prompts().clear();
        window = std::make_unique<FrmScanMain>();
        mdlGlobal::CurrentBatchPath = batch;
        window->OpenBatch();
        window->show();
        auto* list = window->findChild<QTreeWidget*>(QStringLiteral("lstView"));
        ASSERT_EQ(batchtest::names(list), QStringList({ "D1", "D2" }));
        // A run that went through would ask for the next batch: that question
        // is closed and counted, so such a run fails here instead of waiting.
        bool askedForNext = false;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&askedForNext] {
            if (auto* next = qobject_cast<frmNewBatch*>(QApplication::activeModalWidget())) {
                askedForNext = true;
                next->reject();
            }
        });
        watch.start();
        if (start == Start::Toolbar) {
            env.prompts().answer(Answer::Yes);
            batchtest::clickToolbar(window.get(), "CommitBatch");
        } else {
            actInWizard(InWizard::Finish, false);
            batchtest::chooseFromToolbarMenu(window.get(), "CommitBatch", "CommitSetting");
        }
        watch.stop();
        EXPECT_FALSE(askedForNext) << "the run went through";
        QStringList boxes;
        for (const auto& m : env.prompts().messages())
            boxes << m.title + QLatin1Char('|') + m.text;
        EXPECT_EQ(boxes, start == Start::Toolbar ? QStringList({ kAsk, refusal }) : QStringList { refusal });
        EXPECT_EQ(env.prompts().messages().back().icon, platform::Icon::Critical);
        EXPECT_FALSE(env.prompts().hadUnexpected()) << testenv::describeCalls(env.prompts());
        EXPECT_EQ(exporttest::files(out), QStringList()) << "nothing written, no statistics row";
        EXPECT_EQ(batches(mdlGlobal::BatchRootPath), QStringList { "b1" });
        EXPECT_EQ(batches(mdlGlobal::CommittedBatchRootPath), QStringList());
        EXPECT_EQ(mdlGlobal::CurrentBatchPath, batch);
        EXPECT_TRUE(window->isVisible());
        window.reset();
        if (askedForNext)
            return; // the batch went to the backups
    }
}

// With a folder per document, a document whose folder would be the batch
// root itself ("batchs" beside the application's "Batchs") is refused with
// every other document's folder before the first write, as the output
// folder is: the documents before it are not written either.
TEST_F(FrmScanMainExportFailureTest, ADocumentFolderInsideTheBatchRootsRefusesTheRunBeforeAnyWrite)
{
    saveSettings(Settings::Good);
    const QString app = mdlFolderAndFile::AddBackslash(platform::appFolder());
    for (const auto& [key, value] : QList<std::pair<const char*, QString>> {
             { "ReNameFormat", QStringLiteral("文档名称") }, { "SubFolderType", "1" }, { "SavePath", app } })
        mdlINI::WriteINI(mdlGlobal::IniFilePath, QStringLiteral("Commit"), QLatin1String(key), value);
    viewertest::makeDocument(QStringLiteral("A1"), 1);
    viewertest::makeDocument(QStringLiteral("batchs"), 1);
    const QString batch = mdlGlobal::CurrentBatchPath;
    window = std::make_unique<FrmScanMain>();
    mdlGlobal::CurrentBatchPath = batch;
    window->OpenBatch();
    window->show();
    auto* list = window->findChild<QTreeWidget*>(QStringLiteral("lstView"));
    ASSERT_EQ(batchtest::names(list), QStringList({ "A1", "batchs", "D1", "D2" }));
    env.prompts().answer(Answer::Yes);
    batchtest::clickToolbar(window.get(), "CommitBatch");

    const auto msgs = env.prompts().messages();
    ASSERT_EQ(msgs.size(), 2u) << testenv::describeCalls(env.prompts());
    EXPECT_EQ(msgs[1].icon, platform::Icon::Critical);
    EXPECT_EQ(msgs[1].title, QStringLiteral("导出档案包"));
    EXPECT_EQ(msgs[1].text,
        QStringLiteral("导出档案【batchs】失败！") + mdlDocumentHelper::kInsideBatchRoots + QLatin1Char(' ')
            + app + QStringLiteral("batchs/"));
    // No document was written, and no statistics row.
    for (const char* written : { "a1", "d1", "d2", "扫描工作量统计.csv" })
        EXPECT_EQ(platform::findEntry(app, QString::fromUtf8(written)), QString()) << written;
    EXPECT_EQ(exporttest::files(mdlGlobal::BatchRootPath + QStringLiteral("/b1"))
                  .filter(QStringLiteral(".tif"))
                  .size(),
        5)
        << "the batch root holds the batch's own pages only";
    EXPECT_EQ(batches(mdlGlobal::BatchRootPath), QStringList { "b1" });
    EXPECT_EQ(batches(mdlGlobal::CommittedBatchRootPath), QStringList());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(FrmScanMainExportFailureTest, AnEmptyListIsRefusedBeforeTheWizard)
{
    saveSettings(Settings::Good);
    QDir(mdlGlobal::CurrentBatchPath).removeRecursively();
    QDir().mkpath(mdlGlobal::CurrentBatchPath);
    const QString batch = mdlGlobal::CurrentBatchPath;
    window = std::make_unique<FrmScanMain>();
    mdlGlobal::CurrentBatchPath = batch;
    window->OpenBatch();
    EXPECT_FALSE(button("CommitBatch")->isEnabled()) << "an empty batch offers no export";
    for (const bool shown : { false, true }) {
        env.prompts().clear();
        if (shown)
            window->CommitBatchEx();
        else
            window->AutoCommitBatch();
        const auto msgs = env.prompts().messages();
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0].icon, platform::Icon::Information);
        EXPECT_EQ(msgs[0].title, QStringLiteral("导出档案包"));
        EXPECT_EQ(msgs[0].text, QStringLiteral("当前档案包没有档案，不能导出！"));
        EXPECT_EQ(mdlGlobal::CurrentBatchPath, batch);
    }
}

TEST_F(FrmScanMainExportFailureTest, MoreThan32767DocumentsGoToTheWizardWhole)
{
    saveSettings(Settings::Good);
    // So many folders are made and removed in memory where the machine has
    // a memory file system: on a busy disk that alone takes minutes.
    QTemporaryDir memory(QDir(QStringLiteral("/dev/shm")).exists()
            ? QStringLiteral("/dev/shm/tessaroll-XXXXXX")
            : env.path(QStringLiteral("many-XXXXXX")));
    ASSERT_TRUE(memory.isValid());
    const QString batch = memory.path() + QStringLiteral("/b1");
    constexpr int kDocuments = 32768 + 2;
    for (int i = 1; i <= kDocuments; ++i) {
        const QString folder = batch + QStringLiteral("/N%1").arg(i);
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile dat(folder + QStringLiteral("/Doc.dat"));
        ASSERT_TRUE(dat.open(QIODevice::WriteOnly));
        dat.write("P1$");
    }
    window = std::make_unique<FrmScanMain>();
    mdlGlobal::CurrentBatchPath = batch;
    window->OpenBatch();
    qsizetype handed = 0;
    QString last;
    onNextModal<frmCommitDocumentWizard>([&](frmCommitDocumentWizard* w) {
        handed = w->aryDocs.size();
        last = w->aryDocs.last();
        testenv::clickOn(w, "cmdCancle");
    });
    window->CommitBatchEx();
    EXPECT_EQ(handed, kDocuments);
    auto* list = window->findChild<QTreeWidget*>(QStringLiteral("lstView"));
    EXPECT_EQ(last, list->topLevelItem(list->topLevelItemCount() - 1)->text(0))
        << "row 1 first, in list order";
    EXPECT_TRUE(env.prompts().messages().empty()) << testenv::describeCalls(env.prompts());
}

} // namespace
