/*
 * Tests the start window: its captions, the working and backup batch lists filled from folders
 * under the app folder, and the move-back, delete, new-batch, open, help and exit commands. Each
 * test builds folders in a TestEnv, opens the window with open(), clicks named buttons and checks
 * the recorded prompts, the folder tree on disk and the list rows. Answers and modal handlers are
 * queued before the click that raises them, because the click returns only after the box or dialog
 * closes. File-system faults make renames or removes fail and are cleared after the command.
 */
#include "batch/frmMain.h"

#include "BatchTestSupport.h"
#include "batch/frmNewBatch.h"
#include "platform/FileSystem.h"
#include "store/mdlGlobal.h"
#include "support/TestEnv.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <memory>

using batchtest::child;
using batchtest::names;
using batchtest::onNextModal;
using batchtest::select;
using batchtest::tree;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using testenv::clickOn;

namespace {

// Each batch gets one document folder, A001, whose Doc.dat lists page P1. Its P1.tif holds
// content, so copies that share a name ("old" and "new") can be told apart.
void makeBatch(const QString& batchFolder, const QByteArray& content)
{
    testenv::writeBytes(batchFolder + QStringLiteral("/A001/Doc.dat"), "P1$");
    testenv::writeBytes(batchFolder + QStringLiteral("/A001/P1.tif"), content);
}

class StartWindow : public ::testing::Test {
protected:
    // The globals are initialised from this test's app folder before any window exists.
    StartWindow() { mdlGlobal::InitGlobalVariable(env.appFolder()); }
    void open()
    {
        win = std::make_unique<frmMain>();
        win->show();
    }
    QTreeWidget* working() { return child<QTreeWidget>(win.get(), "lstBatchView"); }
    QTreeWidget* backups() { return child<QTreeWidget>(win.get(), "lstCommitBatchView"); }
    // Opens the window on backups "b1" (content "new") and working batches
    // "b1" (content "old") and "w2", and shows the backup list.
    void openWithBackups()
    {
        // b1 exists as both a working batch and a backup with different contents, so a move-back
        // test can tell which copy survived.
        makeBatch(env.path("Batchs/b1"), "old");
        makeBatch(env.path("Batchs/w2"), "w2");
        makeBatch(env.path("CommittedBatchs/b1"), "new");
        makeBatch(env.path("CommittedBatchs/c2"), "c2");
        open();
        clickOn(win.get(), "btnShowList");
        // Prompts are cleared so that message indices start at the command under test.
        env.prompts().clear();
    }
    void expectMessage(
        size_t index, Icon icon, const QString& title, const QString& text, Buttons buttons = Buttons::Ok)
    {
        const auto msgs = env.prompts().messages();
        // The ASSERT stops the check before it indexes past the end of the messages.
        ASSERT_GT(msgs.size(), index);
        EXPECT_EQ(msgs[index].icon, icon);
        EXPECT_EQ(msgs[index].title, title);
        EXPECT_EQ(msgs[index].text, text);
        EXPECT_EQ(msgs[index].buttons, buttons);
    }

