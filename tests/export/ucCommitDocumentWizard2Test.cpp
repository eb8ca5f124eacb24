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
    p2.SettingVariable(1, 1, 2);
    EXPECT_EQ(p2.SaveType, 1);
    EXPECT_EQ(p2.CompressionType, 1);
    EXPECT_EQ(p2.CompressionRatios, 2);
    EXPECT_FALSE(child(&p2, "Frame4")->isEnabled()) << "不压缩 greys the ratios";
    EXPECT_TRUE(ticked(&p2, "optCompressionRatios(2)"));

    p2.InitWizard(1);
    EXPECT_EQ(p2.SaveType, 0);
    EXPECT_TRUE(ticked(&p2, "optSaveType(0)"));
    EXPECT_FALSE(child(&p2, "optSaveType(1)")->isEnabled());
    p2.InitWizard(0);
    EXPECT_TRUE(child(&p2, "optSaveType(1)")->isEnabled());
    EXPECT_TRUE(ticked(&p2, "optSaveType(0)")) << "the choice stays";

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

} // namespace
