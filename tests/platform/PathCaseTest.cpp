/*
 * Checks how a path spelt in any case is matched to what stands on disk. resolvePath gives each
 * existing part its spelling on disk, findEntry picks one entry of a folder, and listFolder lists
 * a folder in a fixed order. Names that are not UTF-8 are kept out of listings and reported
 * instead. Each test builds its tree inside a TestEnv folder and compares against paths made by
 * env.path.
 */
#include "platform/PathCase.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(PathCase, ExactFirstThenIgnoringCase)
{
    testenv::TestEnv env;
    QDir().mkpath(env.path("Batchs/B1/a1"));
    testenv::writeBytes(env.path("Batchs/B1/a1/Doc.DAT"), "x");
    // No part is spelt as on disk, so every part is found ignoring case.
    EXPECT_EQ(platform::resolvePath(env.path("batchs/b1/A1/doc.dat")), env.path("Batchs/B1/a1/Doc.DAT"));
    // The first missing part and the rest keep the spelling given.
    EXPECT_EQ(platform::resolvePath(env.path("BATCHS/New/Sub/")), env.path("Batchs/New/Sub/"));
    // An empty path stays empty and the root stays as it is.
    EXPECT_EQ(platform::resolvePath(QString()), QString());
    EXPECT_EQ(platform::resolvePath("/"), QStringLiteral("/"));
}

// A path that stands as spelt comes back as spelt, only its separators made
// plain, as the part-by-part lookup gives it; one that does not is looked up
// part by part.
TEST(PathCase, PathThatStandsAsSpeltKeepsItsParts)
{
    testenv::TestEnv env;
    QDir().mkpath(env.path("Batchs/B1/a1"));
    testenv::writeBytes(env.path("Batchs/B1/a1/Doc.DAT"), "x");
    // A link whose target is missing, so it can be matched by its own name alone.
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(env.path("Batchs/B1/dangling")).constData()), 0);
    // Only the doubled separator changes, to a single one.
    EXPECT_EQ(platform::resolvePath(env.path("Batchs//B1/a1/")), env.path("Batchs/B1/a1/"));
    EXPECT_EQ(platform::resolvePath(env.path("Batchs/B1/./a1/../a1/Doc.DAT")),
        env.path("Batchs/B1/./a1/../a1/Doc.DAT"));
    // The "." and ".." parts stay as written while the wrongly cased parts get their spelling on
    // disk.
    EXPECT_EQ(platform::resolvePath(env.path("batchs/B1/./A1/../a1/doc.dat")),
        env.path("Batchs/B1/./a1/../a1/Doc.DAT"));
    // The dangling link is found ignoring case although nothing stands behind it.
    EXPECT_EQ(platform::resolvePath(env.path("BATCHS/b1/Dangling")), env.path("Batchs/B1/dangling"));
    // A trailing slash after a file stands as given.
    EXPECT_EQ(platform::resolvePath(env.path("Batchs/B1/a1/Doc.DAT/")), env.path("Batchs/B1/a1/Doc.DAT/"));
}

TEST(PathCase, ExactNameWinsOverOtherSpellings)
{
    testenv::TestEnv env;
    QDir().mkpath(env.path("x/ab"));
    QDir().mkpath(env.path("x/AB"));
    // An exact spelling returns that entry even though another entry differs from it only in case.
    EXPECT_EQ(platform::findEntry(env.path("x"), "AB"), QStringLiteral("AB"));
    EXPECT_EQ(platform::findEntry(env.path("x"), "ab"), QStringLiteral("ab"));
    // "Ab" matches both entries ignoring case, and "AB" is the one returned.
    EXPECT_EQ(platform::findEntry(env.path("x"), "Ab"), QStringLiteral("AB"));
    EXPECT_EQ(platform::findEntry(env.path("x"), "none"), QString());
    // Case is ignored beyond ASCII too: "Ä" matches "ä".
    EXPECT_TRUE(platform::sameName(QStringLiteral("ÄBC"), QStringLiteral("äbc")));
}

