// Page and document names stay inside their folders: the path builders, the
// page-list reader and the document delete refuse anything that would lead
// outside the open batch, through a name or through a link.
#include "store/Document.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "support/CaseName.h"
#include "support/LogText.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class Confinement : public ::testing::Test {
protected:
    void SetUp() override
    {
        mdlGlobal::InitGlobalVariable(env.appFolder());
        mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + "/b1";
        QDir().mkpath(mdlGlobal::BatchRootPath + "/b1/D1");
        QDir().mkpath(mdlGlobal::BatchRootPath + "/b2/D1");
        testenv::writeBytes(mdlGlobal::BatchRootPath + "/b1/D1/P1.tif", "page");
        testenv::writeBytes(mdlGlobal::BatchRootPath + "/b2/D1/Doc.dat", "S$");
        testenv::writeBytes(env.path("victim.tif"), "victim");
    }
    ~Confinement() override { mdlGlobal::CurrentBatchPath.clear(); }

    QString logText() const { return testenv::logText(env); }
    void link(const QString& target, const QString& at)
    {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()), 0);
    }

    testenv::TestEnv env;
};

struct NameCase {
    const char* what;
    const char* documentId;
    const char* pageName; // nullptr: only the document builders are asked
};

class BuilderRefusals : public Confinement, public ::testing::WithParamInterface<NameCase> { };

