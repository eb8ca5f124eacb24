/*
 * These tests cover the folder and file helpers: creating folder trees with new parts in lower
 * case, checking and deleting files, copying and moving files, and deleting, copying and moving
 * whole folders by swapping a finished copy into place, plus the recovery that tidies interrupted
 * work at start-up. Every test runs inside a temporary application folder from testenv::TestEnv,
 * which records prompt boxes and can make the n-th call of a file operation fail or kill the
 * process there. A test builds a tree, optionally injects a fault, calls one helper, then compares
 * the resulting tree, the file bytes, the boxes shown and the log text. The crash tests fork, kill
 * the child at each step of a move in turn, and run recoverInterrupted in the parent before
 * checking that the batch stands whole in one root.
 */
#include "store/mdlFolderAndFile.h"
#include "platform/FileSystem.h"
#include "store/mdlGlobal.h"
#include "support/CaseName.h"
#include "support/ImmutableFolder.h"
#include "support/LogText.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace mdlFolderAndFile;
using platform::fs::Op;

namespace {

class FolderAndFile : public ::testing::Test {
protected:
    // The globals are pointed at the test's application folder so that BatchRootPath and
    // CommittedBatchRootPath, used throughout, lie inside the temporary tree.
    void SetUp() override { mdlGlobal::InitGlobalVariable(env.appFolder()); }

    QString logText() const { return testenv::logText(env); }
    // Every entry under folder (hidden ones too), relative, sorted.
    QStringList tree(const QString& folder) const
    {
        // Each folder's entries are listed by name, and each folder is emitted before its contents
        // with a trailing "/". For example, "Out/;Out/batch1/" lets one joined string describe the
        // whole shape of a tree.
        QStringList out;
        const QDir root(folder);
        // std::function lets the lambda call itself recursively, and it captures out and root by
        // reference.
        std::function<void(const QString&)> walk = [&](const QString& rel) {
            QDir d(root.filePath(rel));
            for (const QFileInfo& fi :
                d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
                const QString r = rel.isEmpty() ? fi.fileName() : rel + "/" + fi.fileName();
                out << (fi.isDir() ? r + "/" : r);
                if (fi.isDir())
                    walk(r);
            }
        };
        walk(QString());
        return out;
    }
    // tree() without the log folder, which the failures write to.
    QStringList stored(const QString& folder) const
    {
        // The negative lookahead keeps every path that does not start with "Log/", so the log that
        // failures write does not disturb tree comparisons.
        return tree(folder).filter(QRegularExpression(QStringLiteral("^(?!Log/)")));
    }
    const platform::PromptCall& onlyBox()
    {
        // Exactly one box must have been shown; its title, icon, buttons and text are then checked
        // by the caller.
        EXPECT_EQ(env.prompts().calls().size(), 1u);
        return env.prompts().calls().front();
    }

