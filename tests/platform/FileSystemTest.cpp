#include "platform/FileSystem.h"
#include "support/TestEnv.h"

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
