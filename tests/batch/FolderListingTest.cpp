/*
 * Tests FolderListing against real folders. Each documents() case builds batch "b1" under the
 * batch root from a table of files, can add a link to a document outside the batch, and points
 * CurrentBatchPath at the batch. The listing is then compared as "name:pages" rows. subFolders
 * cases compare the listed names and check that every date is valid, and dateText is checked
 * against two fixed times. Each test makes its own TestEnv and initialises the globals against
 * that environment's application folder.
 */
#include "batch/FolderListing.h"

#include "store/mdlGlobal.h"
#include "support/CaseName.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

struct BatchFile {
    // A path ending in '/' makes an empty folder instead of a file.
    const char* path; // inside the batch folder
    // The bytes are handed to QByteArray as a C string, so the content ends at the first NUL. The
    // cases pair "P1$P2$" with two pages.
    const char* bytes;
};

struct DocumentsCase {
    // This text names the generated test through rowsNamedBy.
    const char* what;
    std::vector<BatchFile> files;
    // A folder of that name in the batch that links to a document outside it.
    const char* linkOutside;
    QStringList rows; // "name:pages", in listing order
};

class FolderListingDocuments : public ::testing::TestWithParam<DocumentsCase> { };

TEST_P(FolderListingDocuments, ListsTheDocumentFoldersWithTheirPageCounts)
{
    testenv::TestEnv env;
    mdlGlobal::InitGlobalVariable(env.appFolder());
    const QString batch = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
    QDir().mkpath(batch);
    for (const BatchFile& f : GetParam().files) {
        const QString path = batch + QLatin1Char('/') + QString::fromUtf8(f.path);
        // The trailing-slash rule from BatchFile is applied here; the "loose/" case uses it to
        // make a folder with no page list.
        if (path.endsWith(QLatin1Char('/')))
            QDir().mkpath(path);
        else
            testenv::writeBytes(path, QByteArray(f.bytes));
    }
    if (GetParam().linkOutside) {
        // The outside document gets a one-page list. The expected rows in the link case leave it
        // out, so a document reached only through the link is not listed.
        testenv::writeBytes(env.path("outside/D/Doc.dat"), "P1$");
        // The case fails outright if the link cannot be made, rather than passing without testing
        // the link.
        ASSERT_TRUE(QFile::link(env.path("outside/D"), batch + QLatin1Char('/') + GetParam().linkOutside));
    }
    // CurrentBatchPath is set only around the documents() call and cleared afterwards, so it does
    // not keep pointing at this test's batch.
    mdlGlobal::CurrentBatchPath = batch;
    QStringList rows;
    for (const FolderListing::DocumentRow& r : FolderListing::documents())
        rows << r.name + QLatin1Char(':') + QString::number(r.pages);
    mdlGlobal::CurrentBatchPath.clear();
    EXPECT_EQ(rows, GetParam().rows);
}

// The second case creates its folders in the order b02, A10, A01 and expects A01, A10, b02, so the
// listing order does not follow creation order. Later cases show that the upper-case "DOC.DAT"
// still counts as a page list. A page-less folder, a plain file, a hidden ".half" folder and a
// link are each left out.
INSTANTIATE_TEST_SUITE_P(Batches, FolderListingDocuments,
    ::testing::Values(
        DocumentsCase { "a document of two pages", { { "A01/Doc.dat", "P1$P2$" } }, nullptr, { "A01:2" } },
        DocumentsCase { "documents in listing order",
            { { "b02/Doc.dat", "P1$" }, { "A10/Doc.dat", "P1$" }, { "A01/Doc.dat", "P1$P2$P3$" } }, nullptr,
            { "A01:3", "A10:1", "b02:1" } },
        DocumentsCase { "a folder without a page list", { { "A01/Doc.dat", "P1$" }, { "loose/", "" } },
            nullptr, { "A01:1" } },
        DocumentsCase { "a page list in capitals", { { "A01/DOC.DAT", "P1$P2$" } }, nullptr, { "A01:2" } },
        DocumentsCase { "a file beside the documents", { { "A01/Doc.dat", "P1$" }, { "notes.txt", "x" } },
            nullptr, { "A01:1" } },
        DocumentsCase { "a hidden folder", { { "A01/Doc.dat", "P1$" }, { ".half/Doc.dat", "P1$" } }, nullptr,
            { "A01:1" } },
        DocumentsCase {
            "a link to a document outside the batch", { { "A01/Doc.dat", "P1$" } }, "L1", { "A01:1" } }),
    testenv::rowsNamedBy(&DocumentsCase::what));