    testenv::TestEnv env;
    std::unique_ptr<frmMain> win;
};

TEST_F(StartWindow, HasItsCaptionAndButtons)
{
    open();
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Tessaroll【Pindrel】"));
    const std::pair<const char*, const char*> buttons[] = {
        { "cmdScanBatch", "扫描新档案包" },
        { "cmdImportBatch", "导入生成档案包" },
        { "cmdOpenBatch", "打开未完成档案包" },
        { "btnShowList", "显示" },
        { "btnDeleteCommitBatch", "删除档案包" },
        { "btnMoveCommitBatch", "移到处理列表（重新处理）" },
        { "btnHelp", "系统帮助" },
        { "cmdExit", "退出" },
    };
    for (const auto& [name, text] : buttons)
        if (auto* b = child<QPushButton>(win.get(), name)) {
            EXPECT_EQ(b->text(), QString::fromUtf8(text)) << name;
        }
    EXPECT_EQ(working()->headerItem()->text(0), QStringLiteral("档案包名称"));
    EXPECT_EQ(working()->headerItem()->text(1), QStringLiteral("创建日期"));
    EXPECT_EQ(backups()->headerItem()->text(1), QStringLiteral("完成日期"));
    EXPECT_FALSE(child<QWidget>(win.get(), "frameProccess")->isVisible());
}

TEST_F(StartWindow, MissingWorkingRootIsCreatedInLowerCase)
{
    open();
    // Only the lowercase batchs/ folder is created, and BatchRootPath points at it.
    EXPECT_EQ(tree(env.appFolder()), QStringList { QStringLiteral("batchs/") });
    EXPECT_EQ(mdlGlobal::BatchRootPath, env.path("batchs"));
    EXPECT_EQ(working()->topLevelItemCount(), 0);
    EXPECT_TRUE(env.prompts().calls().empty());
    EXPECT_EQ(env.prompts().waitDepth(), 0);
}

TEST_F(StartWindow, ListsEverySubfolderByNameWithItsCreationDate)
{
    for (const char* n : { "b2", "B10", "a", "空包", ".hidden" })
        QDir().mkpath(env.path(QStringLiteral("Batchs/") + QString::fromUtf8(n)));
    makeBatch(env.path("Batchs/a"), "x");
    testenv::writeBytes(env.path("Batchs/file.txt"), "not a batch");
    open();
    // The rows sort without regard to case and character by character, so B10 comes before b2. The
    // dot folder and file.txt are not listed, while empty folders are.
    EXPECT_EQ(names(working()),
        (QStringList {
            QStringLiteral("a"), QStringLiteral("B10"), QStringLiteral("b2"), QStringLiteral("空包") }));
    // The date reads year/month/day hour:minutes:seconds, and month, day and hour may have one or
    // two digits.
    const QRegularExpression date(QStringLiteral("^\\d{4}/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d{2}:\\d{2}$"));
    for (int i = 0; i < working()->topLevelItemCount(); ++i)
        EXPECT_TRUE(date.match(working()->topLevelItem(i)->text(1)).hasMatch())
            << working()->topLevelItem(i)->text(1).toStdString();
    // An existing root keeps its spelling.
    EXPECT_TRUE(QFileInfo(env.path("Batchs")).isDir());
    EXPECT_FALSE(QFileInfo::exists(env.path("batchs")));
    EXPECT_FALSE(working()->topLevelItem(0)->flags() & Qt::ItemIsEditable);
}

TEST_F(StartWindow, ShowFillsTheBackupListCreatingItsRootWhenMissing)
{
    open();
    EXPECT_EQ(backups()->topLevelItemCount(), 0);
    clickOn(win.get(), "btnShowList");
    EXPECT_TRUE(QFileInfo(env.path("committedbatchs")).isDir());
    EXPECT_EQ(backups()->topLevelItemCount(), 0);

    makeBatch(env.path("committedbatchs/z9"), "x");
    makeBatch(env.path("committedbatchs/Y1"), "x");
    // New folders do not show up until btnShowList is clicked again.
    EXPECT_EQ(backups()->topLevelItemCount(), 0); // nothing but "显示" refills it
    clickOn(win.get(), "btnShowList");
    EXPECT_EQ(names(backups()), (QStringList { QStringLiteral("Y1"), QStringLiteral("z9") }));
    EXPECT_TRUE(env.prompts().calls().empty());
}

// name names the generated test, button is clicked with no row selected, and text and title make
// up the single message expected.
struct NoSelection {
    const char* name;
    const char* button;
    bool backupList;
    QString text;
    QString title;
};

class StartWindowNoSelection : public StartWindow, public ::testing::WithParamInterface<NoSelection> { };

TEST_P(StartWindowNoSelection, CommandWithoutASelectedRowOnlyTellsSo)
{
    openWithBackups();
    clickOn(win.get(), GetParam().button);
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    expectMessage(0, Icon::Information, GetParam().title, GetParam().text);
    // Each of these commands leaves the backups and their files untouched.
    EXPECT_EQ(names(backups()), (QStringList { QStringLiteral("b1"), QStringLiteral("c2") }));
    EXPECT_TRUE(QFileInfo(env.path("CommittedBatchs/b1/A001/P1.tif")).isFile());
}

INSTANTIATE_TEST_SUITE_P(Commands, StartWindowNoSelection,
    ::testing::Values(NoSelection { "Move", "btnMoveCommitBatch", true,
                          QStringLiteral("请选择要移动的档案包！"), QStringLiteral("提醒") },
        NoSelection { "Delete", "btnDeleteCommitBatch", true, QStringLiteral("请选择要删除的档案包！"),
            QStringLiteral("提醒") },
        NoSelection { "Open", "cmdOpenBatch", false, QStringLiteral("请选择要打开的档案包!"),
            QStringLiteral("【Pindrel】Tessaroll") }),
    [](const ::testing::TestParamInfo<NoSelection>& i) { return std::string(i.param.name); });

TEST_F(StartWindow, MoveBackAsksAndNoChangesNothing)
{
    openWithBackups();
    ASSERT_TRUE(select(backups(), QStringLiteral("c2")));
    env.prompts().answer(Answer::No);
    clickOn(win.get(), "btnMoveCommitBatch");
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    expectMessage(
        0, Icon::None, QStringLiteral("提醒"), QStringLiteral("确认移动档案包【c2】？"), Buttons::YesNo);
    EXPECT_EQ(names(backups()), (QStringList { QStringLiteral("b1"), QStringLiteral("c2") }));
    EXPECT_TRUE(QFileInfo(env.path("CommittedBatchs/c2")).isDir());
    EXPECT_FALSE(QFileInfo::exists(env.path("Batchs/c2")));
}

TEST_F(StartWindow, MoveBackReplacesTheWorkingBatchOfTheSameName)
{
    openWithBackups();
    // The extra document OLD shows that the working b1 is replaced whole rather than merged with
    // the backup.
    testenv::writeBytes(env.path("Batchs/b1/OLD/Doc.dat"), "P9$");
    ASSERT_TRUE(select(backups(), QStringLiteral("b1")));
    env.prompts().answer(Answer::Yes);
    clickOn(win.get(), "btnMoveCommitBatch");
    EXPECT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_FALSE(env.prompts().hadUnexpected());
    EXPECT_EQ(tree(env.path("Batchs/b1")),
        (QStringList {
            QStringLiteral("A001/"), QStringLiteral("A001/Doc.dat"), QStringLiteral("A001/P1.tif") }));
    EXPECT_EQ(testenv::readBytes(env.path("Batchs/b1/A001/P1.tif")), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(env.path("CommittedBatchs/b1")));
    EXPECT_EQ(names(backups()), QStringList { QStringLiteral("c2") });
    EXPECT_EQ(names(working()), (QStringList { QStringLiteral("b1"), QStringLiteral("w2") }));
    // No entry starting with a dot is left at the top of Batchs.
    EXPECT_EQ(tree(env.path("Batchs")).filter(QRegularExpression(QStringLiteral("^\\."))), QStringList());
}

TEST_F(StartWindow, FailedMoveBackLosesNothingAndListsWhatIsOnDisk)
{
    openWithBackups();
    const QStringList backupBefore = tree(env.path("CommittedBatchs"));
    const QStringList workingBefore = tree(env.path("Batchs"));
    ASSERT_TRUE(select(backups(), QStringLiteral("b1")));
    // Every rename fails with this text until the faults are cleared.
    platform::fs::failAlways(platform::fs::Op::Rename, QStringLiteral("设备忙"));
    env.prompts().answer(Answer::Yes);
    clickOn(win.get(), "btnMoveCommitBatch");
    platform::fs::clearFaults();

    // The move routine tells each of its two tries; nothing else is shown.
    const auto msgs = env.prompts().messages();
    // The three messages are the confirmation and two FolderMove boxes, each starting with the
    // fault text and a newline. The loop starts at 1 to skip the confirmation.
    ASSERT_EQ(msgs.size(), 3u);
    for (size_t i = 1; i < msgs.size(); ++i) {
        EXPECT_EQ(msgs[i].title, QStringLiteral("FolderMove"));
        EXPECT_TRUE(msgs[i].text.startsWith(QStringLiteral("设备忙\n"))) << msgs[i].text.toStdString();
    }
    EXPECT_EQ(tree(env.path("CommittedBatchs")), backupBefore);
    EXPECT_EQ(tree(env.path("Batchs")), workingBefore);
    EXPECT_EQ(testenv::readBytes(env.path("Batchs/b1/A001/P1.tif")), QByteArray("old"));
    EXPECT_EQ(names(backups()), (QStringList { QStringLiteral("b1"), QStringLiteral("c2") }));
}

TEST_F(StartWindow, MoveBackWhoseFirstTryFailsSucceedsOnTheSecond)
{
    openWithBackups();
    ASSERT_TRUE(select(backups(), QStringLiteral("b1")));
    // The first try sets the old working batch aside, then cannot put the
    // backup in its place.
    platform::fs::injectFault(platform::fs::Op::Rename, 2);
    env.prompts().answer(Answer::Yes);
    clickOn(win.get(), "btnMoveCommitBatch");
    ASSERT_EQ(env.prompts().messages().size(), 2u);
    EXPECT_EQ(env.prompts().messages()[1].title, QStringLiteral("FolderMove"));
    EXPECT_EQ(testenv::readBytes(env.path("Batchs/b1/A001/P1.tif")), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(env.path("CommittedBatchs/b1")));
    EXPECT_EQ(names(backups()), QStringList { QStringLiteral("c2") });
}

TEST_F(StartWindow, DeleteAsksAndRemovesTheBackup)
{
    openWithBackups();
    ASSERT_TRUE(select(backups(), QStringLiteral("b1")));
    // The first pass answers No and must change nothing; the second, after a clear, answers Yes.
    env.prompts().answer(Answer::No);
    clickOn(win.get(), "btnDeleteCommitBatch");
    expectMessage(
        0, Icon::None, QStringLiteral("提醒"), QStringLiteral("确认删除档案包【b1】？"), Buttons::YesNo);
    EXPECT_TRUE(QFileInfo(env.path("CommittedBatchs/b1")).isDir());
    EXPECT_EQ(names(backups()).size(), 2);

    env.prompts().clear();
    env.prompts().answer(Answer::Yes);
    clickOn(win.get(), "btnDeleteCommitBatch");
    EXPECT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(env.path("CommittedBatchs/b1")));
    EXPECT_EQ(names(backups()), QStringList { QStringLiteral("c2") });
    // The working batch of the same name is not touched.
    EXPECT_EQ(testenv::readBytes(env.path("Batchs/b1/A001/P1.tif")), QByteArray("old"));
}