    testenv::TestEnv env;
};

// --- CreateFolderTree -------------------------------------------------------

struct TreeCase {
    const char* what;
    const char* existing; // folders made before, relative, ";"-separated
    const char* path; // relative to the application folder
    const char* after; // the caller's variable afterwards, relative
    const char* created; // the tree afterwards (folders only)
};

class CreateFolderTreeTest : public FolderAndFile, public ::testing::WithParamInterface<TreeCase> { };

// CreateFolderTree also rewrites the caller's path to the spelling now on disk. Existing
// components keep their case, new folders are made in lower case, a final component with an
// extension is never created, and its name keeps its case.
TEST_P(CreateFolderTreeTest, CreatesOnlyTheMissingComponentsInLowerCase)
{
    const TreeCase& c = GetParam();
    for (const QString& e : QString::fromUtf8(c.existing).split(';', Qt::SkipEmptyParts))
        QDir().mkpath(env.path(e));
    QString path = env.path(QString::fromUtf8(c.path));
    EXPECT_TRUE(CreateFolderTree(path)) << c.what;
    EXPECT_EQ(path, env.path(QString::fromUtf8(c.after))) << c.what;
    EXPECT_EQ(tree(env.appFolder()).join(";"), QString::fromUtf8(c.created)) << c.what;
    EXPECT_TRUE(env.prompts().calls().empty());
}

// For example, "existing part keeps its spelling" has Out already present, so "OUT/Batch1/Doc7"
// becomes "Out/batch1/doc7". Lower-casing leaves the Chinese component unchanged and turns only
// "A" into "a".
INSTANTIATE_TEST_SUITE_P(Cases, CreateFolderTreeTest,
    ::testing::Values(TreeCase { "all missing, trailing slash", "", "Out/Batch1/Doc7/", "out/batch1/doc7/",
                          "out/;out/batch1/;out/batch1/doc7/" },
        TreeCase { "existing part keeps its spelling", "Out", "OUT/Batch1/Doc7", "Out/batch1/doc7",
            "Out/;Out/batch1/;Out/batch1/doc7/" },
        TreeCase { "page file name is never created", "", "Out/P1.tif", "out/P1.tif", "out/" },
        TreeCase { "data file backup", "", "B/X/Doc.datbak", "b/x/Doc.datbak", "b/;b/x/" },
        TreeCase { "existing folder creates nothing", "Keep/Me", "keep/me", "Keep/Me", "Keep/;Keep/Me/" },
        TreeCase { "chinese", "", "档案/A", "档案/a", "档案/;档案/a/" }),
    testenv::rowsNamedBy(&TreeCase::what));

TEST_F(FolderAndFile, CreateFolderTreeFailureShowsCriticalBox)
{
    // The second MakeDir call fails: "a" is made, "b" is not, so creation stops where it failed
    // and nothing deeper exists.
    platform::fs::injectFault(Op::MakeDir, 2, "no space");
    QString path = env.path("a/b/c");
    EXPECT_FALSE(CreateFolderTree(path));
    const auto& b = onlyBox();
    EXPECT_EQ(b.icon, platform::Icon::Critical);
    EXPECT_EQ(b.title, QStringLiteral("提醒"));
    // The box text is a fixed prefix followed by the injected description.
    EXPECT_EQ(b.text, QStringLiteral("创建文件夹失败： no space"));
    EXPECT_TRUE(QFileInfo(env.path("a")).isDir());
    EXPECT_FALSE(QFileInfo::exists(env.path("a/b")));
}

// --- FileDelete, FileExist, FolderExist -------------------------------------

TEST_F(FolderAndFile, FileDeleteDeletesRegularFilesInAnyCase)
{
    testenv::writeBytes(env.path("d/Page.TIF"), "x");
    // Existence checks ignore case. FileExist is false for a folder, and FolderExist is false for
    // a file.
    EXPECT_TRUE(FileExist(env.path("D/page.tif")));
    EXPECT_TRUE(FolderExist(env.path("D")));
    EXPECT_FALSE(FileExist(env.path("D")));
    EXPECT_FALSE(FolderExist(env.path("d/page.tif")));
    EXPECT_TRUE(FileDelete(env.path("D/page.tif"), true));
    EXPECT_FALSE(QFileInfo::exists(env.path("d/Page.TIF")));
    EXPECT_TRUE(env.prompts().calls().empty());
    // A successful delete neither prompts nor logs.
    EXPECT_TRUE(logText().isEmpty());
}

struct DeleteCase {
    const char* what;
    // Whether FileDelete is asked to show a box on failure.
    bool show;
    bool isFolder; // the path names a folder
    bool injected; // the file exists but the delete fails
};

class FileDeleteFailure : public FolderAndFile, public ::testing::WithParamInterface<DeleteCase> { };

// A missing path and a folder produce the same not-found description, because FileDelete removes
// only files, while an injected fault produces its own text. Every failure logs exactly one line
// ending in two CRLF pairs, whether or not a box appears.
TEST_P(FileDeleteFailure, ShowsItsBoxWhenAskedAndAlwaysLogs)
{
    const DeleteCase& c = GetParam();
    const QString p = env.path("x.tif");
    if (c.isFolder)
        QDir().mkpath(p);
    if (c.injected) {
        testenv::writeBytes(p, "x");
        platform::fs::injectFault(Op::Remove, 1, "busy");
    }
    EXPECT_FALSE(FileDelete(p, c.show));
    const QString description = c.injected ? QStringLiteral("busy") : QStringLiteral("文件未找到");
    if (c.show) {
        const auto& b = onlyBox();
        EXPECT_EQ(b.title, QStringLiteral("FileDelete"));
        EXPECT_EQ(b.icon, platform::Icon::None);
        EXPECT_EQ(b.buttons, platform::Buttons::Ok);
        EXPECT_EQ(b.text, description + "\n" + p);
    } else {
        EXPECT_TRUE(env.prompts().calls().empty());
    }
    const QString line = "mdlFolderAndFile:FileDelete Err:" + description + " FileName:" + p + "\r\n\r\n";
    EXPECT_EQ(logText().count(line), 1) << logText().toStdString();
    // The path survives exactly when it was a folder or its delete was made to fail.
    EXPECT_TRUE(QFileInfo::exists(p) == (c.isFolder || c.injected));
}

INSTANTIATE_TEST_SUITE_P(Cases, FileDeleteFailure,
    ::testing::Values(DeleteCase { "missing_silent", false, false, false },
        DeleteCase { "missing_box", true, false, false }, DeleteCase { "folder_box", true, true, false },
        DeleteCase { "failing_box", true, false, true }),
    testenv::rowsNamedBy(&DeleteCase::what));

// --- DialogFileCopy, FileMove, RenameFile -----------------------------------

TEST_F(FolderAndFile, DialogFileCopyReplacesTargetAndCreatesItsFolders)
{
    testenv::writeBytes(env.path("src/A.tif"), "new");
    testenv::writeBytes(env.path("Out/A.tif"), "old");
    // "OUT/a.tif" matches the existing "Out/A.tif" regardless of case; the caller's variable is
    // rewritten to that spelling and the old bytes are replaced.
    QString target = env.path("OUT/a.tif");
    EXPECT_TRUE(DialogFileCopy(env.path("src/A.tif"), target));
    EXPECT_EQ(target, env.path("Out/A.tif"));
    EXPECT_EQ(testenv::readBytes(env.path("Out/A.tif")), QByteArray("new"));
    // A target in missing folders gets them created in lower case, while the file name keeps its
    // case.
    QString fresh = env.path("New/Dir/B.tif");
    EXPECT_TRUE(DialogFileCopy(env.path("src/A.tif"), fresh));
    EXPECT_EQ(fresh, env.path("new/dir/B.tif"));
    EXPECT_EQ(testenv::readBytes(fresh), QByteArray("new"));
}

TEST_F(FolderAndFile, DialogFileCopyMissingSourceChangesNothing)
{
    testenv::writeBytes(env.path("t.tif"), "old");
    QString target = env.path("t.tif");
    // A missing source fails without a box and leaves the target's bytes untouched.
    EXPECT_FALSE(DialogFileCopy(env.path("none.tif"), target));
    EXPECT_EQ(testenv::readBytes(env.path("t.tif")), QByteArray("old"));
    EXPECT_TRUE(env.prompts().calls().empty());
}

TEST_F(FolderAndFile, DialogFileCopyFailureKeepsOldTarget)
{
    testenv::writeBytes(env.path("s.tif"), "new");
    testenv::writeBytes(env.path("t.tif"), "old");
    // A failed copy leaves the old target bytes in place. The box lists the description, the
    // source and the target on separate lines.
    platform::fs::injectFault(Op::Copy, 1, "disk full");
    QString target = env.path("t.tif");
    EXPECT_FALSE(DialogFileCopy(env.path("s.tif"), target));
    EXPECT_EQ(testenv::readBytes(env.path("t.tif")), QByteArray("old"));
    const auto& b = onlyBox();
    EXPECT_EQ(b.title, QStringLiteral("DialogFileCopy"));
    EXPECT_EQ(b.text, "disk full\n" + env.path("s.tif") + "\n" + env.path("t.tif"));
}

TEST_F(FolderAndFile, FileMoveOntoItselfIsRefusedAndKeepsTheFile)
{
    testenv::writeBytes(env.path("a/P.tif"), "keep");
    QString target = env.path("A/p.tif");
    // "A/p.tif" names the same file as "a/P.tif" once case is ignored, so the move is refused and
    // the file keeps its bytes; the refusal box carries the DialogFileCopy title.
    EXPECT_FALSE(FileMove(env.path("a/P.tif"), target, true));
    EXPECT_EQ(testenv::readBytes(env.path("a/P.tif")), QByteArray("keep"));
    EXPECT_EQ(onlyBox().title, QStringLiteral("DialogFileCopy"));
}

TEST_F(FolderAndFile, RenameFileMovesAndLeavesCallersTarget)
{
    testenv::writeBytes(env.path("d/Doc.dat"), "A$");
    // The target is const here, so RenameFile must accept a target it cannot rewrite. The data
    // file's bytes arrive unchanged under the backup name.
    const QString target = env.path("d/Doc.datbak");
    EXPECT_TRUE(RenameFile(env.path("d/Doc.dat"), target));
    EXPECT_EQ(testenv::readBytes(target), QByteArray("A$"));
    EXPECT_FALSE(QFileInfo::exists(env.path("d/Doc.dat")));
}

// --- FolderDelete ------------------------------------------------------------

TEST_F(FolderAndFile, FolderDeleteRemovesTreeWithTrailingSlash)
{
    testenv::writeBytes(env.path("Batchs/b1/D1/Doc.dat"), "A$");
    // "B1/" finds the folder "b1" regardless of case and trailing slash. The second delete fails
    // because nothing is left, and neither call prompts.
    EXPECT_TRUE(FolderDelete(env.path("Batchs/B1/")));
    EXPECT_FALSE(QFileInfo::exists(env.path("Batchs/b1")));
    EXPECT_FALSE(FolderDelete(env.path("Batchs/b1")));
    EXPECT_TRUE(env.prompts().calls().empty());
}

TEST_F(FolderAndFile, FolderDeleteNeverDeletesRootsOrTheirParents)
{
    testenv::writeBytes(env.path("Batchs/b1/x"), "x");
    testenv::writeBytes(env.path("CommittedBatchs/c1/x"), "x");
    // Empty, root, the application folder with and without a slash, both batch roots (one spelled
    // in lower case) and the application folder's parent are all refused, and the files under the
    // roots survive.
    for (const QString& p :
        { QString(), QStringLiteral("/"), env.appFolder(), env.appFolder() + "/", mdlGlobal::BatchRootPath,
            env.path("batchs"), mdlGlobal::CommittedBatchRootPath, QFileInfo(env.appFolder()).path() })
        EXPECT_FALSE(FolderDelete(p)) << p.toStdString();
    EXPECT_TRUE(QFileInfo::exists(env.path("Batchs/b1/x")));
    EXPECT_TRUE(QFileInfo::exists(env.path("CommittedBatchs/c1/x")));
}

TEST_F(FolderAndFile, FolderDeleteFailureIsSilent)
{
    QDir().mkpath(env.path("x"));
    // With no count or description given, the fault still makes FolderDelete return false, and it
    // reports nothing in a box.
    platform::fs::injectFault(Op::Remove);
    EXPECT_FALSE(FolderDelete(env.path("x")));
    EXPECT_TRUE(env.prompts().calls().empty());
}

// --- FolderCopy --------------------------------------------------------------

TEST_F(FolderAndFile, FolderCopyReplacesTargetEntirely)
{
    testenv::writeBytes(env.path("src/D1/Doc.dat"), "A$");
    testenv::writeBytes(env.path("src/D1/A.tif"), "a");
    testenv::writeBytes(env.path("Dst/Old/only-old.tif"), "o");
    // "dst/OLD" resolves to the existing "Dst/Old", whose old content vanishes entirely: the
    // target becomes a copy of the source's contents, not a merge.
    EXPECT_TRUE(FolderCopy(env.path("src"), env.path("dst/OLD")));
    EXPECT_EQ(tree(env.path("Dst")).join(";"), QStringLiteral("Old/;Old/D1/;Old/D1/A.tif;Old/D1/Doc.dat"));
    EXPECT_TRUE(env.prompts().calls().empty());
    // A new target gets a lower-case name and lower-case parents.
    EXPECT_TRUE(FolderCopy(env.path("src"), env.path("Fresh/Batch1/")));
    EXPECT_EQ(tree(env.path("fresh")).join(";"),
        QStringLiteral("batch1/;batch1/D1/;batch1/D1/A.tif;batch1/D1/Doc.dat"));
}

TEST_F(FolderAndFile, FailedFolderCopyLeavesOldTargetWhole)
{
    testenv::writeBytes(env.path("src/a.tif"), "a");
    testenv::writeBytes(env.path("src/b.tif"), "b");
    testenv::writeBytes(env.path("dst/old.tif"), "o");
    // The second file copy fails after the first has succeeded, so a partial copy existed
    // somewhere before being removed.
    platform::fs::injectFault(Op::Copy, 2, "disk full");
    EXPECT_FALSE(FolderCopy(env.path("src"), env.path("dst")));
    EXPECT_EQ(tree(env.appFolder() + "/dst").join(";"), QStringLiteral("old.tif"));
    // The substring filter catches any entry containing ".dst", so no staging copy beside the
    // target may remain.
    EXPECT_EQ(tree(env.appFolder()).filter(QStringLiteral(".dst")).size(), 0);
    const auto& b = onlyBox();
    EXPECT_EQ(b.title, QStringLiteral("FolderCopy"));
    EXPECT_EQ(b.icon, platform::Icon::None);
    EXPECT_EQ(b.text, "disk full\n" + env.path("src") + "\n" + env.path("dst"));
}

TEST_F(FolderAndFile, FailedSwapPutsOldTargetBack)
{
    testenv::writeBytes(env.path("src/a.tif"), "a");
    testenv::writeBytes(env.path("dst/old.tif"), "o");
    // The first rename sets the old target aside; fail the second, which
    // puts the new copy in its place.
    platform::fs::injectFault(Op::Rename, 2, "busy");
    EXPECT_FALSE(FolderCopy(env.path("src"), env.path("dst")));
    EXPECT_EQ(tree(env.path("dst")).join(";"), QStringLiteral("old.tif"));
    // Apart from the log, the application folder holds exactly what it held before the call: no
    // set-aside or half-made folder remains.
    EXPECT_EQ(stored(env.appFolder()).join(";"), QStringLiteral("dst/;dst/old.tif;src/;src/a.tif"));
    EXPECT_EQ(onlyBox().text, "busy\n" + env.path("src") + "\n" + env.path("dst"));
}

TEST_F(FolderAndFile, FolderCopyOntoOrIntoItselfIsRefused)
{
    testenv::writeBytes(env.path("src/a.tif"), "a");
    // "SRC" is the source itself once case is ignored, and "src/inner" lies inside it. Both are
    // refused with a box each, and the source is untouched.
    EXPECT_FALSE(FolderCopy(env.path("src"), env.path("SRC")));
    EXPECT_FALSE(FolderCopy(env.path("src"), env.path("src/inner")));
    EXPECT_EQ(tree(env.path("src")).join(";"), QStringLiteral("a.tif"));
    ASSERT_EQ(env.prompts().calls().size(), 2u);
    EXPECT_EQ(env.prompts().calls()[0].title, QStringLiteral("FolderCopy"));
}

TEST_F(FolderAndFile, FolderCopyOfMissingSourceKeepsTarget)
{
    testenv::writeBytes(env.path("dst/old.tif"), "o");
    // A missing source fails with a box before the existing target is touched.
    EXPECT_FALSE(FolderCopy(env.path("none"), env.path("dst")));
    EXPECT_TRUE(QFileInfo::exists(env.path("dst/old.tif")));
    EXPECT_EQ(onlyBox().title, QStringLiteral("FolderCopy"));
}

using testenv::setImmutable;

// An old copy that cannot all be removed once its replacement stands: the
// copy or the move has succeeded, and what would not go of the old copy is
// renamed beside it to a visible name that says what it is, which the box and
// the log name. Nothing partly deleted ever stands under the target's name.
struct OldCopyCase {
    const char* name;
    // A move kept on one file system renames the folder, whereas a copy always copies it.
    bool move; // FolderMove on one file system, else FolderCopy
    bool lockedFolder; // a folder of the old copy that nothing can be removed from, else a failed delete
};

class OldCopyThatWillNotGo : public FolderAndFile, public ::testing::WithParamInterface<OldCopyCase> {
protected:
    // The immutable flag is cleared after each case so the temporary folder can be removed. The
    // locked folder ends up inside the renamed leftover.
    void TearDown() override { setImmutable(leftover() + "/D9", false); }
    // The leftover sits beside the target under the target's name followed by a fixed suffix in
    // full-width parentheses.
    QString leftover() const { return env.path("dst（未能删除的旧副本）"); }
};

// In the locked case D1 of the old copy is removed before D9 refuses with EPERM, so only D9 is
// left over. In the injected case the first Remove fails and the whole old copy is left over.
// Either way the call returns true, and dst holds only the new content.
TEST_P(OldCopyThatWillNotGo, SucceedsAndNamesWhatIsLeftOfTheOldCopy)
{
    const OldCopyCase& c = GetParam();
    testenv::writeBytes(env.path("src/D1/Doc.dat"), "new$");
    testenv::writeBytes(env.path("dst/D1/Doc.dat"), "old$");
    testenv::writeBytes(env.path("dst/D9/P9.tif"), "9");
    QString cause = QStringLiteral("Injected fault");
    QString left = QStringLiteral("D1/;D1/Doc.dat;D9/;D9/P9.tif");
    if (c.lockedFolder) {
        // setImmutable fails when the file system or the process cannot set the flag, and the case
        // is then skipped.
        if (!setImmutable(env.path("dst/D9"), true))
            GTEST_SKIP() << "no immutable folders on this file system";
        // The expected cause is the system's text for EPERM, which is what removing from an
        // immutable folder reports.
        cause = platform::fs::describeError(EPERM);
        left = QStringLiteral("D9/;D9/P9.tif");
    } else {
        platform::fs::injectFault(Op::Remove, 1); // the old copy, once the new one is in place
    }
    const bool ok = c.move ? FolderMove(env.path("src"), env.path("dst"))
                           : FolderCopy(env.path("src"), env.path("dst"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(tree(env.path("dst")).join(";"), QStringLiteral("D1/;D1/Doc.dat"));
    EXPECT_EQ(testenv::readBytes(env.path("dst/D1/Doc.dat")), QByteArray("new$"));
    EXPECT_EQ(tree(leftover()).join(";"), left);
    // A copy keeps its source, and a move removes it.
    EXPECT_EQ(QFileInfo::exists(env.path("src")), !c.move);
    // The pattern matches any path that starts with a dot or has a component starting with one, so
    // nothing hidden may be left anywhere.
    EXPECT_EQ(stored(env.appFolder()).filter(QRegularExpression("^\\.|/\\.")), QStringList())
        << "nothing hidden";
    const auto& b = onlyBox();
    EXPECT_EQ(b.title, c.move ? QStringLiteral("FolderMove") : QStringLiteral("FolderCopy"));
    // The box text is the fixed message with the cause and the leftover path, then the source and
    // target lines. The log line below repeats the leftover and the cause.
    EXPECT_EQ(b.text,
        QStringLiteral("已替换，但旧文件夹未能全部删除（") + cause
            + QStringLiteral("），剩下的部分已改名为：") + leftover() + "\n" + env.path("src") + "\n"
            + env.path("dst"));
    EXPECT_TRUE(logText().contains(
        QStringLiteral("FolderSwap-旧文件夹未能全部删除，剩下的部分已改名为：") + leftover() + " " + cause))
        << logText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, OldCopyThatWillNotGo,
    ::testing::Values(OldCopyCase { "CopyOverALockedFolder", false, true },
        OldCopyCase { "CopyWhoseOldCopyFailsToGo", false, false },
        OldCopyCase { "MoveOverALockedFolder", true, true },
        OldCopyCase { "MoveWhoseOldCopyFailsToGo", true, false }),
    testenv::rowsNamedBy(&OldCopyCase::name));

// --- FolderMove --------------------------------------------------------------

TEST_F(FolderAndFile, FolderMoveRenamesOnOneFileSystem)
{
    testenv::writeBytes(env.path("Batchs/B1/D1/Doc.dat"), "A$");
    testenv::writeBytes(env.path("CommittedBatchs/b1/stale.tif"), "s");
    // An unchanged Copy call count proves the move on one file system was done by renaming, with
    // no copy at all.
    const int copies = platform::fs::callCount(Op::Copy);
    EXPECT_TRUE(FolderMove(env.path("Batchs/B1"), mdlGlobal::CommittedBatchRootPath + "/B1"));
    EXPECT_EQ(platform::fs::callCount(Op::Copy), copies);
    EXPECT_FALSE(QFileInfo::exists(env.path("Batchs/B1")));
    // The stale "b1" is replaced, and the result keeps the existing lower-case name even though
    // the caller asked for "B1".
    EXPECT_EQ(tree(mdlGlobal::CommittedBatchRootPath).join(";"), QStringLiteral("b1/;b1/D1/;b1/D1/Doc.dat"));
    EXPECT_TRUE(env.prompts().calls().empty());
}

TEST_F(FolderAndFile, FolderMoveRenameFailureKeepsBothAndSaysSo)
{
    testenv::writeBytes(env.path("a/x.tif"), "x");
    // Every rename fails, so the move cannot fall back to another rename. The source stays, and
    // one box shows the description, the source and the target.
    platform::fs::failAlways(Op::Rename, "busy");
    EXPECT_FALSE(FolderMove(env.path("a"), env.path("b")));
    EXPECT_TRUE(QFileInfo::exists(env.path("a/x.tif")));
    const auto& b = onlyBox();
    EXPECT_EQ(b.title, QStringLiteral("FolderMove"));
    EXPECT_EQ(b.text, "busy\n" + env.path("a") + "\n" + env.path("b"));
}

// Across file systems (the shared-memory file system is another one).
class FolderMoveAcross : public FolderAndFile {
protected:
    void SetUp() override
    {
        FolderAndFile::SetUp();
        // GTEST_SKIP in SetUp skips the test body. The fixture needs /dev/shm, a temporary folder
        // made there, and a device different from the application folder's.
        if (!QFileInfo(QStringLiteral("/dev/shm")).isDir() || !other.isValid())
            GTEST_SKIP() << "no second file system";
        struct stat a { };
        struct stat b { };
        ::stat(QFile::encodeName(env.appFolder()).constData(), &a);
        ::stat(QFile::encodeName(other.path()).constData(), &b);
        // Equal st_dev values mean both paths are on one file system, where FolderMove would only
        // rename.
        if (a.st_dev == b.st_dev)
            GTEST_SKIP() << "/dev/shm is on the same file system";
    }
    // QTemporaryDir replaces the Xs with a unique suffix and removes the folder when the fixture
    // is destroyed.
    QTemporaryDir other { QStringLiteral("/dev/shm/tess-XXXXXX") };
};

TEST_F(FolderMoveAcross, CopiesChecksThenDeletesSource)
{
    testenv::writeBytes(env.path("src/D1/Doc.dat"), "A$");
    testenv::writeBytes(env.path("src/D1/A.tif"), "aaaa");
    // Across file systems the target's new folder is named in lower case ("target"), and the
    // source is gone afterwards.
    EXPECT_TRUE(FolderMove(env.path("src"), other.path() + "/Target"));
    EXPECT_FALSE(QFileInfo::exists(env.path("src")));
    EXPECT_EQ(
        tree(other.path()).join(";"), QStringLiteral("target/;target/D1/;target/D1/A.tif;target/D1/Doc.dat"));
}

TEST_F(FolderMoveAcross, RetryAfterPartialDeleteDeletesOnlyTheRest)
{
    testenv::writeBytes(env.path("src/D1/Doc.dat"), "A$");
    testenv::writeBytes(env.path("src/D2/Doc.dat"), "B$");
    // The source leaves its list at once when its copy stands; then the
    // delete of what is set aside fails.
    platform::fs::injectFault(Op::Remove, 1, "busy");
    EXPECT_FALSE(FolderMove(env.path("src"), other.path() + "/t"));
    // Both copies are on disk now: the move says so.
    const QString rest = env.path(".src.moved");
    const auto& b = onlyBox();
    EXPECT_EQ(b.title, QStringLiteral("FolderMove"));
    EXPECT_EQ(b.icon, platform::Icon::None);
    // The failure box names the set-aside path after the description, so the operator can find the
    // copy that still needs deleting.
    EXPECT_EQ(b.text, "busy " + rest + "\n" + env.path("src") + "\n" + other.path() + "/t");
    EXPECT_EQ(tree(other.path() + "/t").join(";"), QStringLiteral("D1/;D1/Doc.dat;D2/;D2/Doc.dat"));
    EXPECT_FALSE(QFileInfo::exists(env.path("src"))) << "never listed in part";
    ASSERT_TRUE(QFileInfo::exists(rest));
    const int copies = platform::fs::callCount(Op::Copy);
    // The same call again finishes the job: it deletes only what was set aside, copies nothing,
    // and shows no further box.
    EXPECT_TRUE(FolderMove(env.path("src"), other.path() + "/t"));
    EXPECT_EQ(env.prompts().calls().size(), 1u);
    EXPECT_EQ(platform::fs::callCount(Op::Copy), copies);
    EXPECT_FALSE(QFileInfo::exists(rest));
    EXPECT_EQ(tree(other.path() + "/t").join(";"), QStringLiteral("D1/;D1/Doc.dat;D2/;D2/Doc.dat"));
}

TEST_F(FolderMoveAcross, UnwrittenMoveNoteKeepsSourceAndSaysSo)
{
    testenv::writeBytes(env.path("src/a.tif"), "a");
    // The first write fails, so the move note cannot be recorded and the move stops before
    // copying, keeping the source.
    platform::fs::injectFault(Op::Write, 1, "disk full");
    EXPECT_FALSE(FolderMove(env.path("src"), other.path() + "/t"));
    EXPECT_TRUE(QFileInfo::exists(env.path("src/a.tif")));
    const auto& b = onlyBox();
    EXPECT_EQ(b.title, QStringLiteral("FolderMove"));
    EXPECT_EQ(b.text, "disk full\n" + env.path("src") + "\n" + other.path() + "/t");
}

TEST_F(FolderMoveAcross, FailedCopyKeepsSource)
{
    testenv::writeBytes(env.path("src/a.tif"), "a");
    platform::fs::injectFault(Op::Copy, 1, "disk full");
    // A failed file copy leaves the source and no target, and the box carries the FolderCopy
    // title.
    EXPECT_FALSE(FolderMove(env.path("src"), other.path() + "/t"));
    EXPECT_TRUE(QFileInfo::exists(env.path("src/a.tif")));
    EXPECT_FALSE(QFileInfo::exists(other.path() + "/t"));
    EXPECT_EQ(onlyBox().title, QStringLiteral("FolderCopy"));
}

TEST_F(FolderMoveAcross, AnOldTargetThatWillNotAllGoIsReplacedAndNamed)
{
    testenv::writeBytes(env.path("src/D1/Doc.dat"), "new$");
    testenv::writeBytes(other.path() + "/t/D8/Doc.dat", "gone$");
    testenv::writeBytes(other.path() + "/t/D9/Doc.dat", "old$");
    // D8 of the old target can go, but D9 is locked. The leftover therefore holds only D9, while t
    // holds the new D1.
    if (!setImmutable(other.path() + "/t/D9", true))
        GTEST_SKIP() << "no immutable folders on this file system";
    const QString leftover = other.path() + QStringLiteral("/t（未能删除的旧副本）");
    const bool ok = FolderMove(env.path("src"), other.path() + "/t");
    // The flag is cleared before any expectation is checked, so cleanup works even when one fails.
    setImmutable(leftover + "/D9", false);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(QFileInfo::exists(env.path("src")));
    EXPECT_EQ(tree(other.path()).join(";"),
        "t/;t/D1/;t/D1/Doc.dat;" + QStringLiteral("t（未能删除的旧副本）/;t（未能删除的旧副本）/D9/;")
            + QStringLiteral("t（未能删除的旧副本）/D9/Doc.dat"));
    const auto& b = onlyBox();
    EXPECT_EQ(b.title, QStringLiteral("FolderMove"));
    EXPECT_TRUE(b.text.contains(QStringLiteral("剩下的部分已改名为：") + leftover)) << b.text.toStdString();
}

// A move to another file system killed at any step of it: after the next
// start the batch stands whole in exactly one of the two roots (beside an old
// backup of the same name, which stays whole until the new copy replaces it),
// and nothing hidden is left in either.
struct CrashCase {
    const char* name;
    // Each run kills the child at the n-th call of this operation, for n = 1, 2, … until a run
    // finishes unkilled.
    Op op; // the move is killed at each call of it in turn
    bool oldBackup;
};

class FolderMoveCrash : public FolderMoveAcross, public ::testing::WithParamInterface<CrashCase> {
protected:
    using Files = std::map<QString, QByteArray>;

    // Every entry under folder, hidden ones too, with its bytes (folders as
    // "/"); empty when the folder is missing.
    Files files(const QString& folder) const
    {
        Files out;
        for (const QString& rel : tree(folder))
            out[rel] = rel.endsWith('/') ? QByteArray("/") : testenv::readBytes(folder + "/" + rel);
        if (QFileInfo(folder).isDir())
            out[QString()] = "/";
        return out;
    }
    // Builds the layout a Files map describes; an empty map creates nothing at all.
    static Files written(const QString& folder, const Files& f)
    {
        for (const auto& [rel, bytes] : f) {
            if (rel.isEmpty())
                QDir().mkpath(folder);
            else if (rel.endsWith('/'))
                QDir().mkpath(folder + "/" + rel);
            else
                testenv::writeBytes(folder + "/" + rel, bytes);
        }
        return f;
    }
};

TEST_P(FolderMoveCrash, LeavesTheBatchWholeInOneRoot)
{
    const CrashCase& c = GetParam();
    const QString working = mdlGlobal::BatchRootPath;
    const QString backups = other.path() + "/committedbatchs";
    // The committed root is moved to the shared-memory file system so the move crosses file
    // systems.
    mdlGlobal::CommittedBatchRootPath = backups;
    const Files batch = { { "", "/" }, { "D1/", "/" }, { "D1/Doc.dat", "P1$P2$" }, { "D1/P1.tif", "one" },
        { "D1/P2.tif", "two" }, { "D2/", "/" }, { "D2/Doc.dat", "P3$" }, { "D2/P3.tif", "three" },
        { "D3/", "/" }, { "D3/Doc.dat", "" } };
    const Files old
        = c.oldBackup ? Files { { "", "/" }, { "D9/", "/" }, { "D9/Doc.dat", "old$" } } : Files {};
    int trials = 0;
    for (int n = 1;; ++n) {
        // The bound stops the loop if the operation is called without end.
        ASSERT_LT(n, 100) << "the move never ends";
        // Both roots are rebuilt from scratch for each n, so every run starts from the same state.
        QDir(working).removeRecursively();
        QDir(backups).removeRecursively();
        written(working + "/b1", batch);
        written(backups + "/b1", old);
        // Only the forked child dies at the injected step. The parent survives to run recovery and
        // inspect the disk.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            platform::fs::killAt(c.op, n);
            ::_exit(FolderMove(working + "/b1", backups + "/b1") ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        // An unkilled run means the move got past its last call of the operation. It must then
        // have succeeded, and the loop ends after this round's checks.
        if (!killed) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the move failed at " << n;
        }
        // Recovery runs as it would at the next start, before the state is judged.
        recoverInterrupted({ working, backups });
        const Files inWorking = files(working + "/b1");
        const Files inBackups = files(backups + "/b1");
        const bool undone = inWorking == batch && inBackups == old;
        // "finished" requires the working copy to be gone entirely, and files() is empty only for
        // a missing folder.
        const bool finished = inWorking.empty() && inBackups == batch;
        EXPECT_TRUE(undone || finished) << "killed at call " << n << ": working\n"
                                        << tree(working).join(" ").toStdString() << "\nbackups\n"
                                        << tree(backups).join(" ").toStdString();
        EXPECT_EQ(tree(working).filter(QRegularExpression("^\\.|/\\.")), QStringList()) << "call " << n;
        EXPECT_EQ(tree(backups).filter(QRegularExpression("^\\.|/\\.")), QStringList()) << "call " << n;
        if (!killed)
            break;
        ++trials;
    }
    // At least one kill proves the move actually made this operation's call.
    EXPECT_GT(trials, 0) << "the move never reached that step";
    // Recovery itself shows no box.
    EXPECT_TRUE(env.prompts().calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Steps, FolderMoveCrash,
    ::testing::Values(CrashCase { "AtEachDelete", Op::Remove, false },
        CrashCase { "AtEachRename", Op::Rename, false }, CrashCase { "AtEachFileCopy", Op::Copy, false },
        CrashCase { "AtEachFileCommit", Op::Commit, false },
        CrashCase { "AtEachFolderMade", Op::MakeDir, false },
        CrashCase { "AtEachNoteWrite", Op::Write, false },
        CrashCase { "AtEachDeleteOverABackup", Op::Remove, true },
        CrashCase { "AtEachRenameOverABackup", Op::Rename, true },
        CrashCase { "AtEachFileCommitOverABackup", Op::Commit, true }),
    testenv::rowsNamedBy(&CrashCase::name));

// Notes left by a move that no longer runs, read at the next start.
TEST_F(FolderMoveAcross, RecoveryUndoesAHalfBuiltCopyAndFinishesAReadyOne)
{
    const QString working = mdlGlobal::BatchRootPath;
    const QString backups = other.path() + "/committedbatchs";
    // Still being copied: the source stays, the half copy goes.
    testenv::writeBytes(working + "/b1/D1/Doc.dat", "P1$");
    // The note holds the target path on its first line and the stage on its second. "copying"
    // means the staged copy ".b1.copying" is unfinished, so recovery deletes it and keeps the
    // source.
    testenv::writeBytes(working + "/b1/.moved-to", (backups + "/b1\ncopying").toUtf8());
    testenv::writeBytes(backups + "/.b1.copying/D1/Doc.dat", "P");
    // Checked and ready beside its target, not yet swapped in: the note holds
    // the move's own manifest (size and path of each entry).
    testenv::writeBytes(working + "/b2/D1/Doc.dat", "P1$");
    testenv::writeBytes(working + "/b2/D2/Doc.dat", "P2$");
    // Manifest lines are a size then a percent-encoded path, with -1 for a folder. "P1$" is 3
    // bytes, and "%2F" encodes "/". Recovery swaps the matching staged copy in as b2 and removes
    // the source.
    testenv::writeBytes(working + "/b2/.moved-to",
        (backups + "/b2\nready\n-1 D1\n3 D1%2FDoc.dat\n-1 D2\n3 D2%2FDoc.dat").toUtf8());
    testenv::writeBytes(backups + "/.b2.copying/D1/Doc.dat", "P1$");
    testenv::writeBytes(backups + "/.b2.copying/D2/Doc.dat", "P2$");
    // A note whose target lies outside the roots is left alone.
    testenv::writeBytes(working + "/b3/D1/Doc.dat", "P1$");
    // This note has only a target path, outside both roots. Recovery leaves the folder and its
    // note alone and logs it.
    testenv::writeBytes(working + "/b3/.moved-to", env.path("elsewhere").toUtf8());
    QDir().mkpath(env.path("elsewhere"));
    recoverInterrupted({ working, backups });
    EXPECT_EQ(tree(working).join(";"),
        QStringLiteral("b1/;b1/D1/;b1/D1/Doc.dat;b3/;b3/.moved-to;b3/D1/;b3/D1/Doc.dat"));
    EXPECT_EQ(tree(backups).join(";"), QStringLiteral("b2/;b2/D1/;b2/D1/Doc.dat;b2/D2/;b2/D2/Doc.dat"));
    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("未完成的移动已撤消：") + working + "/b1"));
    EXPECT_TRUE(log.contains(QStringLiteral("未完成的移动已完成：") + backups + "/b2"));
    EXPECT_TRUE(log.contains(QStringLiteral("移动记录的目标无效，未处理：") + working + "/b3"));
}

// A batch holding links to folders (one inside it, one outside) moves to
// another file system with its links as links: nothing is read, written or
// deleted through them.
TEST_F(FolderMoveAcross, LinksMoveAsLinks)
{
    testenv::writeBytes(env.path("src/D1/Doc.dat"), "A$");
    testenv::writeBytes(env.path("outside/keep.tif"), "keep");
    // "Out" is an absolute link to a folder outside the batch, and "Same" is a relative link to D1
    // inside it.
    ASSERT_EQ(::symlink(QFile::encodeName(env.path("outside")).constData(),
                  QFile::encodeName(env.path("src/Out")).constData()),
        0);
    ASSERT_EQ(::symlink("D1", QFile::encodeName(env.path("src/Same")).constData()), 0);
    EXPECT_TRUE(FolderMove(env.path("src"), other.path() + "/t"));
    EXPECT_TRUE(env.prompts().calls().empty());
    EXPECT_FALSE(QFileInfo::exists(env.path("src")));
    // Both links are recreated as links with the same target text, so the relative one now
    // resolves inside the new folder.
    EXPECT_EQ(QFileInfo(other.path() + "/t/Out").symLinkTarget(), env.path("outside"));
    EXPECT_EQ(QFile::symLinkTarget(other.path() + "/t/Same"), other.path() + "/t/D1");
    // The outside file is untouched, so nothing was deleted through the link when the source went.
    EXPECT_EQ(testenv::readBytes(env.path("outside/keep.tif")), QByteArray("keep"));
}

// --- Names that are not UTF-8 ------------------------------------------------

// An entry whose name is not valid UTF-8 is in no list, so a command that
// deletes or moves its folder would take it unseen: such commands refuse.
TEST_F(FolderAndFile, FolderCommandsRefuseEntriesNoListShowed)
{
    const QString batch = mdlGlobal::CommittedBatchRootPath + "/b1";
    testenv::writeBytes(batch + "/D1/Doc.dat", "P1$");
    // The name is built as raw bytes and created with open(), because the bytes are not valid
    // UTF-8 and cannot pass through a QString.
    const QByteArray raw = QFile::encodeName(batch + "/D1") + "/\xb5\xb5.tif";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);

    // FolderDelete refuses without a box and only logs the reason.
    EXPECT_FALSE(FolderDelete(batch));
    EXPECT_TRUE(QFileInfo::exists(batch + "/D1/Doc.dat"));
    EXPECT_TRUE(logText().contains(QStringLiteral("文件夹中有名称无法识别的项目")));
    EXPECT_TRUE(env.prompts().calls().empty());

    // Move and copy refuse with one box each, naming the unrecognisable entry, and neither creates
    // its target.
    EXPECT_FALSE(FolderMove(batch, mdlGlobal::BatchRootPath + "/b1"));
    EXPECT_FALSE(FolderCopy(batch, mdlGlobal::BatchRootPath + "/b2"));
    ASSERT_EQ(env.prompts().calls().size(), 2u);
    EXPECT_EQ(env.prompts().calls()[0].title, QStringLiteral("FolderMove"));
    EXPECT_EQ(env.prompts().calls()[1].title, QStringLiteral("FolderCopy"));
    EXPECT_TRUE(env.prompts().calls()[0].text.contains(QStringLiteral("名称无法识别")));
    EXPECT_TRUE(QFileInfo::exists(batch + "/D1/Doc.dat"));
    EXPECT_FALSE(QFileInfo::exists(mdlGlobal::BatchRootPath + "/b1"));
    EXPECT_FALSE(QFileInfo::exists(mdlGlobal::BatchRootPath + "/b2"));
    // Still there; the test removes it itself (its temporary folder could not).
    EXPECT_EQ(::unlink(raw.constData()), 0);
}

// --- Recovery at start-up ----------------------------------------------------

// A crash in the middle of a write leaves a hidden working file; one in the
// middle of a scan, page files that no list names yet. The first go, the
// second stay (one may be the only copy of a scanned page) and are logged. A
// hidden file that merely ends like a working file is the operator's: it
// stays wherever it is.
TEST_F(FolderAndFile, RecoverRemovesWorkingFilesOnlyAndLogsUnlistedPages)
{
    const QString doc = mdlGlobal::BatchRootPath + "/b1/D1";
    testenv::writeBytes(doc + "/Doc.dat", "P1$p2$");
    testenv::writeBytes(doc + "/P1.tif", "1");
    testenv::writeBytes(doc + "/P2.TIF", "2");
    testenv::writeBytes(doc + "/P3.tif", "3");
    testenv::writeBytes(doc + "/.my-scan.part", "mine");
    // partialName gives the hidden working-file name for a file, and those working files are the
    // only ones recovery deletes.
    const QString pagePartial = doc + "/" + platform::fs::partialName("P6.tif");
    testenv::writeBytes(pagePartial, "half");
    // "P1$p2$" lists P1 and p2, so P2.TIF counts as listed despite its case and extension, while
    // P3.tif is unlisted and only logged.
    const QString listPartial = doc + "/" + platform::fs::partialName("Doc.dat");
    testenv::writeBytes(listPartial, "half");
    testenv::writeBytes(doc + "/note.txt", "n");
    // A new document whose scan never saved its list.
    testenv::writeBytes(mdlGlobal::BatchRootPath + "/b1/D2/P5.tif", "5");
    // Working files in the application folder itself are removed as well, not just those under the
    // batch roots.
    const QString iniPartial = env.path(platform::fs::partialName("data.ini"));
    testenv::writeBytes(iniPartial, "half");
    testenv::writeBytes(env.path(".notes.pdf.part"), "mine");
    testenv::writeBytes(mdlGlobal::BatchRootPath + "/b1/.x.part", "mine");
    // The operator's own ".part" files stay, even though their names end like working files.
    recoverInterrupted({ mdlGlobal::BatchRootPath, mdlGlobal::CommittedBatchRootPath });
    EXPECT_EQ(tree(mdlGlobal::BatchRootPath).join(";"),
        QStringLiteral("b1/;b1/.x.part;b1/D1/;b1/D1/.my-scan.part;b1/D1/Doc.dat;b1/D1/P1.tif;b1/D1/P2.TIF;"
                       "b1/D1/P3.tif;b1/D1/note.txt;b1/D2/;b1/D2/P5.tif"));
    EXPECT_FALSE(QFileInfo::exists(iniPartial));
    EXPECT_TRUE(QFileInfo::exists(env.path(".notes.pdf.part")));
    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("页文件不在页列表中，已保留：") + doc + "/P3.tif"));
    EXPECT_TRUE(log.contains(
        QStringLiteral("页文件不在页列表中，已保留：") + mdlGlobal::BatchRootPath + "/b1/D2/P5.tif"));
    EXPECT_FALSE(log.contains("P1.tif"));
    EXPECT_FALSE(log.contains("P2.TIF"));
    EXPECT_TRUE(log.contains(QStringLiteral("已删除未写完的文件：") + pagePartial));
    EXPECT_TRUE(log.contains(QStringLiteral("已删除未写完的文件：") + listPartial));
    EXPECT_TRUE(env.prompts().calls().empty());
}