TEST(PathCase, ListsLikeAWindowsListing)
{
    testenv::TestEnv env;
    for (const char* d : { "b10", "B2", "a", "_x", ".hidden", "Z" })
        QDir().mkpath(env.path(QStringLiteral("root/") + d));
    testenv::writeBytes(env.path("root/File.tif"), "x");
    testenv::writeBytes(env.path("root/.File.tif.part"), "x");
    // The order matches comparing names in capitals, character by character. "b10" comes before
    // "B2" because '1' sorts before '2', and "_x" comes after "Z" because '_' (0x5F) sorts after
    // 'Z' (0x5A). Entries whose names start with a dot are left out, and ".hidden" never appears.
    EXPECT_EQ(platform::listFolder(env.path("ROOT"), platform::Entries::Folders),
        QStringList({ "a", "b10", "B2", "Z", "_x" }));
    // Only files are listed here, and ".File.tif.part" is left out as a dot name.
    EXPECT_EQ(platform::listFolder(env.path("root"), platform::Entries::Files), QStringList({ "File.tif" }));
    // A folder that does not exist lists as empty rather than failing.
    EXPECT_EQ(platform::listFolder(env.path("none"), platform::Entries::Files), QStringList());
}

// Makes an entry whose name is the given raw bytes (not valid UTF-8).
void makeRawFolder(const QString& parent, const QByteArray& rawName)
{
    // Built from encoded bytes, because the raw name has no QString spelling.
    const QByteArray path = QFile::encodeName(parent) + '/' + rawName;
    ASSERT_EQ(::mkdir(path.constData(), 0755), 0);
}

TEST(PathCase, NamesThatAreNotUtf8AreNeverListedButReported)
{
    testenv::TestEnv env;
    QDir().mkpath(env.path("root/good/inner"));
    makeRawFolder(env.path("root"), "bad\xff\xfe");
    QStringList unreadable;
    // The bad name is kept out of the listing, and its path goes into the list passed in.
    EXPECT_EQ(platform::listFolder(env.path("root"), platform::Entries::Folders, &unreadable),
        QStringList({ "good" }));
    ASSERT_EQ(unreadable.size(), 1);
    // Only the start of the reported path is checked, as the bytes after it have no UTF-8 spelling
    // to compare with.
    EXPECT_TRUE(unreadable[0].startsWith(env.path("root/bad"))) << unreadable[0].toStdString();
    EXPECT_TRUE(platform::firstUnreadableEntry(env.path("root/good")).isEmpty());
    EXPECT_FALSE(platform::firstUnreadableEntry(env.path("root")).isEmpty());
    // Found at any depth, but never through a link.
    makeRawFolder(env.path("root/good/inner"), "x\xc3");
    // The bad name now lies two levels below root/good and is still found.
    EXPECT_FALSE(platform::firstUnreadableEntry(env.path("root/good")).isEmpty());
    QDir().mkpath(env.path("other"));
    ASSERT_EQ(::symlink(QFile::encodeName(env.path("root")).constData(),
                  QFile::encodeName(env.path("other/link")).constData()),
        0);
    // "other" reaches root's bad name only through a link, so nothing is found.
    EXPECT_TRUE(platform::firstUnreadableEntry(env.path("other")).isEmpty());
    // isReadableName judges the raw bytes of one name.
    EXPECT_TRUE(platform::isReadableName(QStringLiteral("档案1").toUtf8()));
    EXPECT_FALSE(platform::isReadableName(QByteArray("a\x80")));
    // The temporary folder cannot remove what it cannot name.
    ::rmdir((QFile::encodeName(env.path("root/good/inner")) + "/x\xc3").constData());
    ::rmdir((QFile::encodeName(env.path("root")) + "/bad\xff\xfe").constData());
}

} // namespace
