// A file built under a hidden working name beside its target: the target
// changes only at the commit, which renames the working file over it with
// the target's permission bits; a discard, or the object going away, leaves
// the target as it was and no working file.
#include "platform/WorkingFile.h"

#include "FolderEntries.h"
#include "platform/FileSystem.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = platform::fs;

namespace {

using platformtest::allEntries;
using platformtest::modeOf;

TEST(WorkingFile, TheTargetChangesOnlyAtTheCommitAndKeepsItsMode)
{
    testenv::TestEnv env;
    const QString target = env.path(QStringLiteral("P1.tif"));
    testenv::writeBytes(target, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    fs::WorkingFile file(target);
    QString why;
    ASSERT_TRUE(file.open(std::nullopt, &why)) << why.toStdString();
    EXPECT_TRUE(fs::isPartialName(QFileInfo(file.workingPath()).fileName()));
    ASSERT_TRUE(file.write("neW", 3, &why));
    // A writer goes back to fill in what it learnt later.
    ASSERT_TRUE(file.writeAt(2, "w page", 6, &why));
    EXPECT_EQ(file.size(), 8);
    char back[8] = {};
    EXPECT_EQ(file.readAt(0, back, 8), 8);
    EXPECT_EQ(QByteArray(back, 8), QByteArray("new page"));
    EXPECT_EQ(testenv::readBytes(target), QByteArray("old"));

    ASSERT_TRUE(file.commit(&why)) << why.toStdString();
    EXPECT_EQ(testenv::readBytes(target), QByteArray("new page"));
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_EQ(allEntries(env.appFolder()), QStringList({ "P1.tif" }));
}

TEST(WorkingFile, ADiscardOrTheEndOfTheObjectLeavesTheTargetAndNoWorkingFile)
{
    testenv::TestEnv env;
    const QString target = env.path(QStringLiteral("P1.tif"));
    testenv::writeBytes(target, "old");
    QString why;
    {
        fs::WorkingFile file(target);
        ASSERT_TRUE(file.open(std::nullopt, &why)) << why.toStdString();
        ASSERT_TRUE(file.write("new", 3, &why));
        file.discard();
        EXPECT_FALSE(file.isOpen());
    }
    {
        fs::WorkingFile file(target);
        ASSERT_TRUE(file.open(std::nullopt, &why)) << why.toStdString();
        ASSERT_TRUE(file.write("new", 3, &why));
    }
    EXPECT_EQ(testenv::readBytes(target), QByteArray("old"));
    EXPECT_EQ(allEntries(env.appFolder()), QStringList({ "P1.tif" }));
}

// Root ignores access rights, so the write bit itself decides.
TEST(WorkingFile, ATargetWithoutItsOwnersWriteBitIsRefused)
{
    testenv::TestEnv env;
    const QString target = env.path(QStringLiteral("P1.tif"));
    testenv::writeBytes(target, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0444), 0);
    fs::WorkingFile file(target);
    QString why;
    const bool refused = !file.open(std::nullopt, &why) || !file.write("new", 3, &why) || !file.commit(&why);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(testenv::readBytes(target), QByteArray("old"));
    EXPECT_EQ(allEntries(env.appFolder()), QStringList({ "P1.tif" }));
}

// A link planted at the working name is removed, never written through.
TEST(WorkingFile, ALinkAtTheWorkingNameIsNotFollowed)
{
    testenv::TestEnv env;
    const QString target = env.path(QStringLiteral("batch/P1.tif"));
    testenv::writeBytes(target, "old");
    testenv::writeBytes(env.path(QStringLiteral("outside/victim")), "victim");
    fs::WorkingFile file(target);
    const QByteArray victim = QFile::encodeName(env.path(QStringLiteral("outside/victim")));
    ASSERT_EQ(::symlink(victim.constData(), QFile::encodeName(file.workingPath()).constData()), 0);
    QString why;
    ASSERT_TRUE(file.open(std::nullopt, &why)) << why.toStdString();
    ASSERT_TRUE(file.write("new", 3, &why));
    ASSERT_TRUE(file.commit(&why)) << why.toStdString();
    EXPECT_EQ(testenv::readBytes(target), QByteArray("new"));
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(testenv::readBytes(env.path(QStringLiteral("outside/victim"))), QByteArray("victim"));
}

} // namespace