TEST_F(FolderAndFile, RecoverPutsInterruptedSwapsRight)
{
    const QString root = mdlGlobal::BatchRootPath;
    // The old copy was set aside, the new one never arrived.
    testenv::writeBytes(root + "/.b1.replaced/D1/Doc.dat", "old$");
    testenv::writeBytes(root + "/.b1.copying/D1/Doc.dat", "half");
    // The swap completed; only the old copy was left.
    testenv::writeBytes(root + "/b2/D1/Doc.dat", "new$");
    // b2 already holds the new copy, so only the set-aside old copy is removed.
    testenv::writeBytes(root + "/.b2.replaced/D1/Doc.dat", "old$");
    // A page-list save cut short after the old list was set aside.
    testenv::writeBytes(root + "/b2/D2/Doc.datbak", "P1$");
    // A finished save that had not removed its backup yet keeps its new list.
    testenv::writeBytes(root + "/b2/D3/Doc.dat", "N$");
    // When both lists exist, the new list wins and the backup is left in place, as the expected
    // tree shows.
    testenv::writeBytes(root + "/b2/D3/Doc.datbak", "O$");
    recoverInterrupted({ mdlGlobal::BatchRootPath, mdlGlobal::CommittedBatchRootPath });
    EXPECT_EQ(tree(root).join(";"),
        QStringLiteral("b1/;b1/D1/;b1/D1/Doc.dat;b2/;b2/D1/;b2/D1/Doc.dat;b2/D2/;b2/D2/Doc.dat;"
                       "b2/D3/;b2/D3/Doc.dat;b2/D3/Doc.datbak"));
    EXPECT_EQ(testenv::readBytes(root + "/b1/D1/Doc.dat"), QByteArray("old$"));
    EXPECT_EQ(testenv::readBytes(root + "/b2/D1/Doc.dat"), QByteArray("new$"));
    EXPECT_EQ(testenv::readBytes(root + "/b2/D2/Doc.dat"), QByteArray("P1$"));
    EXPECT_EQ(testenv::readBytes(root + "/b2/D3/Doc.dat"), QByteArray("N$"));
}

