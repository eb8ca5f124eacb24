#include "batch/Main.h"

#include "BatchTestSupport.h"
#include "batch/frmMain.h"
#include "store/mdlGlobal.h"
#include "support/TestEnv.h"

namespace {

TEST(Main, SetsThePathsAndShowsTheStartWindow)
{
    testenv::TestEnv env;
    mdlGlobal::CurrentBatchPath = QStringLiteral("/left over");
    std::unique_ptr<frmMain> w = Main();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(mdlGlobal::IniFilePath, env.path("data.ini"));
    EXPECT_EQ(mdlGlobal::CommittedBatchRootPath, env.path("CommittedBatchs"));
    EXPECT_TRUE(mdlGlobal::CurrentBatchPath.isEmpty());
    // Only the start window's load creates a folder: the missing working root.
    EXPECT_EQ(mdlGlobal::BatchRootPath, env.path("batchs"));
    EXPECT_EQ(batchtest::tree(env.appFolder()), QStringList { QStringLiteral("batchs/") });
    EXPECT_TRUE(env.prompts().calls().empty());
}

} // namespace