TEST_F(StartWindow, FailedDeleteIsToldAndTheRowStays)
{
    openWithBackups();
    ASSERT_TRUE(select(backups(), QStringLiteral("c2")));
    platform::fs::failAlways(platform::fs::Op::Remove);
    env.prompts().answer(Answer::Yes);
    clickOn(win.get(), "btnDeleteCommitBatch");
    // Two remove calls are made before the failure box is shown.
    EXPECT_EQ(platform::fs::callCount(platform::fs::Op::Remove), 2);
    platform::fs::clearFaults();
    ASSERT_EQ(env.prompts().messages().size(), 2u);
    expectMessage(1, Icon::Critical, QStringLiteral("提醒"), QStringLiteral("删除档案包【c2】失败！"));
    EXPECT_TRUE(QFileInfo(env.path("CommittedBatchs/c2/A001/P1.tif")).isFile());
    EXPECT_EQ(names(backups()), (QStringList { QStringLiteral("b1"), QStringLiteral("c2") }));
}

TEST_F(StartWindow, NewBatchOpensTheBatchWindowOnTheCreatedFolder)
{
    open();
    std::vector<std::pair<frmMain::BatchOpen, QString>> opened;
    QWidget* owner = nullptr;
    win->setBatchWindowOpener([&](QWidget* w, frmMain::BatchOpen how) {
        owner = w;
        opened.emplace_back(how, mdlGlobal::CurrentBatchPath);
    });
    // A left-over path is set to show that the command clears it before the dialog (checked inside
    // the handler) and after the batch window opens.
    mdlGlobal::CurrentBatchPath = QStringLiteral("/left over");
    bool modal = false;
    onNextModal([&](QWidget* w) {
        auto* dlg = qobject_cast<frmNewBatch*>(w);
        ASSERT_NE(dlg, nullptr);
        modal = dlg->isModal() && dlg->parentWidget() == win.get();
        EXPECT_TRUE(child<QLineEdit>(dlg, "txtNewBatchName")->text().isEmpty());
        EXPECT_TRUE(mdlGlobal::CurrentBatchPath.isEmpty());
        // The typed name "Nb1" yields the folder nb1 under batchs.
        testenv::typeInto(dlg, QStringLiteral("txtNewBatchName"), QStringLiteral("Nb1"));
        clickOn(dlg, "cmdOK");
    });
    // Yes answers the name check that follows OK.
    env.prompts().answer(Answer::Yes);
    clickOn(win.get(), "cmdScanBatch");
    EXPECT_TRUE(modal);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, frmMain::BatchOpen::NewBatch);
    EXPECT_EQ(opened[0].second, env.path("batchs/nb1"));
    EXPECT_EQ(owner, win.get());
    EXPECT_TRUE(mdlGlobal::CurrentBatchPath.isEmpty());
    EXPECT_EQ(names(working()), QStringList { QStringLiteral("nb1") });
}