TEST_P(BuilderRefusals, GiveNoPathAndLogWhy)
{
    const NameCase& c = GetParam();
    const QString id = QString::fromUtf8(c.documentId);
    if (!c.pageName) {
        EXPECT_EQ(mdlGlobal::GetDocumentPath(id), QString());
        EXPECT_EQ(mdlGlobal::GetDocumentDataFile(id), QString());
    }
    EXPECT_EQ(mdlGlobal::GetPagePath(id, QString::fromUtf8(c.pageName ? c.pageName : "P1")), QString());
    EXPECT_TRUE(logText().contains("mdlGlobal:")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Names, BuilderRefusals,
    ::testing::Values(NameCase { "empty_document", "", nullptr }, NameCase { "dot_document", ".", nullptr },
        NameCase { "dotdot_document", "..", nullptr }, NameCase { "sibling_batch", "../b2", nullptr },
        NameCase { "nested_document", "D1/sub", nullptr }, NameCase { "line_feed_document", "D\n1", nullptr },
        NameCase { "traversal_page", "D1", "../../../../victim" },
        NameCase { "absolute_page", "D1", "/tmp/x" }, NameCase { "empty_page", "D1", "" },
        NameCase { "dotdot_page", "D1", ".." }, NameCase { "nul_page", "D1", "P\x01" }),
    testenv::rowsNamedBy(&NameCase::what));

TEST_F(Confinement, LinksThatLeadOutsideAreRefusedAndOnesInsideAreNot)
{
    link(env.path("victim.tif"), mdlGlobal::CurrentBatchPath + "/D1/P2.tif");
    link(mdlGlobal::CurrentBatchPath + "/D1/P1.tif", mdlGlobal::CurrentBatchPath + "/D1/P3.tif");
    link(mdlGlobal::BatchRootPath + "/b2/D1", mdlGlobal::CurrentBatchPath + "/D2");
    link(env.appFolder(), mdlGlobal::CurrentBatchPath + "/D1/Doc.dat");
    EXPECT_EQ(mdlGlobal::GetPagePath("D1", "P2"), QString());
    EXPECT_EQ(mdlGlobal::GetPagePath("D1", "P3"), mdlGlobal::CurrentBatchPath + "/D1/P3.tif");
    EXPECT_EQ(mdlGlobal::GetDocumentPath("D2"), QString());
    EXPECT_EQ(mdlGlobal::GetPagePath("D2", "S"), QString());
    EXPECT_EQ(mdlGlobal::GetDocumentDataFile("D1"), QString());
    // A page missing on disk is still a page of the folder.
    EXPECT_EQ(mdlGlobal::GetPagePath("D1", "P4"), mdlGlobal::CurrentBatchPath + "/D1/P4.tif");
}

TEST_F(Confinement, DocumentDeletesNeverReachTheBatchOrItsNeighbours)
{
    EXPECT_FALSE(mdlFolderAndFile::FolderDelete(mdlGlobal::GetDocumentPath("")));
    EXPECT_FALSE(mdlFolderAndFile::FolderDelete(mdlGlobal::GetDocumentPath("../b2")));
    EXPECT_FALSE(mdlFolderAndFile::FolderDelete(mdlGlobal::GetDocumentPath("..")));
    EXPECT_TRUE(QFileInfo::exists(mdlGlobal::CurrentBatchPath + "/D1/P1.tif"));
    EXPECT_TRUE(QFileInfo::exists(mdlGlobal::BatchRootPath + "/b2/D1/Doc.dat"));
}

TEST_F(Confinement, ADocumentWithAnOutsideNameIsNeverSaved)
{
    for (const char* name : { "", ".", "..", "../b2/D1" }) {
        Document d;
        d.CreateDocument(QString::fromUtf8(name));
        d.AddPage("X", -1);
        EXPECT_FALSE(d.SaveDocument()) << name;
    }
    EXPECT_FALSE(QFileInfo::exists(mdlGlobal::CurrentBatchPath + "/Doc.dat"));
    EXPECT_FALSE(QFileInfo::exists(mdlGlobal::BatchRootPath + "/Doc.dat"));
    EXPECT_FALSE(QFileInfo::exists(env.appFolder() + "/Doc.dat"));
    EXPECT_EQ(testenv::readBytes(mdlGlobal::BatchRootPath + "/b2/D1/Doc.dat"), QByteArray("S$"));
}

class HostileList : public Confinement, public ::testing::WithParamInterface<const char*> { };

// Each fixture holds one good page, P1, among entries that are not one file
// name of the document folder: the document opens with P1 alone, each other
// entry logged, and a save writes only what was kept.
TEST_P(HostileList, LoadsWithTheGoodPagesOnly)
{
    const QString fixture = QStringLiteral(TESSAROLL_STORE_FIXTURES "/") + GetParam() + ".Doc.dat";
    const QByteArray bytes = testenv::readBytes(fixture);
    ASSERT_FALSE(bytes.isEmpty()) << fixture.toStdString();
    const QString data = mdlGlobal::CurrentBatchPath + "/D1/Doc.dat";
    testenv::writeBytes(data, bytes);
    Document d;
    ASSERT_TRUE(d.LoadDocument("D1"));
    ASSERT_EQ(d.PageCount(), 1);
    EXPECT_EQ(d.GetPage(1), QStringLiteral("P1"));
    EXPECT_TRUE(logText().contains("跳过页"));
    for (int i = 1; i <= d.PageCount(); ++i)
        EXPECT_TRUE(
            mdlGlobal::GetPagePath("D1", d.GetPage(i)).startsWith(mdlGlobal::CurrentBatchPath + "/D1/"));
    ASSERT_TRUE(d.SaveDocument());
    EXPECT_EQ(testenv::readBytes(data), QByteArray("P1$"));
    EXPECT_EQ(testenv::readBytes(env.path("victim.tif")), QByteArray("victim"));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, HostileList,
    ::testing::Values("traversal", "absolute", "dots", "slashes", "controls", "not_utf8"),
    [](const auto& info) { return std::string(info.param); });

// A short list checks its pages one by one, a long one lists the folder
// for its links: both skip the same pages.
struct ListLength {
    const char* name;
    int morePages; // entries after P5, with no file of their own
};

class LinkedOutside : public Confinement, public ::testing::WithParamInterface<ListLength> { };

TEST_P(LinkedOutside, APageListEntryLinkedOutsideIsSkipped)
{
    // The second link is spelt in another case than its list entry; a link
    // that stays inside the folder keeps its page.
    link(env.path("victim.tif"), mdlGlobal::CurrentBatchPath + "/D1/P2.tif");
    link(env.path("victim.tif"), mdlGlobal::CurrentBatchPath + "/D1/p4.TIF");
    link(mdlGlobal::CurrentBatchPath + "/D1/P1.tif", mdlGlobal::CurrentBatchPath + "/D1/P3.tif");
    QByteArray list = "P1$P2$P3$P4$P5$";
    for (int i = 0; i < GetParam().morePages; ++i)
        list += "Q" + QByteArray::number(i) + '$';
    testenv::writeBytes(mdlGlobal::CurrentBatchPath + "/D1/Doc.dat", list);
    Document d;
    ASSERT_TRUE(d.LoadDocument("D1"));
    ASSERT_EQ(d.PageCount(), 3 + GetParam().morePages);
    EXPECT_EQ(d.GetPage(1), QStringLiteral("P1"));
    EXPECT_EQ(d.GetPage(2), QStringLiteral("P3"));
    EXPECT_EQ(d.GetPage(3), QStringLiteral("P5"));
}

INSTANTIATE_TEST_SUITE_P(Lists, LinkedOutside,
    ::testing::Values(ListLength { "short_list", 0 }, ListLength { "long_list", 100 }),
    testenv::rowsNamedBy(&ListLength::name));

} // namespace
