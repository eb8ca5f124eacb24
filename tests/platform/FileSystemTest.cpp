#include "platform/FileSystem.h"
#include "FolderEntries.h"
#include "support/CaseName.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace platform;

TEST(FileSystem, AtomicWriteKeepsOldFileOnInjectedFault)
{
    testenv::TestEnv env;
    const QString p = env.path("a.dat");
    ASSERT_TRUE(fs::writeFileAtomic(p, "old"));
    fs::injectFault(fs::Op::Write);
    QString err;
    EXPECT_FALSE(fs::writeFileAtomic(p, "new", &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(testenv::readBytes(p), QByteArray("old"));
    EXPECT_TRUE(fs::writeFileAtomic(p, "new"));
    EXPECT_EQ(testenv::readBytes(p), QByteArray("new"));
}

TEST(FileSystem, FaultHitsTheChosenCallOnly)
{
    testenv::TestEnv env;
    fs::injectFault(fs::Op::MakeDir, 2);
    EXPECT_TRUE(fs::makeDir(env.path("x")));
    EXPECT_FALSE(fs::makeDir(env.path("y")));
    EXPECT_TRUE(fs::makeDir(env.path("z")));
}

TEST(FileSystem, RemoveFileRefusesFolders)
{
    testenv::TestEnv env;
    ASSERT_TRUE(fs::makeDir(env.path("d")));
    EXPECT_FALSE(fs::removeFile(env.path("d")));
    EXPECT_FALSE(fs::removeFile(env.path("missing")));
}

namespace {

using platformtest::allEntries;
using platformtest::modeOf;

void setMode(const QString& p, mode_t m)
{
    ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), m), 0);
}

enum class Writer { Atomic, Copy };

struct FaultCase {
    const char* what;
    Writer writer;
    fs::Op op;
};

class WriteFaults : public ::testing::TestWithParam<FaultCase> { };

// Each step of a replacing write can fail; whichever does, the old file
// stands as it was, the cause comes back and no temporary file is left.
TEST_P(WriteFaults, LeaveTheOldFileAndNoTemporaryFile)
{
    testenv::TestEnv env;
    const QString target = env.path("d/Doc.dat");
    testenv::writeBytes(target, "old");
    testenv::writeBytes(env.path("src/new.dat"), "new");
    fs::injectFault(GetParam().op, 1, QStringLiteral("磁盘已满"));
    QString error;
    const bool ok = GetParam().writer == Writer::Atomic
        ? fs::writeFileAtomic(target, "new", &error)
        : fs::copyFile(env.path("src/new.dat"), target, &error);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, QStringLiteral("磁盘已满"));
    EXPECT_EQ(testenv::readBytes(target), QByteArray("old"));
    EXPECT_EQ(allEntries(env.path("d")), QStringList({ "Doc.dat" }));
    // The next write goes through.
    EXPECT_TRUE(fs::writeFileAtomic(target, "next"));
    EXPECT_EQ(testenv::readBytes(target), QByteArray("next"));
}

INSTANTIATE_TEST_SUITE_P(Steps, WriteFaults,
    ::testing::Values(FaultCase { "atomic_write", Writer::Atomic, fs::Op::Write },
        FaultCase { "atomic_flush", Writer::Atomic, fs::Op::Flush },
        FaultCase { "atomic_close", Writer::Atomic, fs::Op::Close },
        FaultCase { "atomic_commit", Writer::Atomic, fs::Op::Commit },
        FaultCase { "copy_start", Writer::Copy, fs::Op::Copy },
        FaultCase { "copy_flush", Writer::Copy, fs::Op::Flush },
        FaultCase { "copy_close", Writer::Copy, fs::Op::Close },
        FaultCase { "copy_commit", Writer::Copy, fs::Op::Commit }),
    testenv::rowsNamedBy(&FaultCase::what));

TEST(FileSystem, FailedAppendLeavesTheFileAsItWas)
{
    testenv::TestEnv env;
    const QString p = env.path("s.csv");
    for (const fs::Op op : { fs::Op::Write, fs::Op::Flush, fs::Op::Close }) {
        testenv::writeBytes(p, "head\r\n");
        fs::injectFault(op, 1, QStringLiteral("磁盘已满"));
        QString error;
        EXPECT_FALSE(fs::appendFile(p, "row\r\n", &error));
        EXPECT_EQ(error, QStringLiteral("磁盘已满"));
        EXPECT_EQ(testenv::readBytes(p), QByteArray("head\r\n"));
        // A file the append created goes again: no empty file is left.
        QFile::remove(p);
        fs::injectFault(op);
        EXPECT_FALSE(fs::appendFile(p, "row\r\n"));
        EXPECT_FALSE(QFileInfo::exists(p));
    }
    // The log's own append is outside the seam.
    fs::failAlways(fs::Op::Write);
    EXPECT_TRUE(fs::appendLogFile(p, "logged"));
    EXPECT_EQ(testenv::readBytes(p), QByteArray("logged"));
}