// --- Path texts --------------------------------------------------------------

TEST(PathTexts, SplitAndJoin)
{
    // A "/" is appended only when missing; an empty path becomes "/".
    EXPECT_EQ(AddBackslash("/a"), QStringLiteral("/a/"));
    EXPECT_EQ(AddBackslash("/a/"), QStringLiteral("/a/"));
    EXPECT_EQ(AddBackslash(""), QStringLiteral("/"));
    bool ok = false;
    // Only the last extension is stripped ("A.B.tif" gives "A.B"). A name without an extension
    // returns empty and sets ok to false.
    EXPECT_EQ(GetFileBaseName("/in/A.B.tif", &ok), QStringLiteral("A.B"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(GetFileBaseName("/in/noext", &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetFileExtension("/in/A.B.tif"), QStringLiteral("tif"));
    // Text after the last dot is returned; with no dot the whole input comes back.
    EXPECT_EQ(GetFileExtension("/in/none"), QStringLiteral("/in/none"));
    EXPECT_EQ(GetPathHead("/a/b.tif", "/"), QStringLiteral("/a/"));
    // The head runs up to and including the last match of the separator, found regardless of case.
    // "x1" matches the final "X1" in "/a/X1b/X1c", giving "/a/X1b/X1". With no match the result is
    // empty.
    EXPECT_EQ(GetPathHead("/a/X1b/X1c", "x1"), QStringLiteral("/a/X1b/X1"));
    EXPECT_EQ(GetPathHead("/a/b", "|"), QString());
}

TEST_F(FolderAndFile, GetPathTypeTrimsAndNeedsAnAbsolutePath)
{
    testenv::writeBytes(env.path("f.tif"), "x");
    // The variable is trimmed in place. "F.TIF" matches f.tif regardless of case, and the result 1
    // means a file.
    QString file = "  " + env.path("F.TIF") + " ";
    EXPECT_EQ(GetPathType(file), 1);
    EXPECT_EQ(file, env.path("F.TIF"));
    QString folder = env.appFolder();
    // 2 means a folder, and -1 covers a missing path, a relative path (even one that exists in the
    // current folder) and a blank one.
    EXPECT_EQ(GetPathType(folder), 2);
    QString missing = env.path("none");
    EXPECT_EQ(GetPathType(missing), -1);
    QDir::setCurrent(env.appFolder());
    QString bare = "f.tif";
    EXPECT_EQ(GetPathType(bare), -1);
    QString empty = "   ";
    EXPECT_EQ(GetPathType(empty), -1);
    EXPECT_EQ(empty, QString());
}

TEST_F(FolderAndFile, BrowseForFolderGoesThroughPrompts)
{
    // Answers are consumed in order, and an empty answer stands for a cancelled dialog.
    env.prompts().answerFolder(QStringLiteral("/chosen"));
    env.prompts().answerFolder(QString()); // cancelled
    EXPECT_EQ(BrowseForFolder(QStringLiteral("选择文件夹")), QStringLiteral("/chosen"));
    EXPECT_EQ(BrowseForFolder(QStringLiteral("选择文件夹")), QString());
    ASSERT_EQ(env.prompts().calls().size(), 2u);
    // The title passed to BrowseForFolder becomes the prompt's title.
    EXPECT_EQ(env.prompts().calls()[0].title, QStringLiteral("选择文件夹"));
}

} // namespace
