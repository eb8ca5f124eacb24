#include "platform/ListingScope.h"
#include "platform/FileSystem.h"
#include "platform/PathCase.h"
#include "support/CaseName.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One case of the case rules: what stands in the folder before the command,
// what happens to it while the command runs (after the folder was first
// looked at), the name looked up and the entry that must be found ("" for
// none). Each case is checked inside a command and again without one, so the
// kept listing always agrees with a fresh one.
struct CaseRule {
    const char* name;
    QStringList before;
    std::function<void(const QString& folder)> during;
    QString lookup;
    QString expected;
};

void otherProgramWrites(const QString& path)
{
    // A plain write, not through our file layer.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

class PathCaseRules : public ::testing::TestWithParam<CaseRule> { };

TEST_P(PathCaseRules, FoundAsAFreshListingWouldFindIt)
{
    const CaseRule& c = GetParam();
    testenv::TestEnv env;
    const QString folder = env.path("Batchs/B1/doc");
    QDir().mkpath(folder);
    for (const QString& n : c.before)
        testenv::writeBytes(folder + QLatin1Char('/') + n, "x");
    const QString base = c.lookup.section(QLatin1Char('.'), 0, 0);
    const QString want = c.expected.isEmpty() ? folder + QLatin1Char('/') + c.lookup
                                              : folder + QLatin1Char('/') + c.expected;
    {
        platform::ListingScope command;
        // The command looks at the folder first, so its listing is kept.
        EXPECT_EQ(platform::findEntry(folder, QStringLiteral("start.tif")), QString());
        EXPECT_FALSE(platform::hasEntryWithBase(folder, QStringLiteral("start")));
        if (c.during)
            c.during(folder);
        EXPECT_EQ(platform::findEntry(folder, c.lookup), c.expected) << "inside the command";
        EXPECT_EQ(platform::hasEntryWithBase(folder, base), !c.expected.isEmpty()) << "inside the command";
        EXPECT_EQ(platform::resolvePath(env.path("batchs/b1/DOC/") + c.lookup), want);
    }
    EXPECT_FALSE(platform::ListingScope::active());
    EXPECT_EQ(platform::findEntry(folder, c.lookup), c.expected) << "without a command";
    EXPECT_EQ(platform::hasEntryWithBase(folder, base), !c.expected.isEmpty()) << "without a command";
    EXPECT_EQ(platform::resolvePath(env.path("batchs/b1/DOC/") + c.lookup), want);
}

const std::vector<CaseRule> kCaseRules {
    CaseRule { "existing_in_another_case", { "P1.TIF", "Doc.dat" }, nullptr, "p1.tif", "P1.TIF" },
    CaseRule { "existing_exact_beside_another_case", { "p1.tif", "P1.TIF" }, nullptr, "p1.tif", "p1.tif" },
    CaseRule { "first_in_listing_order_wins", { "p1.tif", "P1.TIF" }, nullptr, "P1.Tif", "P1.TIF" },
    CaseRule { "absent", { "P2.tif" }, nullptr, "P1.tif", "" },
    CaseRule { "created_during_the_command", {},
        [](const QString& folder) { ASSERT_TRUE(platform::fs::writeFileAtomic(folder + "/New.tif", "x")); },
        "NEW.TIF", "New.tif" },
    CaseRule { "renamed_during_the_command", { "Old.tif" },
        [](const QString& folder) {
            ASSERT_TRUE(platform::fs::renameFile(folder + "/Old.tif", folder + "/Kept.TIF"));
        },
        "kept.tif", "Kept.TIF" },
    CaseRule { "removed_during_the_command", { "Gone.tif" },
        [](const QString& folder) { ASSERT_TRUE(platform::fs::removeFile(folder + "/Gone.tif")); },
        "gone.tif", "" },
    CaseRule { "created_by_another_program_during_the_command", {},
        [](const QString& folder) { otherProgramWrites(folder + "/Other.TIF"); }, "other.tif", "Other.TIF" },
    CaseRule { "removed_by_another_program_during_the_command", { "Gone.TIF" },
        [](const QString& folder) { ASSERT_TRUE(QFile::remove(folder + "/Gone.TIF")); }, "gone.tif", "" },
};

INSTANTIATE_TEST_SUITE_P(
    Rows, PathCaseRules, ::testing::ValuesIn(kCaseRules), testenv::rowsNamedBy(&CaseRule::name));

// The same changes made between two commands, while the folder's listing is
// kept from the first to the second: the second finds what a fresh listing
// finds.
class KeptBetweenScopes : public ::testing::TestWithParam<CaseRule> { };

TEST_P(KeptBetweenScopes, FoundAsAFreshListingWouldFindIt)
{
    const CaseRule& c = GetParam();
    testenv::TestEnv env;
    const QString folder = env.path("doc");
    const QString other = env.path("other");
    QDir().mkpath(folder);
    QDir().mkpath(other);
    for (const QString& n : c.before)
        testenv::writeBytes(folder + QLatin1Char('/') + n, "x");
    const QString base = c.lookup.section(QLatin1Char('.'), 0, 0);
    platform::listing::keepBetweenScopes(folder);
    {
        platform::ListingScope first;
        EXPECT_FALSE(platform::hasEntryWithBase(folder, QStringLiteral("start")));
        EXPECT_FALSE(platform::hasEntryWithBase(other, QStringLiteral("start")));
    }
    EXPECT_FALSE(platform::ListingScope::active());
    if (c.during)
        c.during(folder);
    // A folder that is not kept is listed afresh by the next command.
    testenv::writeBytes(other + QStringLiteral("/Start.tif"), "x");
    {
        platform::ListingScope second;
        EXPECT_EQ(platform::findEntry(folder, c.lookup), c.expected);
        EXPECT_EQ(platform::hasEntryWithBase(folder, base), !c.expected.isEmpty());
        EXPECT_TRUE(platform::hasEntryWithBase(other, QStringLiteral("start")));
    }
    platform::listing::keepBetweenScopes(QString());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KeptBetweenScopes, ::testing::ValuesIn(kCaseRules), testenv::rowsNamedBy(&CaseRule::name));

// Keeping another folder lets the first one go; a kept folder replaced under
// its path between commands is listed again.
TEST(ListingScope, KeptFolderReplacedOrLetGoIsListedAgain)
{
    testenv::TestEnv env;
    const QString folder = env.path("doc");
    testenv::writeBytes(folder + "/A.tif", "x");
    platform::listing::keepBetweenScopes(folder);
    {
        platform::ListingScope command;
        EXPECT_EQ(platform::findEntry(folder, "a.tif"), QStringLiteral("A.tif"));
    }
    ASSERT_TRUE(QDir().rename(folder, env.path("old")));
    testenv::writeBytes(folder + "/B.tif", "x");
    {
        platform::ListingScope command;
        EXPECT_EQ(platform::findEntry(folder, "a.tif"), QString());
        EXPECT_EQ(platform::findEntry(folder, "b.TIF"), QStringLiteral("B.tif"));
    }
    platform::listing::keepBetweenScopes(env.path("elsewhere"));
    testenv::writeBytes(folder + "/C.tif", "x");
    {
        platform::ListingScope command;
        EXPECT_EQ(platform::findEntry(folder, "c.TIF"), QStringLiteral("C.tif"));
    }
    platform::listing::keepBetweenScopes(QString());
}

// A folder that is replaced under the same path during a command is listed
// afresh: the kept names belonged to the folder that went.
TEST(ListingScope, FolderReplacedUnderItsPathIsListedAgain)
{
    testenv::TestEnv env;
    const QString folder = env.path("doc");
    testenv::writeBytes(folder + "/A.tif", "x");
    platform::ListingScope command;
    EXPECT_EQ(platform::findEntry(folder, "a.tif"), QStringLiteral("A.tif"));
    ASSERT_TRUE(QDir().rename(folder, env.path("old")));
    testenv::writeBytes(folder + "/B.tif", "x");
    EXPECT_EQ(platform::findEntry(folder, "a.tif"), QString());
    EXPECT_EQ(platform::findEntry(folder, "b.TIF"), QStringLiteral("B.tif"));
}

TEST(ListingScope, ScopesNestAndTheListingGoesWithTheOutermost)
{
    testenv::TestEnv env;
    const QString folder = env.path("doc");
    QDir().mkpath(folder);
    {
        platform::ListingScope outer;
        {
            platform::ListingScope inner;
            EXPECT_EQ(platform::findEntry(folder, "x.tif"), QString());
        }
        EXPECT_TRUE(platform::ListingScope::active());
        testenv::writeBytes(folder + "/X.TIF", "x");
        EXPECT_EQ(platform::findEntry(folder, "x.tif"), QStringLiteral("X.TIF"));
    }
    EXPECT_FALSE(platform::ListingScope::active());
}

} // namespace