TEST(FolderListing, NoOpenBatchListsNoDocuments)
{
    testenv::TestEnv env;
    mdlGlobal::InitGlobalVariable(env.appFolder());
    // With no batch path set, no folder is read and the result is empty.
    mdlGlobal::CurrentBatchPath.clear();
    EXPECT_TRUE(FolderListing::documents().isEmpty());
}

struct SubFoldersCase {
    const char* what;
    // Names are relative to the root folder "root" in the test environment.
    QStringList folders; // made inside the root
    QStringList files; // made inside the root
    const char* root; // inside the application folder; nullptr: the empty path
    QStringList names;
};

class FolderListingSubFolders : public ::testing::TestWithParam<SubFoldersCase> { };

TEST_P(FolderListingSubFolders, ListsTheFoldersOfARootByName)
{
    testenv::TestEnv env;
    const QString root = env.path(QStringLiteral("root"));
    for (const QString& f : GetParam().folders)
        QDir().mkpath(root + QLatin1Char('/') + f);
    for (const QString& f : GetParam().files)
        testenv::writeBytes(root + QLatin1Char('/') + f, "x");
    // A null root in the case becomes an empty QString, which is the empty-path case.
    const QString asked = GetParam().root ? env.path(QString::fromUtf8(GetParam().root)) : QString();
    QStringList names;
    for (const FolderListing::Entry& e :
        FolderListing::subFolders(asked, FolderListing::DateKind::Modified)) {
        names << e.name;
        // Every listed entry must carry a valid modified date, and the entry's name is printed if
        // it does not.
        EXPECT_TRUE(e.date.isValid()) << e.name.toStdString();
    }
    EXPECT_EQ(names, GetParam().names);
}

// "A1", "a3", "b2" is the expected order, so sorting ignores case. Asking for "ROOT" still lists
// "root"'s folder. A missing root and the empty path both give an empty list, even though "root"
// contains A1.
INSTANTIATE_TEST_SUITE_P(Roots, FolderListingSubFolders,
    ::testing::Values(SubFoldersCase { "folders by name without regard to case", { "b2", "A1", "a3" }, {},
                          "root", { "A1", "a3", "b2" } },
        SubFoldersCase { "files left out", { "A1" }, { "B.txt" }, "root", { "A1" } },
        SubFoldersCase { "the root in another case", { "A1" }, {}, "ROOT", { "A1" } },
        SubFoldersCase { "a missing root", {}, {}, "missing", {} },
        SubFoldersCase { "the empty path", { "A1" }, {}, nullptr, {} }),
    testenv::rowsNamedBy(&SubFoldersCase::what));

// Month, day and hour have no padding, while minutes and seconds always have two digits, as in
// "4:07:09".
TEST(FolderListing, TheDateColumnHasNoLeadingZeros)
{
    EXPECT_EQ(FolderListing::dateText(QDateTime(QDate(2024, 3, 5), QTime(4, 7, 9))),
        QStringLiteral("2024/3/5 4:07:09"));
    EXPECT_EQ(FolderListing::dateText(QDateTime(QDate(2024, 12, 25), QTime(14, 30, 0))),
        QStringLiteral("2024/12/25 14:30:00"));
}

} // namespace
