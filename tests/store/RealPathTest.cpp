// Paths as they stand on disk: links followed in and out, "." and ".."
// resolved, and the end of a path that does not exist yet kept as written.
#include "store/RealPath.h"

#include "support/CaseName.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using mdlFolderAndFile::realPath;
using mdlFolderAndFile::realPathOfAny;
using mdlFolderAndFile::within;

// root/batch/doc/P1.tif and root/outside, with links:
//   root/batch/out -> root/outside (a link inside pointing out),
//   root/in -> root/batch/doc (a link outside pointing in).
class RealPath : public ::testing::Test {
protected:
    // Each test gets a fresh application folder as root, and both links are asserted, so a link
    // that cannot be made stops the test before any case that relies on it.
    void SetUp() override
    {
        root = env.appFolder();
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/batch/doc")));
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/outside")));
        testenv::writeBytes(root + QStringLiteral("/batch/doc/P1.tif"), "x");
        ASSERT_TRUE(QFile::link(root + QStringLiteral("/outside"), root + QStringLiteral("/batch/out")));
        ASSERT_TRUE(QFile::link(root + QStringLiteral("/batch/doc"), root + QStringLiteral("/in")));
    }
    // Inputs and expected results are both built with at, so each comparison is between two paths
    // joined onto root the same way.
    QString at(const char* relative) const { return root + QLatin1Char('/') + QString::fromUtf8(relative); }

    testenv::TestEnv env;
    QString root;
};

TEST_F(RealPath, OfAnExistingPathFollowsLinksAndDots)
{
    EXPECT_EQ(realPath(at("batch/doc/P1.tif")), at("batch/doc/P1.tif"));
    EXPECT_EQ(realPath(at("batch/./doc/../doc/P1.tif")), at("batch/doc/P1.tif"));
    EXPECT_EQ(realPath(at("batch/out")), at("outside")) << "a link inside pointing out";
    EXPECT_EQ(realPath(at("in/P1.tif")), at("batch/doc/P1.tif")) << "a link outside pointing in";
    // Following the link, batch/out/../doc would be outside/../doc, which is root/doc and does not
    // exist, so the expected batch/doc comes from cancelling "out/.." as written.
    EXPECT_EQ(realPath(at("batch/out/../doc")), at("batch/doc"))
        << "cleaned as written where the path does not exist";
}

TEST_F(RealPath, OfAMissingPathIsTheCleanedPath)
{
    EXPECT_EQ(realPath(at("batch//doc/./new.tif")), at("batch/doc/new.tif"));
    // in/new.tif does not exist, so the result keeps "in" even though in is a link to batch/doc.
    EXPECT_EQ(realPath(at("in/new.tif")), at("in/new.tif")) << "without an existing end no link is followed";
}

TEST_F(RealPath, OfAnyPathResolvesItsExistingHeadAndKeepsTheRest)
{
    // The head root/in exists and resolves to batch/doc, and the missing tail new/P9.tif is
    // appended unchanged.
    EXPECT_EQ(realPathOfAny(at("in/new/P9.tif")), at("batch/doc/new/P9.tif"));
    EXPECT_EQ(realPathOfAny(at("batch/out/x")), at("outside/x"));
    EXPECT_EQ(realPathOfAny(at("BATCH/Doc/p1.TIF")), at("batch/doc/P1.tif")) << "names found in any case";
    // Batch and DOC exist and take their on-disk spelling, while the missing New.tif keeps the
    // spelling it was given.
    EXPECT_EQ(realPathOfAny(at("Batch/DOC/New.tif")), at("batch/doc/New.tif"));
    // doc/.. cancels back to batch, and ./ drops out, so neither x nor y has to exist.
    EXPECT_EQ(realPathOfAny(at("batch/doc/../x/./y")), at("batch/x/y"));
    EXPECT_EQ(realPathOfAny(at("batch/doc/P1.tif")), at("batch/doc/P1.tif"));
}

TEST_F(RealPath, ALinkOutOfAFolderIsNotInsideItAndALinkIntoItIs)
{
    const QString batch = realPath(at("batch"));
    // The spelled path lies under batch, but out leads to outside, so its resolved form
    // outside/P2.tif is not within batch.
    EXPECT_FALSE(within(realPathOfAny(at("batch/out/P2.tif")), batch));
    EXPECT_TRUE(within(realPathOfAny(at("in/P2.tif")), batch));
}

struct WithinCase {
    const char* name;
    const char* inner;
    const char* outer;
    bool inside;
};

class Within : public ::testing::TestWithParam<WithinCase> { };

// within compares whole path components: a plain string-prefix test would accept /a/bc for /a/b,
// and the CaseCounts row shows the comparison is case-sensitive.
TEST_P(Within, IsTheFolderItselfOrBelowIt)
{
    EXPECT_EQ(
        within(QString::fromUtf8(GetParam().inner), QString::fromUtf8(GetParam().outer)), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(Paths, Within,
    ::testing::Values(WithinCase { "TheFolderItself", "/a/b", "/a/b", true },
        WithinCase { "AFileInIt", "/a/b/c.tif", "/a/b", true },
        WithinCase { "Deeper", "/a/b/c/d", "/a/b", true },
        WithinCase { "ASiblingWhoseNameStartsTheSame", "/a/bc", "/a/b", false },
        WithinCase { "TheParent", "/a", "/a/b", false }, WithinCase { "Elsewhere", "/x/b", "/a/b", false },
        WithinCase { "EverythingIsInTheRoot", "/x/y", "/", true },
        WithinCase { "CaseCounts", "/a/B/c", "/a/b", false }),
    testenv::rowsNamedBy(&WithinCase::name));

} // namespace