TEST_F(StartWindow, CancelledNewBatchOpensNothing)
{
    open();
    int opened = 0;
    win->setBatchWindowOpener([&](QWidget*, frmMain::BatchOpen) { ++opened; });
    // Cancel raises no prompt, does not call the opener and leaves the current path empty.
    onNextModal([](QWidget* w) { clickOn(w, "cmdCancel"); });
    clickOn(win.get(), "cmdScanBatch");
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(env.prompts().calls().empty());
    EXPECT_TRUE(mdlGlobal::CurrentBatchPath.isEmpty());
}

TEST_F(StartWindow, OpenBatchOpensTheSelectedRow)
{
    makeBatch(env.path("Batchs/W1"), "x");
    open();
    std::vector<std::pair<frmMain::BatchOpen, QString>> opened;
    win->setBatchWindowOpener(
        [&](QWidget*, frmMain::BatchOpen how) { opened.emplace_back(how, mdlGlobal::CurrentBatchPath); });
    ASSERT_TRUE(select(working(), QStringLiteral("W1")));
    clickOn(win.get(), "cmdOpenBatch");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, frmMain::BatchOpen::OpenBatch);
    EXPECT_EQ(opened[0].second, env.path("Batchs/W1"));
    EXPECT_TRUE(env.prompts().calls().empty());
}