// Root ignores access rights, so the write bits themselves decide: a page
// saved over keeps its mode, and one without its owner's write bit is
// refused.
TEST(FileSystem, ReplacingWritesKeepTheModeAndRefuseReadOnlyTargets)
{
    testenv::TestEnv env;
    const QString page = env.path("P1.tif");
    testenv::writeBytes(page, "old");
    setMode(page, 0640);
    ASSERT_TRUE(fs::writeFileAtomic(page, "new"));
    EXPECT_EQ(modeOf(page), 0640u);

    setMode(page, 0444);
    QString error;
    EXPECT_FALSE(fs::writeFileAtomic(page, "other", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(testenv::readBytes(page), QByteArray("new"));
    EXPECT_EQ(modeOf(page), 0444u);
    testenv::writeBytes(env.path("src.tif"), "src");
    EXPECT_FALSE(fs::copyFile(env.path("src.tif"), page));
    EXPECT_EQ(testenv::readBytes(page), QByteArray("new"));
    EXPECT_EQ(allEntries(env.appFolder()), QStringList({ "P1.tif", "src.tif" }));

    // A new copy takes its source's mode, so a protected page stays
    // protected when its batch is copied.
    EXPECT_TRUE(fs::copyFile(page, env.path("copy.tif")));
    EXPECT_EQ(modeOf(env.path("copy.tif")), 0444u);
    EXPECT_EQ(testenv::readBytes(env.path("copy.tif")), QByteArray("new"));
}

// Nothing is read or written through a link, and nothing that is not a
// regular file is read (a FIFO would never end).
TEST(FileSystem, LinksAreCopiedAndReplacedAsLinks)
{
    testenv::TestEnv env;
    testenv::writeBytes(env.path("outside/victim.tif"), "victim");
    const QByteArray victim = QFile::encodeName(env.path("outside/victim.tif"));
    QDir().mkpath(env.path("batch"));
    const QString link = env.path("batch/P1.tif");
    ASSERT_EQ(::symlink(victim.constData(), QFile::encodeName(link).constData()), 0);

    EXPECT_FALSE(fs::copyFile(link, env.path("batch/copy.tif")));
    EXPECT_FALSE(QFileInfo::exists(env.path("batch/copy.tif")));
    ASSERT_TRUE(fs::copyLink(link, env.path("batch/P2.tif")));
    EXPECT_EQ(QFileInfo(env.path("batch/P2.tif")).symLinkTarget(), env.path("outside/victim.tif"));

    // A write over the link replaces the link; the file it pointed at stays.
    ASSERT_TRUE(fs::writeFileAtomic(link, "page"));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(testenv::readBytes(link), QByteArray("page"));
    EXPECT_EQ(testenv::readBytes(env.path("outside/victim.tif")), QByteArray("victim"));
    EXPECT_FALSE(fs::appendFile(env.path("batch/P2.tif"), "x"));
    ASSERT_TRUE(fs::removeFile(env.path("batch/P2.tif")));
    EXPECT_EQ(testenv::readBytes(env.path("outside/victim.tif")), QByteArray("victim"));

    const QString fifo = env.path("batch/fifo.tif");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    EXPECT_FALSE(fs::copyFile(fifo, env.path("batch/from-fifo.tif")));
}

TEST(FileSystem, AFullDiskIsNamedAsSuch)
{
    EXPECT_TRUE(fs::describeError(ENOSPC).startsWith(QStringLiteral("磁盘已满")));
    EXPECT_TRUE(fs::describeError(EFBIG).startsWith(QStringLiteral("文件太大")));
    EXPECT_FALSE(fs::describeError(EACCES).isEmpty());
}

} // namespace

// The temporary file of a replacing write has a short name of one length, so
// a target whose name the file system only just takes can still be written;
// start-up tells that name and the longer one of earlier versions apart from
// the operator's files.
TEST(FileSystem, LongestNamesAreWrittenThroughShortTemporaryFiles)
{
    testenv::TestEnv env;
    const QString longest = QString(83, QChar(0x6587)) + QStringLiteral("1.tif"); // 254 bytes
    ASSERT_EQ(QFile::encodeName(longest).size(), 254);
    EXPECT_EQ(fs::partialName(longest).size(), fs::partialName(QStringLiteral("a")).size());
    EXPECT_NE(fs::partialName(longest), fs::partialName(QStringLiteral("a")));
    QString why;
    ASSERT_TRUE(fs::writeFileAtomic(env.path(longest), "page", &why)) << why.toStdString();
    EXPECT_EQ(testenv::readBytes(env.path(longest)), QByteArray("page"));
    EXPECT_EQ(allEntries(env.appFolder()), QStringList({ longest }));

    EXPECT_TRUE(fs::isPartialName(fs::partialName(longest)));
    // An operator's hidden file that merely ends like one is none.
    EXPECT_FALSE(fs::isPartialName(QStringLiteral(".P4.tif.part")));
    EXPECT_FALSE(fs::isPartialName(QStringLiteral(".my-scan.part")));
    EXPECT_FALSE(fs::isPartialName(QStringLiteral(".0123456789ABCDEF.part")));
    EXPECT_FALSE(fs::isPartialName(QStringLiteral("P4.tif")));
    EXPECT_FALSE(fs::isPartialName(QStringLiteral("notes.part")));
}
