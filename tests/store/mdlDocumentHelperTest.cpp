// Names of new page files, pages inserted from image files, and whole
// documents deleted.
#include "store/mdlDocumentHelper.h"
#include "store/PageEdits.h"

#include "StoreTestDocument.h"
#include "platform/AppFolder.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/ListingScope.h"
#include "support/CaseName.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using imaging::ImageControl;
using storetest::ImportTest;
using storetest::markedPage;
using storetest::writeImageFile;

namespace {

// ---- Page names ---------------------------------------------------------------------

class PageName : public ::testing::Test {
protected:
    // The fixed clock makes every expected name in this suite a constant, since a name is "P" plus
    // month, day, hour, minute and second followed by the counter. Zeroing the counter means each
    // test starts from suffix "000".
    void SetUp() override
    {
        platform::clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        mdlDocumentHelper::setPageNameCounter(0);
    }
    testenv::TestEnv env;
};

TEST_F(PageName, FormatAndCounter)
{
    // Each call returns the current counter in the name and then advances it, so two calls at the
    // same second differ only in the counter.
    EXPECT_EQ(mdlDocumentHelper::CreatePageName(), QStringLiteral("P0305140709000"));
    EXPECT_EQ(mdlDocumentHelper::CreatePageName(), QStringLiteral("P0305140709001"));
    platform::clock::setFixed(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)));
    // Changing the clock does not reset the counter; only setPageNameCounter does.
    mdlDocumentHelper::setPageNameCounter(999);
    EXPECT_EQ(mdlDocumentHelper::CreatePageName(), QStringLiteral("P1231235958999"));
    // The counter is zero-padded to three digits and widens rather than wrapping: 999 gives "999",
    // and the next call gives "1000".
    EXPECT_EQ(mdlDocumentHelper::CreatePageName(), QStringLiteral("P12312359581000"));
    // The counter runs past the old 16-bit limit.
    mdlDocumentHelper::setPageNameCounter(32767);
    EXPECT_EQ(mdlDocumentHelper::CreatePageName(), QStringLiteral("P123123595832767"));
    EXPECT_EQ(mdlDocumentHelper::CreatePageName(), QStringLiteral("P123123595832768"));
}

// The names taken in the folder differ from the generated ones only in case, both in the name and
// in the extension, yet 000 and 001 are still skipped.
TEST_F(PageName, FolderFormSkipsNamesThatExistInAnyCase)
{
    const QString folder = env.path("doc");
    testenv::writeBytes(folder + "/p0305140709000.TIF", "x");
    testenv::writeBytes(folder + "/P0305140709001.tif", "x");
    EXPECT_EQ(mdlDocumentHelper::CreatePageName(folder), QStringLiteral("P0305140709002"));
    EXPECT_EQ(mdlDocumentHelper::CreatePageName(folder), QStringLiteral("P0305140709003"));
    // A folder that does not exist is treated as empty, and the counter keeps running from 004
    // instead of restarting.
    EXPECT_EQ(mdlDocumentHelper::CreatePageName(env.path("missing")), QStringLiteral("P0305140709004"));
}

// Inside a command the folder is listed once; a page file that another
// program creates meanwhile, in another case, still takes its name.
TEST_F(PageName, FolderFormInsideACommandSeesFilesMadeMeanwhile)
{
    const QString folder = env.path("doc");
    testenv::writeBytes(folder + "/P0305140709000.tif", "x");
    // The listing scope lasts until the end of the test, so both later calls run inside the same
    // command.
    platform::ListingScope command;
    EXPECT_EQ(mdlDocumentHelper::CreatePageName(folder), QStringLiteral("P0305140709001"));
    testenv::writeBytes(folder + "/p0305140709002.TIF", "x");
    // A plain write and platform::fs::writeFileAtomic both make a file here, so both ways of
    // creating a file must be noticed. 001 was handed out before, so the next free name is 004.
    ASSERT_TRUE(platform::fs::writeFileAtomic(folder + "/P0305140709003.tif", "x"));
    EXPECT_EQ(mdlDocumentHelper::CreatePageName(folder), QStringLiteral("P0305140709004"));
}

// ---- Insertion ---------------------------------------------------------------------

struct InsertCase {
    const char* name;
    // True inserts every page of the source file; false inserts only its first page.
    bool all;
    // 1-based place of the old page that the new pages go before; -1 appends after the last page.
    int position;
    std::vector<int> shown; // markedPage numbers of the pages afterwards
};

class InsertPages : public ImportTest, public ::testing::WithParamInterface<InsertCase> { };

