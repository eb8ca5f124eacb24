/*
 * Checks the page that chooses how pages are saved (SaveType) and how they are compressed, first
 * on the page alone and then inside frmCommitDocumentWizard. SettingVariable loads the three
 * values and ticks their options, InitWizard takes a format value and greys or offers save option
 * 1 to match, and the wizard's Finish writes the ticked values into the saved commit settings that
 * readCommit reads back.
 */
#include "export/ucCommitDocumentWizard2.h"

#include "WizardFixture.h"
#include "platform/AppFolder.h"

#include <gtest/gtest.h>

using platform::Icon;

namespace {

using namespace wizardtest;

TEST_F(PagesTest, FileModePageFollowsTheFormatAndTheCompression)
{
    ucCommitDocumentWizard2 p2;
    // SettingVariable sets SaveType, CompressionType and CompressionRatios in that order, and
    // ticks the matching options even where they are greyed, as the ratio 2 below shows.
    p2.SettingVariable(1, 1, 2);
    EXPECT_EQ(p2.SaveType, 1);
    EXPECT_EQ(p2.CompressionType, 1);
    EXPECT_EQ(p2.CompressionRatios, 2);
    EXPECT_FALSE(child(&p2, "Frame4")->isEnabled()) << "不压缩 greys the ratios";
    EXPECT_TRUE(ticked(&p2, "optCompressionRatios(2)"));

    // InitWizard(1) forces SaveType back to 0 and greys option 1; InitWizard(0) offers it again
    // but leaves the tick where it was.
    p2.InitWizard(1);
    EXPECT_EQ(p2.SaveType, 0);
    EXPECT_TRUE(ticked(&p2, "optSaveType(0)"));
    EXPECT_FALSE(child(&p2, "optSaveType(1)")->isEnabled());
    p2.InitWizard(0);
    EXPECT_TRUE(child(&p2, "optSaveType(1)")->isEnabled());
    EXPECT_TRUE(ticked(&p2, "optSaveType(0)")) << "the choice stays";

    // This call still takes the compression type 0 but keeps the ratio at 2, and reports through
    // exactly one box with no icon and the application's title.
    p2.SettingVariable(4, 0, 3);
    EXPECT_EQ(p2.SaveType, 0);
    EXPECT_EQ(p2.CompressionType, 0);
    EXPECT_EQ(p2.CompressionRatios, 2) << "a ratio out of range changes nothing";
    const auto boxes = env.prompts().messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, Icon::None);
    EXPECT_EQ(boxes[0].title, platform::appTitle());
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("初始化导出档案包参数出错! Error-")));
}

// Inside the wizard the page follows the format ticked on page 1: JPG leaves
// one file per page only, and a click on the greyed option changes nothing;
// back on page 1 another format offers both again.
TEST_F(WizardTest, FileModePageFollowsTheFormatTickedOnPageOne)
{
    saveGoodSettings();
    // The saved name format holds only 文档名称, so with one file per document the files are named A01
    // to A03 with no page number.
    exporttest::writeCommit({ { "ReNameFormat", "文档名称" } });
    threeDocuments();
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01", "A02", "A03" };
    w.show();
    QWidget* page1 = child(&w, pageName(1));
    QWidget* page2 = child(&w, pageName(2));
    testenv::clickOption(page1, QStringLiteral("optSaveFileType(1)"));
    clickOn(&w, "cmdNext");
    ASSERT_EQ(w.CurrentStep(), 2);
    EXPECT_FALSE(child(page2, "optSaveType(1)")->isEnabled());
    testenv::clickOption(page2, QStringLiteral("optSaveType(1)"));
    EXPECT_TRUE(ticked(page2, "optSaveType(0)"));

    clickOn(&w, "cmdPre");
    ASSERT_EQ(w.CurrentStep(), 1);
    testenv::clickOption(page1, QStringLiteral("optSaveFileType(2)"));
    clickOn(&w, "cmdNext");
    ASSERT_EQ(w.CurrentStep(), 2);
    EXPECT_TRUE(child(page2, "optSaveType(1)")->isEnabled());
    EXPECT_TRUE(ticked(page2, "optSaveType(0)")) << "the choice stays";
    testenv::clickOption(page2, QStringLiteral("optSaveType(1)"));
    EXPECT_TRUE(ticked(page2, "optSaveType(1)"));

    // Finish writes one PDF per document plus the statistics .csv, and saves SaveType as the text
    // "1".
    clickOn(&w, "cmdFinish");
    EXPECT_TRUE(w.IsCommitSuccess);
    EXPECT_EQ(exporttest::files(out), QStringList({ "A01.pdf", "A02.pdf", "A03.pdf", "扫描工作量统计.csv" }));
    EXPECT_EQ(exporttest::readCommit("SaveType"), "1");
}

// "不压缩" clicked greys the ratios, "压缩" offers them again; the ratio
// clicked is the one saved with the export.
TEST_F(WizardTest, CompressionClickedOnThePageGreysTheRatiosAndIsSaved)
{
    saveGoodSettings();
    exporttest::makeDocument("A01", 1);
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01" };
    w.show();
    clickOn(&w, "cmdNext");
    QWidget* page2 = child(&w, pageName(2));
    // Option 1 of the compression type greys the whole Frame4 and with it each ratio option
    // inside; option 0 enables them again.
    testenv::clickOption(page2, QStringLiteral("optCompressionType(1)"));
    EXPECT_FALSE(child(page2, "Frame4")->isEnabled());
    EXPECT_FALSE(child(page2, "optCompressionRatios(2)")->isEnabled());
    testenv::clickOption(page2, QStringLiteral("optCompressionType(0)"));
    EXPECT_TRUE(child(page2, "Frame4")->isEnabled());
    testenv::clickOption(page2, QStringLiteral("optCompressionRatios(2)"));
    EXPECT_TRUE(ticked(page2, "optCompressionRatios(2)"));

    clickOn(&w, "cmdFinish");
    EXPECT_TRUE(w.IsCommitSuccess);
    EXPECT_EQ(exporttest::readCommit("CompressionType"), "0");
    EXPECT_EQ(exporttest::readCommit("CompressionRatios"), "2");
}

} // namespace
