// The start window's folder import "导入生成档案包".
#include "batch/frmMain.h"

#include "BatchTestSupport.h"
#include "batch/frmNewBatch.h"
#include "imaging/ImageControl.h"
#include "imaging/PixImage.h"
#include "platform/AppFolder.h"
#include "store/mdlGlobal.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>

#include <memory>

using batchtest::child;
using batchtest::onNextModal;
using platform::Answer;
using platform::Icon;
using testenv::clickOn;

namespace {

// Page n has a black bar whose top is at y = 5 + 6n, so the pages differ: page 1 puts it at y = 11
// and page 3 at y = 23.
QImage drawn(int n)
{
    QImage img(60, 80, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(5, 5 + n * 6, 30, 4, Qt::black);
    p.end();
    return img;
}

// A TIFF of `pages` drawn pages (G4).
void writeTiff(const QString& path, int pages)
{
    imaging::ImageControl c;
    // Every page is saved to the same path, and append is on from page 2 onwards, so page 1 starts
    // the file. finishAppendedFile is called only when more than one page was appended.
    for (int n = 1; n <= pages; ++n) {
        // The image is converted to one bit per pixel to suit the bitonal Group 4 save.
        c.assignHandle(imaging::fromQImage(drawn(n).convertToFormat(QImage::Format_Mono)));
        c.setSaveFileName(path);
        c.setSaveFileType(imaging::FileType::TiffBitonal);
        c.setSaveCompression(imaging::Compression::Group4);
        c.setAppend(n > 1);
        c.save();
    }
    if (pages > 1)
        imaging::ImageControl::finishAppendedFile(path);
}

class FolderImport : public ::testing::Test {
protected:
    FolderImport() { mdlGlobal::InitGlobalVariable(env.appFolder()); }
    void open()
    {
        win = std::make_unique<frmMain>();
        win->show();
        // The opener is replaced so that no batch window is built. It records how the batch was
        // opened and its path, and lists the document folders that exist at that moment.
        win->setBatchWindowOpener([this](QWidget*, frmMain::BatchOpen how) {
            opened.push_back({ how, mdlGlobal::CurrentBatchPath });
            // What the batch window finds when it opens.
            for (const QString& doc :
                QDir(mdlGlobal::CurrentBatchPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                documents << doc;
        });
    }
    // Answers the new-batch dialog: reads its proposed name, then OK (and Yes
    // to its check of the name) or Cancel.
    void answerNewBatch(bool ok)
    {
        // The Yes answer is queued before the dialog runs, and only for OK, because only OK leads
        // to the name check.
        if (ok)
            env.prompts().answer(Answer::Yes);
        onNextModal<frmNewBatch>([this, ok](QWidget* w) {
            // The proposed name is read before the dialog is closed.
            proposed = child<QLineEdit>(w, "txtNewBatchName")->text();
            clickOn(w, ok ? "cmdOK" : "cmdCancel");
        });
    }
    // The boxes after the new-batch dialog's check of the name.
    std::vector<platform::PromptCall> boxesAfterTheName()
    {
        auto msgs = env.prompts().messages();
        // When the first message is the name check, it is dropped, so the tests count only the
        // boxes that come after it.
        if (!msgs.empty() && msgs.front().text.endsWith(QStringLiteral("确认没问题，请按【是】。")))
            msgs.erase(msgs.begin());
        return msgs;
    }
    QString source(const QString& name) const { return env.path(QStringLiteral("src/") + name); }

    testenv::TestEnv env;
    std::unique_ptr<frmMain> win;
    std::vector<std::pair<frmMain::BatchOpen, QString>> opened;
    QStringList documents;
    QString proposed;
};

// Only A.TIF and b.Jpg become documents (a and b). The names are lowercased, c.jpeg and d.tiff are
// left out although they hold TIFF data, and sub/ is not walked. The progress reads 6/6 because it
// counts the six files directly in src.
TEST_F(FolderImport, MakesOneDocumentPerTifOrJpgAndOpensTheBatch)
{
    QDir().mkpath(source(""));
    writeTiff(source("A.TIF"), 3);
    ASSERT_TRUE(drawn(2).save(source("b.Jpg"), "JPG"));
    writeTiff(source("c.jpeg"), 1);
    writeTiff(source("d.tiff"), 1);
    testenv::writeBytes(source("notes.txt"), "x");
    testenv::writeBytes(source("broken.tif"), "not an image");
    QDir().mkpath(source("sub"));
    writeTiff(source("sub/e.tif"), 1);
    open();
    env.prompts().answerFolder(source(""));
    answerNewBatch(true);
    clickOn(win.get(), "cmdImportBatch");

    EXPECT_EQ(proposed, QStringLiteral("src"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, frmMain::BatchOpen::OpenBatch);
    documents.sort();
    EXPECT_EQ(documents, (QStringList { "a", "b" }));
    const QString batch = opened[0].second;
    // Doc.dat holds one '$' per page: 3 for the three-page A.TIF and 1 for the JPEG.
    EXPECT_EQ(QString::fromUtf8(testenv::readBytes(batch + "/a/Doc.dat")).count('$'), 3);
    EXPECT_EQ(QString::fromUtf8(testenv::readBytes(batch + "/b/Doc.dat")).count('$'), 1);
    // The broken file: the import's box, then the folder import's line; the import goes on.
    const auto msgs = boxesAfterTheName();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].text, QStringLiteral("导入文档失败!"));
    EXPECT_EQ(msgs[0].icon, Icon::Critical);
    EXPECT_EQ(msgs[0].title, platform::appTitle());
    EXPECT_EQ(msgs[1].text, QStringLiteral("【broken.tif】图像导入失败，建议稍后通过【导入档案】功能导入"));
    EXPECT_EQ(msgs[1].icon, Icon::None);
    EXPECT_EQ(msgs[1].title, QStringLiteral("提醒"));
    EXPECT_FALSE(env.prompts().hadUnexpected());
    // Every file counts in the progress; the panel is hidden again.
    EXPECT_EQ(child<QLabel>(win.get(), "lblProValue")->text(), QStringLiteral("6/6"));
    EXPECT_FALSE(child<QWidget>(win.get(), "frameProccess")->isVisible());
    // The batch is created under the lowercase batchs root and takes the source folder's name.
    EXPECT_EQ(batch, env.path("batchs/src"));
}

// A folder whose only entry is a subfolder counts as empty. The new-batch dialog is never shown,
// so no answer is queued for it.
TEST_F(FolderImport, AFolderWithoutFilesIsRefused)
{
    QDir().mkpath(source("sub"));
    writeTiff(source("sub/e.tif"), 1);
    open();
    env.prompts().answerFolder(source(""));
    clickOn(win.get(), "cmdImportBatch");
    const auto msgs = env.prompts().messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].text, QStringLiteral("选择的文件夹是空的，不能执行该操作！"));
    EXPECT_EQ(msgs[0].icon, Icon::Information);
    EXPECT_EQ(msgs[0].title, QStringLiteral("提醒"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(FolderImport, CancellingThePickerOrTheDialogOnlyRefreshes)
{
    QDir().mkpath(source(""));
    writeTiff(source("a.tif"), 1);
    open();
    // An empty folder answer stands for a cancelled picker; the second round gets a real folder
    // and then cancels the dialog.
    env.prompts().answerFolder(QString());
    clickOn(win.get(), "cmdImportBatch");
    env.prompts().answerFolder(source(""));
    answerNewBatch(false);
    clickOn(win.get(), "cmdImportBatch");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(proposed, QStringLiteral("src"));
    EXPECT_TRUE(env.prompts().messages().empty());
    // Neither cancellation leaves a batch folder behind.
    EXPECT_TRUE(QDir(mdlGlobal::BatchRootPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(FolderImport, AFolderWithoutImagesOpensAnEmptyBatch)
{
    QDir().mkpath(source(""));
    testenv::writeBytes(source("readme.txt"), "x");
    open();
    env.prompts().answerFolder(source(""));
    answerNewBatch(true);
    clickOn(win.get(), "cmdImportBatch");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(documents.isEmpty());
    // readme.txt yields no document but still counts in the progress, which gives 1/1.
    EXPECT_EQ(child<QLabel>(win.get(), "lblProValue")->text(), QStringLiteral("1/1"));
}

// a.tif and a.jpg share the base name a. The three '$' show that a.tif, which is listed later,
// replaced the JPEG's document.
TEST_F(FolderImport, TheLaterFileOfOneBaseNameReplacesTheEarlier)
{
    QDir().mkpath(source(""));
    writeTiff(source("a.tif"), 3);
    ASSERT_TRUE(drawn(1).save(source("a.jpg"), "JPG"));
    open();
    env.prompts().answerFolder(source(""));
    answerNewBatch(true);
    clickOn(win.get(), "cmdImportBatch");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(documents, QStringList { "a" });
    // Listed as the file system lists them: a.jpg before a.tif.
    EXPECT_EQ(QString::fromUtf8(testenv::readBytes(opened[0].second + "/a/Doc.dat")).count('$'), 3);
}

} // namespace
