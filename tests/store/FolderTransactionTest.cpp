#include "store/FolderTransaction.h"
#include "platform/FileSystem.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "support/CaseName.h"
#include "support/LogText.h"
#include "support/OwnMounts.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <functional>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace mdlFolderAndFile;

namespace {

// Every entry under a folder, hidden ones too, relative: a folder as "D1/"
// with "/", a file with its bytes, a link as "->" and its text; the folder
// itself as "" when it exists. Empty when it does not.
using Files = std::map<QString, QByteArray>;

Files filesIn(const QString& folder)
{
    Files out;
    if (!QFileInfo(folder).isDir())
        return out;
    out[QString()] = "/";
    std::function<void(const QString&)> walk = [&](const QString& rel) {
        const QDir d(folder + "/" + rel);
        for (const QFileInfo& fi :
            d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            const QString r = rel + fi.fileName();
            if (fi.isSymLink())
                out[r] = "->" + QFile::encodeName(fi.symLinkTarget());
            else if (fi.isDir()) {
                out[r + "/"] = "/";
                walk(r + "/");
            } else
                out[r] = testenv::readBytes(fi.filePath());
        }
    };
    walk(QString());
    return out;
}

void writeFiles(const QString& folder, const Files& files)
{
    for (const auto& [rel, bytes] : files) {
        if (rel.isEmpty() || rel.endsWith('/'))
            QDir().mkpath(folder + "/" + rel);
        else
            testenv::writeBytes(folder + "/" + rel, bytes);
    }
}

QString show(const Files& f)
{
    QStringList out;
    for (const auto& [rel, bytes] : f)
        out << (rel.isEmpty() ? QStringLiteral(".") : rel);
    return f.empty() ? QStringLiteral("(none)") : out.join(' ');
}

// Hidden entries anywhere under root.
QStringList hiddenUnder(const QString& root)
{
    QStringList out;
    for (const auto& [rel, bytes] : filesIn(root)) {
        if (rel.startsWith('.') || rel.contains("/."))
            out << rel;
    }
    return out;
}

void clearFolder(const QString& folder)
{
    const QDir d(folder);
    for (const QFileInfo& fi :
        d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (fi.isDir() && !fi.isSymLink())
            QDir(fi.filePath()).removeRecursively();
        else
            QFile::remove(fi.filePath());
    }
}

const Files kBatch = { { "", "/" }, { "D1/", "/" }, { "D1/Doc.dat", "P1$P2$" }, { "D1/P1.tif", "one" },
    { "D1/P2.tif", "two" }, { "D2/", "/" }, { "D2/Doc.dat", "P3$" }, { "D2/P3.tif", "three" } };
const Files kOld = { { "", "/" }, { "D9/", "/" }, { "D9/Doc.dat", "old$" }, { "D9/P9.tif", "nine" } };

// A move's note as the move writes it once its copy is checked.
QByteArray readyNote(const QString& landing, const Files& files)
{
    QByteArray text = landing.toUtf8() + "\nready";
    for (const auto& [rel, bytes] : files) {
        if (rel.isEmpty())
            continue;
        const bool folder = rel.endsWith('/');
        text += "\n" + QByteArray::number(folder ? -1 : bytes.size()) + " "
            + (folder ? rel.chopped(1) : rel).toUtf8().toPercentEncoding();
    }
    return text;
}

Files with(Files f, const QString& rel, const QByteArray& bytes)
{
    f[rel] = bytes;
    return f;
}

Files without(Files f, const QStringList& rels)
{
    for (const QString& r : rels)
        f.erase(r);
    return f;
}

// Where the backup root lies, seen from the working root.
enum class Place { OneDisk, PlainMount, BindMount, LinkedRoot };

struct Roots {
    QString working;
    QString backups; // as the program is given it
    QString backupsOnDisk; // the folder it is, links followed
};

// Makes the backup root in the child's own mounts; "" or why not.
QString makeRoots(const testenv::TestEnv& env, Place place, Roots* roots)
{
    QString why;
    // Off the one disk, the working root lies on a tmpfs of its own too, so
    // that no step waits for a real disk.
    if (place != Place::OneDisk) {
        QDir().mkpath(env.path("disk1"));
        why = testenv::mountTmpfs(env.path("disk1"));
        mdlGlobal::BatchRootPath = env.path("disk1/batchs");
    }
    roots->working = mdlGlobal::BatchRootPath;
    QDir().mkpath(roots->working);
    switch (place) {
    case Place::OneDisk:
        roots->backups = env.path("committedbatchs");
        break;
    case Place::PlainMount:
        QDir().mkpath(env.path("other"));
        why += testenv::mountTmpfs(env.path("other"));
        roots->backups = env.path("other/committedbatchs");
        break;
    case Place::BindMount:
        QDir().mkpath(env.path("disk1/bound-here"));
        QDir().mkpath(env.path("bound"));
        why += testenv::bindMount(env.path("disk1/bound-here"), env.path("bound"));
        roots->backups = env.path("bound/committedbatchs");
        break;
    case Place::LinkedRoot:
        QDir().mkpath(env.path("other"));
        why += testenv::mountTmpfs(env.path("other"));
        QDir().mkpath(env.path("other/committedbatchs"));
        if (why.isEmpty() && !QFile::link(env.path("other/committedbatchs"), env.path("committedlink")))
            why = QStringLiteral("no link can be made");
        roots->backups = env.path("committedlink");
        break;
    }
    QDir().mkpath(roots->backups);
    roots->backupsOnDisk = QFileInfo(roots->backups).canonicalFilePath();
    mdlGlobal::CommittedBatchRootPath = roots->backups;
    return why;
}

const char* placeName(Place p)
{
    switch (p) {
    case Place::OneDisk:
        return "one disk";
    case Place::PlainMount:
        return "a plain mount";
    case Place::BindMount:
        return "a bind mount";
    case Place::LinkedRoot:
        return "a root that is a link";
    }
    return "?";
}

class FolderTransactionTest : public ::testing::Test {
protected:
    void SetUp() override { mdlGlobal::InitGlobalVariable(env.appFolder()); }
    void report(const testenv::OwnMountsRun& run)
    {
        if (run.skipped)
            GTEST_SKIP() << run.skipReason.toStdString();
        EXPECT_TRUE(run.failures.isEmpty()) << run.failures.join('\n').toStdString();
    }
    testenv::TestEnv env;
};

// --- One row per state a crash can leave -------------------------------------

// What the start-up leaves of the batch b1 (in the working root, moving to
// the backups), and what the operator's repeat of the move then leaves.
enum class After {
    Undone, // b1 whole in the working root, the backups as they were
    Finished, // b1 whole in the backups only
    EmptyKept, // an empty b1 stays (it may be a new batch) and never replaces the backup
};

struct StateCase {
    const char* name;
    Place place;
    // Writes the state into the roots (working root, backup root on disk,
    // backup root as the program is given it).
    std::function<void(const Roots&)> state;
    After after;
    Files targetBefore; // what the backups held before the move
    const char* logged; // a line start-up logs
    bool noteStays = false; // a note start-up must not touch
};

class InterruptedState : public FolderTransactionTest, public ::testing::WithParamInterface<StateCase> { };

TEST_P(InterruptedState, StartUpLeavesTheBatchWholeInOneListAndTheRepeatMovesIt)
{
    const StateCase& c = GetParam();
    report(testenv::runWithOwnMounts(
        [&] {
            Roots roots;
            return makeRoots(env, c.place, &roots);
        },
        [&] {
            QStringList failed;
            Roots r;
            r.working = mdlGlobal::BatchRootPath;
            r.backups = mdlGlobal::CommittedBatchRootPath;
            r.backupsOnDisk = QFileInfo(r.backups).canonicalFilePath();
            c.state(r);
            const QString source = r.working + "/b1";
            const QString target = r.backups + "/b1";
            recoverInterrupted({ r.working, r.backups });
            const Files src = filesIn(source);
            const Files tgt = filesIn(target);
            Files whole = kBatch;
            if (c.noteStays)
                whole = with(whole, ".moved-to", testenv::readBytes(source + "/.moved-to"));
            const bool ok = c.after == After::Undone ? src == whole && tgt == c.targetBefore
                : c.after == After::Finished         ? src.empty() && tgt == kBatch
                                                     : src == Files { { "", "/" } } && tgt == c.targetBefore;
            if (!ok)
                failed << "after start-up: working " + show(src) + " | backups " + show(tgt);
            const QStringList hidden = hiddenUnder(r.working) + hiddenUnder(r.backups);
            if (hidden != (c.noteStays ? QStringList { "b1/.moved-to" } : QStringList()))
                failed << "hidden after start-up: " + hidden.join(' ');
            if (!testenv::logText(env).contains(QString::fromUtf8(c.logged)))
                failed << "not logged: " + QString::fromUtf8(c.logged) + "\n" + testenv::logText(env);
            if (!src.empty()) {
                const bool moved = FolderMove(source, target);
                const Files endSrc = filesIn(source);
                const Files endTgt = filesIn(target);
                if (c.after == After::EmptyKept) {
                    if (moved || endTgt != c.targetBefore)
                        failed << "an empty batch replaced the backup: " + show(endTgt);
                    if (env.prompts().calls().size() != 1
                        || !env.prompts().calls().front().text.startsWith(
                            QStringLiteral("源文件夹中没有文件")))
                        failed << "the refusal was not told";
                } else if (!moved || !endSrc.empty() || endTgt != kBatch) {
                    failed << "after the repeat: working " + show(endSrc) + " | backups " + show(endTgt);
                }
            }
            if (c.after != After::EmptyKept && !env.prompts().calls().empty())
                failed << QString::fromStdString(testenv::describeCalls(env.prompts()));
            return failed;
        }));
}

const auto kStates = ::testing::Values(StateCase { "NewHalfOnly", Place::PlainMount,
                                           [](const Roots& r) {
                                               writeFiles(r.working + "/b1", kBatch);
                                               writeFiles(r.backupsOnDisk + "/.b1.copying",
                                                   without(kBatch, { "D2/", "D2/Doc.dat", "D2/P3.tif" }));
                                               writeFiles(r.backupsOnDisk + "/b1", kOld);
                                           },
                                           After::Undone, kOld, "" },
    StateCase { "OldHalfOnly", Place::OneDisk,
        [](const Roots& r) {
            writeFiles(r.working + "/b1", kBatch);
            writeFiles(r.backupsOnDisk + "/.b1.replaced", kOld);
        },
        After::Undone, kOld, "" },
    StateCase { "NoteWithCopying", Place::PlainMount,
        [](const Roots& r) {
            writeFiles(r.working + "/b1", kBatch);
            testenv::writeBytes(r.working + "/b1/.moved-to", (r.backupsOnDisk + "/b1\ncopying").toUtf8());
            writeFiles(r.backupsOnDisk + "/.b1.copying", without(kBatch, { "D2/P3.tif" }));
            writeFiles(r.backupsOnDisk + "/b1", kOld);
        },
        After::Undone, kOld, "未完成的移动已撤消" },
    StateCase { "NoteReadyWithTheCopyBesideTheOldBackup", Place::PlainMount,
        [](const Roots& r) {
            writeFiles(r.working + "/b1", kBatch);
            testenv::writeBytes(r.working + "/b1/.moved-to", readyNote(r.backupsOnDisk + "/b1", kBatch));
            writeFiles(r.backupsOnDisk + "/.b1.copying", kBatch);
            writeFiles(r.backupsOnDisk + "/.b1.replaced", kOld);
        },
        After::Finished, kOld, "未完成的移动已完成" },
    StateCase { "NoteReadyWithTheCopyInPlace", Place::PlainMount,
        [](const Roots& r) {
            writeFiles(r.working + "/b1", kBatch);
            testenv::writeBytes(r.working + "/b1/.moved-to", readyNote(r.backupsOnDisk + "/b1", kBatch));
            writeFiles(r.backupsOnDisk + "/b1", kBatch);
        },
        After::Finished, {}, "未完成的移动已完成" },
    // A batch copied by hand from a machine where a move was cut short.
    StateCase { "NoteWithoutCopyingNamingAnOlderBackup", Place::PlainMount,
        [](const Roots& r) {
            writeFiles(r.working + "/b1", kBatch);
            testenv::writeBytes(r.working + "/b1/.moved-to", (r.backupsOnDisk + "/b1").toUtf8());
            writeFiles(r.backupsOnDisk + "/b1", kOld);
        },
        After::Undone, kOld, "移动的目标与记录不符，源文件夹已保留" },
    StateCase { "NoteReadyWhoseCopyDiffersFromItsManifest", Place::PlainMount,
        [](const Roots& r) {
            writeFiles(r.working + "/b1", kBatch);
            testenv::writeBytes(r.working + "/b1/.moved-to", readyNote(r.backupsOnDisk + "/b1", kBatch));
            writeFiles(r.backupsOnDisk + "/b1", with(kBatch, "D2/P3.tif", "thr"));
        },
        After::Undone, with(kBatch, "D2/P3.tif", "thr"), "移动的目标与记录不符，源文件夹已保留" },
    StateCase { "NoteNamingAForeignFolder", Place::PlainMount,
        [](const Roots& r) {
            writeFiles(r.working + "/b1", kBatch);
            const QString elsewhere = QFileInfo(r.working).path() + "/elsewhere";
            writeFiles(elsewhere, kBatch);
            testenv::writeBytes(r.working + "/b1/.moved-to", readyNote(elsewhere, kBatch));
        },
        After::Undone, {}, "移动记录的目标无效，未处理", true },
    // The note names its landing through the link that the backup root is.
    StateCase { "LandingThroughALink", Place::LinkedRoot,
        [](const Roots& r) {
            writeFiles(r.working + "/b1", kBatch);
            testenv::writeBytes(r.working + "/b1/.moved-to", readyNote(r.backups + "/b1", kBatch));
            writeFiles(r.backupsOnDisk + "/.b1.copying", kBatch);
            writeFiles(r.backupsOnDisk + "/.b1.replaced", kOld);
        },
        After::Finished, kOld, "未完成的移动已完成" },
    // What an earlier version left when it was cut at its last removal.
    StateCase { "EmptySource", Place::PlainMount,
        [](const Roots& r) {
            QDir().mkpath(r.working + "/b1");
            writeFiles(r.backupsOnDisk + "/b1", kBatch);
        },
        After::EmptyKept, kBatch, "" },
    StateCase { "SourceSetAsideInPart", Place::PlainMount,
        [](const Roots& r) {
            writeFiles(r.working + "/.b1.moved", without(kBatch, { "D1/P1.tif", "D1/P2.tif" }));
            testenv::writeBytes(
                r.working + "/.b1.moved/.moved-to", readyNote(r.backupsOnDisk + "/b1", kBatch));
            writeFiles(r.backupsOnDisk + "/b1", kBatch);
        },
        After::Finished, {}, "已删除已移走的源文件夹" },
    StateCase { "SourceSetAsideWholeWithoutItsCopy", Place::PlainMount,
        [](const Roots& r) {
            writeFiles(r.working + "/.b1.moved", kBatch);
            testenv::writeBytes(
                r.working + "/.b1.moved/.moved-to", readyNote(r.backupsOnDisk + "/b1", kBatch));
        },
        After::Undone, {}, "源文件夹已恢复" });

INSTANTIATE_TEST_SUITE_P(Rows, InterruptedState, kStates, testenv::rowsNamedBy(&StateCase::name));

// --- A cut at every step ------------------------------------------------------

struct CutCase {
    const char* name;
    Place place;
    bool back; // from the backups to the working root ("移到处理列表"), else the commit
    bool older; // the target root already holds an older copy of the batch
};

class CutAtEveryStep : public FolderTransactionTest, public ::testing::WithParamInterface<CutCase> { };

// The move killed before each state-changing file call in turn (every
// unlink, rmdir, rename, mkdir and write, those inside one removeTree
// included), then a start-up, then the operator's repeat where the batch is
// still listed: the batch is whole in exactly one list after the start-up,
// never empty or partial, an older copy stays whole until the batch replaces
// it, nothing hidden is left, and the repeat moves it.
TEST_P(CutAtEveryStep, LeavesTheBatchWholeInOneListAndTheRepeatFinishes)
{
    const CutCase& c = GetParam();
    report(testenv::runWithOwnMounts(
        [&] {
            Roots roots;
            return makeRoots(env, c.place, &roots);
        },
        [&] {
            QStringList failed;
            const QString working = mdlGlobal::BatchRootPath;
            const QString backups = mdlGlobal::CommittedBatchRootPath;
            const QString onDisk = QFileInfo(backups).canonicalFilePath();
            const QString source = (c.back ? backups : working) + "/b1";
            const QString target = (c.back ? working : backups) + "/b1";
            const Files older = c.older ? kOld : Files {};
            int cuts = 0;
            for (int n = 1;; ++n) {
                if (n > 500)
                    return failed << "the move never ends";
                clearFolder(working);
                clearFolder(onDisk);
                writeFiles(source, kBatch);
                writeFiles(target, older);
                const pid_t pid = ::fork();
                if (pid == 0) {
                    platform::fs::clearFaults();
                    platform::fs::killAtStep(n);
                    ::_exit(FolderMove(source, target) ? 0 : 1);
                }
                int status = 0;
                ::waitpid(pid, &status, 0);
                const bool cut = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
                const QString at = QStringLiteral("cut at step %1 (%2): ").arg(n).arg(placeName(c.place));
                if (!cut && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
                    return failed << at + "the uncut move failed";
                recoverInterrupted({ working, backups });
                const Files src = filesIn(source);
                const Files tgt = filesIn(target);
                const bool undone = src == kBatch && tgt == older;
                const bool finished = src.empty() && tgt == kBatch;
                if (!undone && !finished)
                    failed << at + "source " + show(src) + " | target " + show(tgt);
                const QStringList hidden = hiddenUnder(working) + hiddenUnder(onDisk);
                if (!hidden.isEmpty())
                    failed << at + "hidden " + hidden.join(' ');
                if (!src.empty()
                    && !(FolderMove(source, target) && filesIn(source).empty() && filesIn(target) == kBatch))
                    failed << at + "the repeat left source " + show(filesIn(source)) + " | target "
                            + show(filesIn(target));
                if (!env.prompts().calls().empty())
                    return failed << at + QString::fromStdString(testenv::describeCalls(env.prompts()));
                if (!cut)
                    break;
                ++cuts;
            }
            // One rename is the whole of a move on one mount without an
            // older copy.
            if (cuts < (c.place == Place::OneDisk && !c.older ? 1 : 5))
                failed << QStringLiteral("only %1 steps were cut").arg(cuts);
            return failed;
        }));
}

INSTANTIATE_TEST_SUITE_P(Moves, CutAtEveryStep,
    ::testing::Values(CutCase { "CommitOnOneDisk", Place::OneDisk, false, false },
        CutCase { "CommitOnOneDiskOverAnOlderBackup", Place::OneDisk, false, true },
        CutCase { "BackOnOneDisk", Place::OneDisk, true, false },
        CutCase { "BackOnOneDiskOverAnOlderBatch", Place::OneDisk, true, true },
        CutCase { "CommitToAPlainMount", Place::PlainMount, false, false },
        CutCase { "CommitToAPlainMountOverAnOlderBackup", Place::PlainMount, false, true },
        CutCase { "BackFromAPlainMount", Place::PlainMount, true, false },
        CutCase { "BackFromAPlainMountOverAnOlderBatch", Place::PlainMount, true, true },
        CutCase { "CommitToABindMount", Place::BindMount, false, false },
        CutCase { "CommitToABindMountOverAnOlderBackup", Place::BindMount, false, true },
        CutCase { "BackFromABindMount", Place::BindMount, true, false },
        CutCase { "BackFromABindMountOverAnOlderBatch", Place::BindMount, true, true },
        CutCase { "CommitThroughALinkedRoot", Place::LinkedRoot, false, false },
        CutCase { "CommitThroughALinkedRootOverAnOlderBackup", Place::LinkedRoot, false, true },
        CutCase { "BackThroughALinkedRoot", Place::LinkedRoot, true, false },
        CutCase { "BackThroughALinkedRootOverAnOlderBatch", Place::LinkedRoot, true, true }),
    testenv::rowsNamedBy(&CutCase::name));

} // namespace
