/*
 * Tests importing a single image file as a whole document into the open batch, with and without
 * the file dialog. Each test gets its own application folder in which batch "b1" exists and is
 * current. Source files are one-page Group 4 bitonal TIFFs written outside the batch. Results are
 * read back through the document's Doc.dat, the view's page count and selection, and the message
 * boxes recorded by the environment's fake prompts. A refused import must raise exactly one
 * critical box and must leave the batch, or the document already there, as it was.
 */
#include "scan/ScanView.h"
#include "store/mdlGlobal.h"
#include "support/CaseName.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class ScanViewImportTest : public ::testing::Test {
protected:
    ScanViewImportTest()
    {
        // The globals are set from this test's own application folder before the batch path is
        // built from BatchRootPath on the next line.
        mdlGlobal::InitGlobalVariable(env.appFolder());
        mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
        // The batch folder exists from the start, so the bad-name tests can check that a refused
        // import leaves it empty.
        QDir().mkpath(mdlGlobal::CurrentBatchPath);
    }

    // A one-page bitonal image file of the given width outside the batch.
    QString imageFile(const QString& name, int width = 50)
    {
        // The file goes under "in/" of the test folder, outside the batch, so anything that shows
        // up in the batch comes from the import alone.
        const QString path = env.path(QStringLiteral("in/") + name);
        QDir().mkpath(QFileInfo(path).path());
        imaging::ImageControl page;
        // The width is the only thing that varies between files, so a later LoadImage can tell
        // which file a document holds, e.g. 40 against 90 in the replace test.
        page.assignHandle(imaging::PixHandle::create(width, 70, 1));
        page.setSaveFileName(path);
        page.setSaveFileType(imaging::FileType::TiffBitonal);
        page.setSaveCompression(imaging::Compression::Group4);
        page.save();
        // EXPECT, not ASSERT, because gtest's ASSERT macros return from the function and can only
        // be used in a void function.
        EXPECT_EQ(page.lastError(), 0);
        return path;
    }
    // The document folder is named in lower case.
    QByteArray docList(const QString& id) const
    {
        // The ID is lower-cased to match the folder name; the tests treat an empty result as no
        // document list.
        return testenv::readBytes(
            mdlGlobal::CurrentBatchPath + QLatin1Char('/') + id.toLower() + QStringLiteral("/Doc.dat"));
    }
    void expectImportFailedBox()
    {
        const auto boxes = env.prompts().messages();
        // Exactly one box: a second box, or none, fails here before its text is compared.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("导入文档失败!"));
        EXPECT_EQ(boxes[0].icon, platform::Icon::Critical);
    }

    testenv::TestEnv env;
    ScanView view;
};

TEST_F(ScanViewImportTest, AFileBecomesTheDocumentOfItsNameWithoutBeingShown)
{
    EXPECT_TRUE(view.ImportDocumentEX(imageFile(QStringLiteral("A-017.tif"))));
    EXPECT_EQ(view.DocumentID(), QStringLiteral("A-017"));
    EXPECT_FALSE(docList(QStringLiteral("A-017")).isEmpty());
    // An import through ImportDocumentEX does not display the document, so no page is selected
    // (-1) and no box is raised.
    EXPECT_EQ(view.SelectedPageNum(), -1);
    EXPECT_TRUE(env.prompts().messages().empty());

    // Only the last extension goes.
    EXPECT_TRUE(view.ImportDocumentEX(imageFile(QStringLiteral("report.final.tif"))));
    // "report.final.tif" loses only ".tif", giving the ID "report.final".
    EXPECT_EQ(view.DocumentID(), QStringLiteral("report.final"));
}

struct BadName {
    const char* name;
    const char* file;
};

class ScanViewImportBadNameTest : public ScanViewImportTest,
                                  public ::testing::WithParamInterface<BadName> { };

TEST_P(ScanViewImportBadNameTest, ANameThatIsNoArchiveNumberIsRefused)
{
    const QString file = imageFile(QString::fromUtf8(GetParam().file));
    // The file itself is a sound image; the refusal comes from its name alone.
    EXPECT_FALSE(view.ImportDocumentEX(file));
    expectImportFailedBox();
    // Nothing was made in the batch.
    EXPECT_TRUE(
        QDir(mdlGlobal::CurrentBatchPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// Rows: a reserved device name, a device name with an extra extension, a name ending in a dot
// before ".tif", and a name with no extension at all.
INSTANTIATE_TEST_SUITE_P(Names, ScanViewImportBadNameTest,
    ::testing::Values(BadName { "DeviceName", "CON.tif" }, BadName { "DeviceWithExtension", "lpt1.x.tif" },
        BadName { "TrailingDot", "A..tif" }, BadName { "NoExtension", "A017" }),
    testenv::rowsNamedBy(&BadName::name));

TEST_F(ScanViewImportTest, AnExistingDocumentIsReplacedOnlyWhenTheNewOneStands)
{
    ASSERT_TRUE(view.ImportDocumentEX(imageFile(QStringLiteral("X1.tif"), 40)));
    const QByteArray before = docList(QStringLiteral("X1"));
    ASSERT_FALSE(before.isEmpty());

    // A file of that name that is no image: refused, the old one whole.
    const QString broken = env.path(QStringLiteral("bad/X1.tif"));
    // Text under the same base name X1, so it targets the same document ID as the 40-pixel import
    // above.
    testenv::writeBytes(broken, QByteArray("not an image at all"));
    EXPECT_FALSE(view.ImportDocumentEX(broken));
    expectImportFailedBox();
    EXPECT_EQ(docList(QStringLiteral("X1")), before);
    view.LoadImage(QStringLiteral("X1"));
    // The document still loads the first, 40-pixel-wide image.
    EXPECT_EQ(view.imageView()->ImageWidth(), 40);

    // A sound file replaces it.
    env.prompts().clear();
    // The second sound file is 90 pixels wide, so the width after loading shows that the
    // replacement took place.
    EXPECT_TRUE(view.ImportDocumentEX(imageFile(QStringLiteral("X1.tif"), 90)));
    view.LoadImage(QStringLiteral("X1"));
    EXPECT_EQ(view.imageView()->ImageWidth(), 90);
    EXPECT_TRUE(env.prompts().messages().empty());
}

TEST_F(ScanViewImportTest, TheDialogImportShowsTheNewDocument)
{
    env.prompts().answerFiles({ imageFile(QStringLiteral("B-2.tif")) });
    EXPECT_TRUE(view.ImportDocument());
    EXPECT_EQ(view.DocumentID(), QStringLiteral("B-2"));
    // Unlike ImportDocumentEX, the dialog import displays the new document on its first page.
    EXPECT_EQ(view.SelectedPageNum(), 1);
    EXPECT_EQ(view.PageCount(), 1);
    // Fails if the import raised any prompt other than the queued file answer.
    EXPECT_FALSE(env.prompts().hadUnexpected());
}

TEST_F(ScanViewImportTest, ACancelledDialogImportsNothing)
{
    // An empty answer is how the fake dialog reports a cancel.
    env.prompts().answerFiles({});
    EXPECT_FALSE(view.ImportDocument());
    EXPECT_TRUE(env.prompts().messages().empty());
    EXPECT_TRUE(
        QDir(mdlGlobal::CurrentBatchPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