TEST_F(StartWindow, HelpShowsTheAboutBoxModal)
{
    open();
    QString caption, version;
    bool modal = false;
    onNextModal([&](QWidget* w) {
        caption = w->windowTitle();
        modal = w->isModal();
        // The texts of all labels are joined, so the box must hold exactly this version text.
        for (QLabel* l : w->findChildren<QLabel*>())
            version += l->text();
        clickOn(w, "cmdOK");
    });
    clickOn(win.get(), "btnHelp");
    EXPECT_EQ(caption, QStringLiteral("关于 【Pindrel】Tessaroll"));
    EXPECT_EQ(version, QStringLiteral("版本：Ver6.0"));
    EXPECT_TRUE(modal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(StartWindow, ExitClosesTheWindow)
{
    open();
    clickOn(win.get(), "cmdExit");
    EXPECT_FALSE(win->isVisible());
}

TEST_F(StartWindow, Screenshots)
{
    makeBatch(env.path("Batchs/档案包2024-001"), "x");
    makeBatch(env.path("CommittedBatchs/合同2023"), "x");
    open();
    clickOn(win.get(), "btnShowList");
    ASSERT_TRUE(win->grab().save(testenv::testOutputFolder() + QStringLiteral("/frmMain.png")));
    frmNewBatch dlg;
    // DefaultName is set before show() so that the screenshot has a name in the dialog.
    dlg.DefaultName = QStringLiteral("档案盒号-001");
    dlg.show();
    ASSERT_TRUE(dlg.grab().save(testenv::testOutputFolder() + QStringLiteral("/frmNewBatch.png")));
}

} // namespace
