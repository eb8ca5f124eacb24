/*
 * Checks the folder page ucCommitDocumentWizard4: how SettingVariable and the folder picker fill
 * SavePath, which folders the wizard refuses to export into, and how a hand-written or chosen
 * folder plus the batch-name and sub-folder options shape the files written. The picker is
 * answered through env.prompts(), and each refusal is checked against a snapshot of the store
 * taken before the wizard opens.
 */
#include "export/ucCommitDocumentWizard4.h"

#include "WizardFixture.h"
#include "support/CaseName.h"
#include "support/StoreSnapshot.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

using exporttest::files;
using platform::Icon;

namespace {

using namespace wizardtest;

TEST_F(PagesTest, FolderPageKeepsItsFolderWhenThePickerIsCancelled)
{
    ucCommitDocumentWizard4 p4;
    p4.SettingVariable(0, QString(), false);
    // With no saved path the box shows the application's Commit folder, yet SavePath stays empty
    // and CheckRight fails until a folder is picked.
    EXPECT_EQ(child<QLineEdit>(&p4, "txtSavePath")->text(), env.appFolder() + "/Commit/");
    EXPECT_TRUE(p4.SavePath.isEmpty());
    EXPECT_FALSE(p4.CheckRight());
    env.prompts().answerFolder(env.path("Out"));
    p4.cmdSelectPath_Click();
    // The picked folder is kept with a trailing slash added.
    EXPECT_EQ(p4.SavePath, env.path("Out/"));
    env.prompts().answerFolder(QString()); // cancelled
    p4.cmdSelectPath_Click();
    EXPECT_EQ(p4.SavePath, env.path("Out/"));
    EXPECT_EQ(child<QLineEdit>(&p4, "txtSavePath")->text(), env.path("Out/"));
    EXPECT_TRUE(p4.CheckRight());
    ASSERT_EQ(env.prompts().calls()[1].title, QStringLiteral("档案包导出路径"));

    // A second SettingVariable takes the sub-folder type but neither the path nor the batch-name
    // flag.
    p4.SettingVariable(3, QStringLiteral("/x/"), true);
    EXPECT_EQ(p4.SubFolderType, 3);
    EXPECT_EQ(p4.SavePath, env.path("Out/")) << "nothing else is loaded";
    EXPECT_FALSE(p4.IsCreateBatchName);
}

// ---- Folders the export must not write into ---------------------------------------

struct RefusedFolder {
    const char* what;
    const char* folder; // %B the open batch, %C the backup root, %A the application folder
    bool batchFolder; // "以档案包名作为父目录"
};

class FolderPageRefuses : public WizardTest, public ::testing::WithParamInterface<RefusedFolder> { };

// The folder page says why it refuses a folder inside the batch roots, and
// the wizard stays on it; nothing of the batch changes.
TEST_P(FolderPageRefuses, AFolderInsideTheBatchRoots)
{
    saveGoodSettings();
    exporttest::writeCommit({ { "SavePath", "" } });
    threeDocuments();
    // A backed-up batch b0 gives the backup root something to refuse inside.
    testenv::writeBytes(mdlGlobal::CommittedBatchRootPath + "/b0/A01/Doc.dat", "1$");
    // Symbolic links test folders that reach the batch roots only through a link: linked points at
    // the batch root, out2/b1 at the open batch.
    ASSERT_TRUE(QFile::link(mdlGlobal::BatchRootPath, env.path("linked")));
    QDir().mkpath(env.path("out2"));
    ASSERT_TRUE(QFile::link(mdlGlobal::CurrentBatchPath, env.path("out2/b1")));
    // The placeholders are replaced with the real roots, so "%C/b0" becomes the backed-up batch
    // made above.
    const QString folder = QString::fromUtf8(GetParam().folder)
                               .replace("%B", mdlGlobal::CurrentBatchPath)
                               .replace("%C", mdlGlobal::CommittedBatchRootPath)
                               .replace("%A", env.appFolder());
    // Taken before the wizard opens, so the comparison at the end covers everything the refused
    // run could touch.
    const auto before = testenv::storeSnapshot();
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01", "A02", "A03" };
    w.show();
    for (int s = 1; s < 4; ++s)
        clickOn(&w, "cmdNext");
    ASSERT_EQ(w.CurrentStep(), 4);
    QWidget* page4 = child(&w, pageName(4));
    env.prompts().answerFolder(folder);
    clickOn(page4, "cmdSelectPath");
    // With the batch-name option ticked, out2 leads through out2/b1 into the open batch.
    if (GetParam().batchFolder) {
        auto* chk = child<QCheckBox>(page4, "chkCreateBatchName");
        ASSERT_TRUE(tabTo(chk));
        keyClick(chk, Qt::Key_Space, " ");
        ASSERT_TRUE(chk->isChecked());
    }
    clickOn(&w, "cmdNext");
    EXPECT_EQ(w.CurrentStep(), 4);
    EXPECT_EQ(child<QLabel>(page4, "lblError")->text(),
        QStringLiteral("导出文件夹不能在档案包或备份档案包的文件夹之内，请选择其他文件夹!"));
    // Besides the message, the refusal beeps as its last prompt call.
    EXPECT_EQ(env.prompts().calls().back().kind, platform::PromptCall::Kind::Beep);
    EXPECT_EQ(testenv::storeSnapshot(), before);
    w.close();
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderPageRefuses,
    ::testing::Values(RefusedFolder { "the open batch", "%B", false },
        RefusedFolder { "a document of the open batch", "%B/A01", false },
        RefusedFolder { "the batch root", "%A/Batchs", false },
        RefusedFolder { "the backup root", "%C", false },
        RefusedFolder { "a backed-up batch", "%C/b0", false },
        RefusedFolder { "a folder linked to the batch root", "%A/linked", false },
        RefusedFolder { "a batch-name folder linked to the batch", "%A/out2", true }),
    testenv::rowsNamedBy(&RefusedFolder::what));

// A hand-edited folder, relative or holding "/../", is shown and used as
// the export reads it: from the application folder, cleaned.
TEST_F(WizardTest, HandEditedFoldersAreHeldCleaned)
{
    saveGoodSettings();
    exporttest::writeCommit({ { "SavePath", "out/stray/../" }, { "SubFolderType", "1" } });
    exporttest::makeDocument("A01", 1);
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01" };
    // Loading the relative path holding "/../" already resolves it against the application folder
    // and cleans it, so the box shows out.
    EXPECT_EQ(child<QLineEdit>(child(&w, pageName(4)), "txtSavePath")->text(), out);
    runWithWatchdog(w);
    EXPECT_TRUE(w.IsCommitSuccess);
    // Sub-folder type 1 puts each page under a folder per document, a01_ here.
    EXPECT_EQ(files(out), QStringList({ "a01_/1.tif", "扫描工作量统计.csv" }));
    // The stray folder named in the path is never created.
    EXPECT_FALSE(QFileInfo::exists(out + "stray"));
    EXPECT_EQ(exporttest::readCommit("SavePath"), out);
}

// The batch's folder and a folder per document, ticked on the page inside
// the wizard with the folder chosen there, shape the export and are saved.
TEST_F(WizardTest, FoldersTickedOnThePageShapeTheExportAndAreSaved)
{
    saveGoodSettings();
    exporttest::writeCommit({ { "SavePath", "" } });
    exporttest::makeDocument("A01", 2);
    exporttest::makeDocument("A02", 1);
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01", "A02" };
    w.show();
    for (int s = 1; s < 4; ++s)
        clickOn(&w, "cmdNext");
    ASSERT_EQ(w.CurrentStep(), 4);
    QWidget* page4 = child(&w, pageName(4));
    env.prompts().answerFolder(env.path("out"));
    clickOn(page4, "cmdSelectPath");
    testenv::clickOption(page4, QStringLiteral("chkCreateBatchName"));
    EXPECT_TRUE(child<QCheckBox>(page4, "chkCreateBatchName")->isChecked());
    testenv::clickOption(page4, QStringLiteral("optSubFolderType(1)"));
    EXPECT_TRUE(child<QRadioButton>(page4, "optSubFolderType(1)")->isChecked());

    clickOn(&w, "cmdNext");
    EXPECT_TRUE(w.IsCommitSuccess);
    EXPECT_EQ(
        files(out), QStringList({ "b1/a01_/1.tif", "b1/a01_/2.tif", "b1/a02_/1.tif", "扫描工作量统计.csv" }));
    EXPECT_EQ(exporttest::readCommit("IsCreateBatchName"), "True");
    EXPECT_EQ(exporttest::readCommit("SubFolderType"), "1");
    EXPECT_EQ(exporttest::readCommit("SavePath"), out);
}

} // namespace
