// Import of image files as documents and as pages, and document deletion.
#include "store/DocumentHelper.h"
#include "store/PageEdits.h"
#include "store/mdlDocumentHelper.h"
#include "store/mdlImageProcess.h"

#include "StoreTestDocument.h"
#include "platform/AppFolder.h"
#include "platform/FileSystem.h"
#include "support/CaseName.h"
#include "support/ImmutableFolder.h"
#include "support/LogText.h"

#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

using imaging::ImageControl;
using storetest::markedPage;
using storetest::OpenBatch;
using storetest::rowsOfFile;
using storetest::writeImageFile;

namespace {

class ImportTest : public ::testing::Test {
protected:
    // A three-page TIFF of pages 7, 8, 9.
    QString threePages()
    {
        const QString p = env.path(QStringLiteral("in/three.tif"));
        QDir().mkpath(env.path(QStringLiteral("in")));
        EXPECT_TRUE(writeImageFile(p, storetest::markedPages({ 7, 8, 9 })));
        return p;
    }
    // For each listed page of doc, the markedPage number it shows (0 when none).
    std::vector<int> shown(const QString& doc)
    {
        std::vector<int> v;
        for (const QString& name : batch.listed(doc)) {
            const auto rows
                = rowsOfFile(batch.folder(doc) + QLatin1Char('/') + name + QStringLiteral(".tif"));
            int found = 0;
            for (int k = 1; k <= 12 && !found; ++k)
                if (rows == testpages::rowsOf(markedPage(k)))
                    found = k;
            v.push_back(found);
        }
        return v;
    }

    testenv::TestEnv env;
    OpenBatch batch { env };
    DocumentHelper helper;
};

TEST_F(ImportTest, AThreePageTiffBecomesADocumentInFileOrder)
{
    ASSERT_TRUE(helper.CreateDocumentForImageFile(threePages(), QStringLiteral("A001")));
    EXPECT_TRUE(QFileInfo(batch.folder(QStringLiteral("a001"))).isDir()) << "the folder is lower case";
    EXPECT_EQ(batch.listed(QStringLiteral("a001")).size(), 3);
    EXPECT_EQ(batch.pageFiles(QStringLiteral("a001")).size(), 3);
    EXPECT_EQ(shown(QStringLiteral("a001")), (std::vector<int> { 7, 8, 9 }));
    EXPECT_TRUE(env.prompts().calls().empty());
    // Nothing hidden is left beside it.
    EXPECT_EQ(
        QDir(mdlGlobal::CurrentBatchPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("a001") });
}

TEST_F(ImportTest, EveryReadableFormatAndDepthIsTaken)
{
    struct Source {
        const char* file;
        int depth;
    };
    for (const Source& s : { Source { "g4.tif", 1 }, Source { "grey.tif", 8 }, Source { "colour.tif", 32 },
             Source { "p.png", 8 }, Source { "p.bmp", 32 }, Source { "p.jpg", 8 } }) {
        const QString path = env.path(QStringLiteral("in/") + QString::fromUtf8(s.file));
        QDir().mkpath(env.path(QStringLiteral("in")));
        const QString ext = QFileInfo(path).suffix();
        if (ext == QLatin1String("tif")) {
            ASSERT_TRUE(writeImageFile(path, storetest::onePage(markedPage(1, 41, 31, s.depth))));
        } else {
            ASSERT_TRUE(imaging::toQImage(markedPage(1, 41, 31, s.depth)).save(path)) << s.file;
        }
        const QString doc = QFileInfo(path).baseName() + QStringLiteral("_") + ext;
        EXPECT_TRUE(helper.CreateDocumentForImageFile(path, doc)) << s.file;
        EXPECT_EQ(batch.listed(doc).size(), 1) << s.file;
    }
    // The smallest GIF: one white pixel (Qt writes no GIF).
    const QString gif = env.path(QStringLiteral("in/p.gif"));
    testenv::writeBytes(gif,
        QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
                   "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
                   "D\x01\x00;",
            43));
    EXPECT_TRUE(helper.CreateDocumentForImageFile(gif, QStringLiteral("p_gif")));
    EXPECT_EQ(batch.listed(QStringLiteral("p_gif")).size(), 1);
}

