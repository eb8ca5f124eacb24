#include "platform/PathCase.h"
#include "support/TestEnv.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(PathCase, ExactFirstThenIgnoringCase)
{
    testenv::TestEnv env;
    QDir().mkpath(env.path("Batchs/B1/a1"));
    testenv::writeBytes(env.path("Batchs/B1/a1/Doc.DAT"), "x");
    EXPECT_EQ(platform::resolvePath(env.path("batchs/b1/A1/doc.dat")), env.path("Batchs/B1/a1/Doc.DAT"));
    // The first missing part and the rest keep the spelling given.
    EXPECT_EQ(platform::resolvePath(env.path("BATCHS/New/Sub/")), env.path("Batchs/New/Sub/"));
    EXPECT_EQ(platform::resolvePath(QString()), QString());
    EXPECT_EQ(platform::resolvePath("/"), QStringLiteral("/"));
}

TEST(PathCase, ExactNameWinsOverOtherSpellings)
{
    testenv::TestEnv env;
    QDir().mkpath(env.path("x/ab"));
    QDir().mkpath(env.path("x/AB"));
    EXPECT_EQ(platform::findEntry(env.path("x"), "AB"), QStringLiteral("AB"));
    EXPECT_EQ(platform::findEntry(env.path("x"), "ab"), QStringLiteral("ab"));
    EXPECT_EQ(platform::findEntry(env.path("x"), "Ab"), QStringLiteral("AB"));
    EXPECT_EQ(platform::findEntry(env.path("x"), "none"), QString());
    EXPECT_TRUE(platform::sameName(QStringLiteral("ÄBC"), QStringLiteral("äbc")));
}

TEST(PathCase, ListsLikeAWindowsListing)
{
    testenv::TestEnv env;
    for (const char* d : { "b10", "B2", "a", "_x", ".hidden", "Z" })
        QDir().mkpath(env.path(QStringLiteral("root/") + d));
    testenv::writeBytes(env.path("root/File.tif"), "x");
    testenv::writeBytes(env.path("root/.File.tif.part"), "x");
    EXPECT_EQ(platform::listFolder(env.path("ROOT"), platform::Entries::Folders),
        QStringList({ "a", "b10", "B2", "Z", "_x" }));
    EXPECT_EQ(platform::listFolder(env.path("root"), platform::Entries::Files), QStringList({ "File.tif" }));
    EXPECT_EQ(platform::listFolder(env.path("none"), platform::Entries::Files), QStringList());
}

} // namespace