// The source file's pages carry the marks 7, 8 and 9, and D1 starts with pages 1, 2 and 3.
TEST_P(InsertPages, PutsThePagesInTheFileOrder)
{
    const InsertCase& c = GetParam();
    batch.makeDocument(
        QStringLiteral("D1"), { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
    Document doc;
    ASSERT_TRUE(doc.LoadDocument(QStringLiteral("D1")));
    ImageControl work, second;
    const PageEdits::Result r = PageEdits::insertPages(doc, work, second, threePages(), c.position, c.all);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(shown(QStringLiteral("D1")), c.shown);
    // The in-memory page list must match the stored list, so a successful insert leaves both sides
    // agreeing.
    EXPECT_EQ(storetest::pagesOf(doc), batch.listed(QStringLiteral("D1")));
    EXPECT_EQ(batch.pageFiles(QStringLiteral("D1")).size(), c.shown.size()) << "no file without an entry";
    // When appending to three pages, the first new page is page 4. For example, "AllAppended" ends
    // as 1, 2, 3, 7, 8, 9, with 7 fourth.
    EXPECT_EQ(r.page, c.position < 0 ? 4 : c.position);
    EXPECT_TRUE(env.prompts().calls().empty());
}

// For example, "AllBeforeTheSecond" (position 2) puts 7, 8 and 9 in file order before the old page
// 2, giving 1, 7, 8, 9, 2, 3.
INSTANTIATE_TEST_SUITE_P(Positions, InsertPages,
    ::testing::Values(InsertCase { "AllBeforeTheSecond", true, 2, { 1, 7, 8, 9, 2, 3 } },
        InsertCase { "AllBeforeTheFirst", true, 1, { 7, 8, 9, 1, 2, 3 } },
        InsertCase { "AllBeforeTheLast", true, 3, { 1, 2, 7, 8, 9, 3 } },
        InsertCase { "AllAppended", true, -1, { 1, 2, 3, 7, 8, 9 } },
        InsertCase { "FirstOnlyBeforeTheSecond", false, 2, { 1, 7, 2, 3 } },
        InsertCase { "FirstOnlyAppended", false, -1, { 1, 2, 3, 7 } }),
    testenv::rowsNamedBy(&InsertCase::name));

// Position 0 lies below the first valid place. The call fails, leaves the caller's position at 0,
// and leaves the folder's files exactly as before, so any page file it made is gone. It also shows
// one critical box titled with the application title.
TEST_F(ImportTest, InsertingAtPositionZeroDeletesTheNewFileAndSays)
{
    batch.makeDocument(QStringLiteral("D1"), { QStringLiteral("A"), QStringLiteral("B") });
    const auto before = batch.files(QStringLiteral("D1"));
    Document doc;
    ASSERT_TRUE(doc.LoadDocument(QStringLiteral("D1")));
    ImageControl work;
    int position = 0;
    EXPECT_FALSE(mdlDocumentHelper::InsertPageToDocument(work, threePages(), doc, position, 1));
    EXPECT_EQ(position, 0);
    EXPECT_EQ(batch.files(QStringLiteral("D1")), before);
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_EQ(env.prompts().messages()[0].text, QStringLiteral("插入页失败！"));
    EXPECT_EQ(env.prompts().messages()[0].icon, platform::Icon::Critical);
    EXPECT_EQ(env.prompts().messages()[0].title, platform::appTitle());
}

// An empty file cannot be read as an image. The insert fails with no file added, the page list
// still holds only A, and exactly one message reports a failed save.
TEST_F(ImportTest, AnUnreadableSourceSaysTheSaveFailed)
{
    batch.makeDocument(QStringLiteral("D1"), { QStringLiteral("A") });
    const auto before = batch.files(QStringLiteral("D1"));
    Document doc;
    ASSERT_TRUE(doc.LoadDocument(QStringLiteral("D1")));
    testenv::writeBytes(env.path(QStringLiteral("empty.tif")), QByteArray());
    ImageControl work, second;
    const PageEdits::Result r
        = PageEdits::insertPages(doc, work, second, env.path(QStringLiteral("empty.tif")), 1, false);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(batch.files(QStringLiteral("D1")), before);
    EXPECT_EQ(storetest::pagesOf(doc), QStringList { QStringLiteral("A") });
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_EQ(env.prompts().messages()[0].text, QStringLiteral("插入页失败-保存失败!"));
}

// ---- Deletion ----------------------------------------------------------------------

TEST_F(ImportTest, DeleteDocumentExDeletesOnlyADocumentOfTheOpenBatch)
{
    batch.makeDocument(QStringLiteral("D1"), { QStringLiteral("A") });
    // A D1 folder in a second batch checks that a name reaching outside the open batch is refused
    // even though it leads to a real document.
    QDir().mkpath(mdlGlobal::BatchRootPath + QStringLiteral("/b2/D1"));
    EXPECT_FALSE(mdlDocumentHelper::DeleteDocumentEx(QStringLiteral("NONE")));
    for (const char* name : { "", "..", "../b2", "../b2/D1", "/", "." })
        EXPECT_FALSE(mdlDocumentHelper::DeleteDocumentEx(QString::fromUtf8(name))) << name;
    EXPECT_TRUE(QFileInfo(mdlGlobal::BatchRootPath + QStringLiteral("/b2/D1")).isDir());
    EXPECT_TRUE(QFileInfo(mdlGlobal::CurrentBatchPath).isDir());
    // The lower-case ID finds folder D1, so lookup ignores case. Success shows no prompt.
    EXPECT_TRUE(helper.DeleteDocumentForDocumentID(QStringLiteral("d1"))) << "found without regard to case";
    EXPECT_FALSE(QFileInfo::exists(batch.folder(QStringLiteral("D1"))));
    EXPECT_TRUE(env.prompts().calls().empty());
}

} // namespace