TEST_F(ImportTest, AMislabelledFileIsReadByItsContent)
{
    const QString path = env.path(QStringLiteral("jpeg-inside.tif"));
    ASSERT_TRUE(imaging::toQImage(markedPage(2, 41, 31, 8)).save(path, "JPG"));
    EXPECT_TRUE(helper.CreateDocumentForImageFile(path, QStringLiteral("m1")));
    EXPECT_EQ(batch.listed(QStringLiteral("m1")).size(), 1);
}

struct BadSource {
    const char* name;
    QByteArray bytes; // empty: a zero-byte file
};

class ImportOfBadFile : public ImportTest, public ::testing::WithParamInterface<BadSource> { };

TEST_P(ImportOfBadFile, FailsAndLeavesNoFolder)
{
    const QString path = env.path(QStringLiteral("bad.tif"));
    testenv::writeBytes(path, GetParam().bytes);
    EXPECT_FALSE(helper.CreateDocumentForImageFile(path, QStringLiteral("B1")));
    EXPECT_TRUE(QDir(mdlGlobal::CurrentBatchPath)
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    EXPECT_TRUE(batch.logText().contains(QStringLiteral("mdlImageProcess")));
}

INSTANTIATE_TEST_SUITE_P(Files, ImportOfBadFile,
    ::testing::Values(BadSource { "ZeroBytes", QByteArray() }, BadSource { "Garbage", QByteArray(500, 'x') },
        BadSource { "TruncatedTiff", QByteArray("II*\0\x08\0\0\0\x0b\0", 10) }),
    testenv::rowsNamedBy(&BadSource::name));

TEST_F(ImportTest, ABrokenThirdPageFailsTheWholeImport)
{
    const QString path = env.path(QStringLiteral("five.tif"));
    ASSERT_TRUE(writeImageFile(path, storetest::markedPages({ 1, 2, 3, 4, 5 })));
    ASSERT_TRUE(storetest::breakTiffPage(path, 3));
    EXPECT_FALSE(helper.CreateDocumentForImageFile(path, QStringLiteral("F1")));
    EXPECT_TRUE(QDir(mdlGlobal::CurrentBatchPath)
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
}

TEST_F(ImportTest, AnInvalidArchiveNumberIsAFailedFile)
{
    for (const char* name : { "CON", "a/b", "..", "x?", "" })
        EXPECT_FALSE(helper.CreateDocumentForImageFile(threePages(), QString::fromUtf8(name))) << name;
    EXPECT_TRUE(QDir(mdlGlobal::CurrentBatchPath)
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
}

TEST_F(ImportTest, AReimportReplacesTheDocumentOnlyOnceTheNewOneStands)
{
    batch.makeDocument(QStringLiteral("A001"), { QStringLiteral("OLD1"), QStringLiteral("OLD2") });
    const auto before = batch.files(QStringLiteral("A001"));
    const QString source = threePages();
    // Each write of the new document in turn fails: the old one stays whole.
    for (int nth = 1;; ++nth) {
        platform::fs::clearFaults();
        platform::fs::injectFault(platform::fs::Op::Write, nth);
        const bool ok = helper.CreateDocumentForImageFile(source, QStringLiteral("A001"));
        const bool fired = platform::fs::callCount(platform::fs::Op::Write) >= nth;
        platform::fs::clearFaults();
        if (!fired) {
            ASSERT_TRUE(ok);
            break;
        }
        if (ok)
            continue; // the fault hit a log line
        EXPECT_EQ(batch.files(QStringLiteral("A001")), before) << "write " << nth;
        EXPECT_EQ(QDir(mdlGlobal::CurrentBatchPath)
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("A001") })
            << "write " << nth;
        ASSERT_LT(nth, 50);
    }
    const QStringList entries
        = QDir(mdlGlobal::CurrentBatchPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(entries, QStringList { QStringLiteral("a001") });
    EXPECT_EQ(shown(QStringLiteral("a001")), (std::vector<int> { 7, 8, 9 }));
}

// A re-import whose new folder is not renamed in fails and leaves the old
// document whole under its name, with nothing hidden beside it.
class FailedSwap : public ImportTest { };

TEST_F(FailedSwap, NewFolderNotRenamedInPutsTheOldDocumentBack)
{
    batch.makeDocument(QStringLiteral("a001"), { QStringLiteral("OLD1") });
    const auto before = batch.files(QStringLiteral("a001"));
    const QString source = threePages();
    platform::fs::injectFault(platform::fs::Op::Rename, 2);
    EXPECT_FALSE(helper.CreateDocumentForImageFile(source, QStringLiteral("A001")));
    platform::fs::clearFaults();
    EXPECT_EQ(batch.files(QStringLiteral("a001")), before);
    EXPECT_EQ(
        QDir(mdlGlobal::CurrentBatchPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("a001") });
    EXPECT_TRUE(batch.logText().contains(QStringLiteral("Injected fault"))) << batch.logText().toStdString();
}

// An old document that will not all go once the new one is in place: the
// re-import stands, and what is left of the old folder is renamed beside it
// to a visible name that says what it is, and logged. No part of it is put
// back under the document's name.
struct LeftoverCase {
    const char* name;
    bool locked; // a folder nothing can be removed from, else a delete that fails
};

class OldDocumentThatWillNotGo : public ImportTest, public ::testing::WithParamInterface<LeftoverCase> {
protected:
    QString leftover() const
    {
        return mdlGlobal::CurrentBatchPath + QStringLiteral("/a001（未能删除的旧副本）");
    }
    void TearDown() override { testenv::setImmutable(leftover() + QStringLiteral("/keep"), false); }
};

TEST_P(OldDocumentThatWillNotGo, TheNewDocumentStandsAndTheRestIsNamed)
{
    const LeftoverCase& c = GetParam();
    batch.makeDocument(QStringLiteral("a001"), { QStringLiteral("OLD1") });
    const QString source = threePages();
    if (c.locked) {
        testenv::writeBytes(batch.folder(QStringLiteral("a001")) + QStringLiteral("/keep/x.txt"), "x");
        if (!testenv::setImmutable(batch.folder(QStringLiteral("a001")) + QStringLiteral("/keep"), true))
            GTEST_SKIP() << "no immutable folders on this file system";
    } else {
        platform::fs::injectFault(platform::fs::Op::Remove, 1);
    }
    EXPECT_TRUE(helper.CreateDocumentForImageFile(source, QStringLiteral("A001")));
    platform::fs::clearFaults();
    Document d;
    ASSERT_TRUE(d.LoadDocument(QStringLiteral("a001")));
    EXPECT_EQ(d.PageCount(), 3);
    EXPECT_EQ(
        QDir(mdlGlobal::CurrentBatchPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({ QStringLiteral("a001"), QStringLiteral("a001（未能删除的旧副本）") }));
    EXPECT_TRUE(batch.logText().contains(QStringLiteral("剩下的部分已改名为：") + leftover()))
        << batch.logText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, OldDocumentThatWillNotGo,
    ::testing::Values(LeftoverCase { "LockedFolder", true }, LeftoverCase { "FailedDelete", false }),
    testenv::rowsNamedBy(&LeftoverCase::name));

// ---- Insertion ---------------------------------------------------------------------

struct InsertCase {
    const char* name;
    bool all;
    int position;
    std::vector<int> shown; // markedPage numbers of the pages afterwards
};

class InsertPages : public ImportTest, public ::testing::WithParamInterface<InsertCase> { };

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
    EXPECT_EQ(storetest::pagesOf(doc), batch.listed(QStringLiteral("D1")));
    EXPECT_EQ(batch.pageFiles(QStringLiteral("D1")).size(), c.shown.size()) << "no file without an entry";
    EXPECT_EQ(r.page, c.position < 0 ? 4 : c.position);
    EXPECT_TRUE(env.prompts().calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Positions, InsertPages,
    ::testing::Values(InsertCase { "AllBeforeTheSecond", true, 2, { 1, 7, 8, 9, 2, 3 } },
        InsertCase { "AllBeforeTheFirst", true, 1, { 7, 8, 9, 1, 2, 3 } },
        InsertCase { "AllBeforeTheLast", true, 3, { 1, 2, 7, 8, 9, 3 } },
        InsertCase { "AllAppended", true, -1, { 1, 2, 3, 7, 8, 9 } },
        InsertCase { "FirstOnlyBeforeTheSecond", false, 2, { 1, 7, 2, 3 } },
        InsertCase { "FirstOnlyAppended", false, -1, { 1, 2, 3, 7 } }),
    testenv::rowsNamedBy(&InsertCase::name));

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

TEST_F(ImportTest, InsertingAllPagesOfAFileBrokenPartWayAddsNone)
{
    batch.makeDocument(QStringLiteral("D1"), { QStringLiteral("A"), QStringLiteral("B") });
    const QString path = env.path(QStringLiteral("five.tif"));
    ASSERT_TRUE(writeImageFile(path, storetest::markedPages({ 7, 8, 9, 10, 11 })));
    ASSERT_TRUE(storetest::breakTiffPage(path, 3));
    Document doc;
    ASSERT_TRUE(doc.LoadDocument(QStringLiteral("D1")));
    ImageControl work, second;
    const PageEdits::Result r = PageEdits::insertPages(doc, work, second, path, 2, true);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(shown(QStringLiteral("D1")), (std::vector<int> { 1, 2 }));
    EXPECT_EQ(storetest::pagesOf(doc), batch.listed(QStringLiteral("D1")));
    EXPECT_EQ(batch.pageFiles(QStringLiteral("D1")).size(), 2) << "the pages written before the broken one";
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_EQ(env.prompts().messages()[0].text, QStringLiteral("插入页失败-保存失败!"));
}

// ---- Deletion and the helper's other members -----------------------------------------

TEST_F(ImportTest, DeleteDocumentExDeletesOnlyADocumentOfTheOpenBatch)
{
    batch.makeDocument(QStringLiteral("D1"), { QStringLiteral("A") });
    QDir().mkpath(mdlGlobal::BatchRootPath + QStringLiteral("/b2/D1"));
    EXPECT_FALSE(mdlDocumentHelper::DeleteDocumentEx(QStringLiteral("NONE")));
    for (const char* name : { "", "..", "../b2", "../b2/D1", "/", "." })
        EXPECT_FALSE(mdlDocumentHelper::DeleteDocumentEx(QString::fromUtf8(name))) << name;
    EXPECT_TRUE(QFileInfo(mdlGlobal::BatchRootPath + QStringLiteral("/b2/D1")).isDir());
    EXPECT_TRUE(QFileInfo(mdlGlobal::CurrentBatchPath).isDir());
    EXPECT_TRUE(helper.DeleteDocumentForDocumentID(QStringLiteral("d1"))) << "found without regard to case";
    EXPECT_FALSE(QFileInfo::exists(batch.folder(QStringLiteral("D1"))));
    EXPECT_TRUE(env.prompts().calls().empty());
}

TEST_F(ImportTest, DeletePageRemovesOnePageOfAMultiPageFile)
{
    const QString path = threePages();
    EXPECT_TRUE(helper.DeletePage(path, 2));
    ImageControl img;
    EXPECT_EQ(img.pageCount(path), 2);
    img.setPageNumber(2);
    img.load(path);
    EXPECT_EQ(testpages::rowsOf(img.handle()), testpages::rowsOf(markedPage(9)));
    EXPECT_FALSE(helper.DeletePage(path, 7));
    EXPECT_TRUE(batch.logText().contains(QStringLiteral("DocumentHelper-DeletePage-Err:")));
}

TEST_F(ImportTest, ThumbnailsShrinkByTheGivenFactor)
{
    const QString path = env.path(QStringLiteral("big.tif"));
    ASSERT_TRUE(writeImageFile(path, storetest::onePage(markedPage(1, 101, 57))));
    ASSERT_TRUE(helper.CreateThumbnailImage(path, 4));
    ImageControl img;
    img.load(path + QStringLiteral("_B"));
    EXPECT_EQ(img.width(), 25);
    EXPECT_EQ(img.height(), 14);
    EXPECT_FALSE(helper.CreateThumbnailImage(path, 0));
    EXPECT_FALSE(helper.CreateThumbnailImage(env.path(QStringLiteral("missing.tif")), 2));
    helper.Terminate();
}

} // namespace
