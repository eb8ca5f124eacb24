/*
 * Tests the global paths set up from the application folder: the settings file, the two batch
 * roots, and the builders that turn an archive number and page name into paths under the open
 * batch. Each test starts from a fresh test environment, and InitGlobalVariable takes that
 * environment's folder as its root. The builders match folder and file names on disk without
 * regard to case and return the spelling found on disk. With no batch open they return empty
 * strings and write a log line.
 */
#include "store/mdlGlobal.h"
#include "platform/AppFolder.h"
#include "platform/FileSystem.h"
#include "support/TestEnv.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class GlobalTest : public ::testing::Test {
protected:
    // Runs before each test body, so every test sees the roots computed again for its own
    // temporary folder.
    void SetUp() override { mdlGlobal::InitGlobalVariable(env.appFolder()); }
    // Constructed before SetUp runs, so its folder exists when InitGlobalVariable reads it.
    testenv::TestEnv env;
};

TEST_F(GlobalTest, RootsAndSettingsFileLiveInTheApplicationFolder)
{
    EXPECT_EQ(platform::appFolder(), env.appFolder());
    EXPECT_EQ(mdlGlobal::IniFilePath, env.path("data.ini"));
    EXPECT_EQ(mdlGlobal::BatchRootPath, env.path("Batchs"));
    EXPECT_EQ(mdlGlobal::CommittedBatchRootPath, env.path("CommittedBatchs"));
    EXPECT_EQ(mdlGlobal::CurrentBatchPath, QString());
}

TEST_F(GlobalTest, BuildersFollowTheOpenBatchAndTheDisk)
{
    // The builders read CurrentBatchPath, so it must be set before any of them is called.
    mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + "/b1";
    // With no matching folder on disk, the archive number keeps its typed case. Document paths end
    // in a slash, and page paths gain the .tif suffix.
    EXPECT_EQ(mdlGlobal::GetDocumentPath("A1"), env.path("Batchs/b1/A1/"));
    EXPECT_EQ(mdlGlobal::GetPagePath("A1", "P1"), env.path("Batchs/b1/A1/P1.tif"));
    EXPECT_EQ(mdlGlobal::GetDocumentDataFile("A1"), env.path("Batchs/b1/A1/Doc.dat"));
    EXPECT_EQ(mdlGlobal::GetBatchName(), QStringLiteral("b1"));
    // Folders made in lower case are found by the typed archive number.
    QDir().mkpath(env.path("Batchs/b1/a1"));
    testenv::writeBytes(env.path("Batchs/b1/a1/P1.TIF"), "x");
    EXPECT_EQ(mdlGlobal::GetDocumentPath("A1"), env.path("Batchs/b1/a1/"));
    EXPECT_EQ(mdlGlobal::GetPagePath("A1", "P1"), env.path("Batchs/b1/a1/P1.TIF"));
    EXPECT_EQ(mdlGlobal::GetDocumentDataFile("A1"), env.path("Batchs/b1/a1/Doc.dat"));
    // A lookup that succeeds writes no log, so the Log folder is never created.
    EXPECT_FALSE(QDir(env.path("Log")).exists());
}

// The batch as the start window opens it on a later day: the roots exist on
// disk in lower case, the open batch is named in the roots' own case.
TEST_F(GlobalTest, ABatchNamedInAnotherCaseThanOnDiskHoldsItsDocuments)
{
    QDir().mkpath(env.path("batchs/b1/a1"));
    testenv::writeBytes(env.path("batchs/b1/a1/P1.tif"), "x");
    mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + "/b1";
    // The roots and the document folder are both resolved against the lower-case names on disk,
    // whatever case the archive number is typed in.
    EXPECT_EQ(mdlGlobal::GetDocumentPath("a1"), env.path("batchs/b1/a1/"));
    EXPECT_EQ(mdlGlobal::GetPagePath("a1", "P1"), env.path("batchs/b1/a1/P1.tif"));
    EXPECT_EQ(mdlGlobal::GetDocumentDataFile("A1"), env.path("batchs/b1/a1/Doc.dat"));
    EXPECT_TRUE(mdlGlobal::isPageInside("a1", "P1"));
    EXPECT_FALSE(QDir(env.path("Log")).exists());
}

TEST_F(GlobalTest, NoOpenBatchGivesEmptyPathsAndALogLine)
{
    EXPECT_EQ(mdlGlobal::GetDocumentPath("A1"), QString());
    EXPECT_EQ(mdlGlobal::GetPagePath("A1", "P1"), QString());
    EXPECT_EQ(mdlGlobal::GetDocumentDataFile("A1"), QString());
    EXPECT_EQ(mdlGlobal::GetBatchName(), QString());
    const QDir logDir(env.path("Log"));
    // All the messages go to a single log file.
    ASSERT_EQ(logDir.entryList(QDir::Files).size(), 1);
    const QString log
        = QString::fromUtf8(testenv::readBytes(logDir.filePath(logDir.entryList(QDir::Files)[0])));
    // The message is counted three times for the four calls made above.
    EXPECT_EQ(log.count("mdlGlobal:没有打开的档案包"), 3);
    // A batch path that ends in a separator has an empty last component, so no batch name comes
    // from it.
    mdlGlobal::CurrentBatchPath = "/x/";
    EXPECT_EQ(mdlGlobal::GetBatchName(), QString());
    mdlGlobal::CloseGlobalVariable();
}

} // namespace
