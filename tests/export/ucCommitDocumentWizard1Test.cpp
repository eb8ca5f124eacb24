#include "export/ucCommitDocumentWizard1.h"

#include "WizardFixture.h"

#include <gtest/gtest.h>

using platform::Icon;

namespace {

using namespace wizardtest;

TEST_F(PagesTest, FormatPageLoadsOnlyItsThreeValues)
{
    ucCommitDocumentWizard1 p1;
    p1.SettingVariable(7);
    EXPECT_EQ(p1.SaveFileType, 0);
    EXPECT_TRUE(ticked(&p1, "optSaveFileType(0)"));
    p1.SettingVariable(2);
    EXPECT_EQ(p1.SaveFileType, 2);
    EXPECT_TRUE(ticked(&p1, "optSaveFileType(2)"));
}

} // namespace
