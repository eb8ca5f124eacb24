/*
 * Tests the file-format page both alone and inside the wizard. Alone, an out-of-range format falls
 * back to 0. In the wizard, the option clicked on page 1 decides the exported file type (pdf for
 * option 2) and the SaveFileType saved afterwards.
 */
#include "export/ucCommitDocumentWizard1.h"

#include "WizardFixture.h"

#include <gtest/gtest.h>

using platform::Icon;

namespace {

using namespace wizardtest;

TEST_F(PagesTest, FormatPageLoadsOnlyItsThreeValues)
{
    ucCommitDocumentWizard1 p1;
    // The out-of-range 7 ends as format 0 with its option ticked.
    p1.SettingVariable(7);
    EXPECT_EQ(p1.SaveFileType, 0);
    EXPECT_TRUE(ticked(&p1, "optSaveFileType(0)"));
    p1.SettingVariable(2);
    EXPECT_EQ(p1.SaveFileType, 2);
    EXPECT_TRUE(ticked(&p1, "optSaveFileType(2)"));
}

// The format ticked on the page, inside the wizard, is the one exported and
// saved.
TEST_F(WizardTest, FormatTickedOnThePageIsExportedAndSaved)
{
    saveGoodSettings();
    exporttest::makeDocument("A01", 2);
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01" };
    w.show();
    QWidget* page1 = child(&w, pageName(1));
    testenv::clickOption(page1, QStringLiteral("optSaveFileType(2)"));
    EXPECT_TRUE(ticked(page1, "optSaveFileType(2)"));
    EXPECT_FALSE(ticked(page1, "optSaveFileType(0)"));
    clickOn(&w, "cmdFinish");
    EXPECT_TRUE(w.IsCommitSuccess);
    EXPECT_EQ(exporttest::files(out), QStringList({ "A01_1.pdf", "A01_2.pdf", "扫描工作量统计.csv" }));
    EXPECT_EQ(exporttest::readCommit("SaveFileType"), "2");
}

} // namespace
