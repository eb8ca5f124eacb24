/*
 * Checks the file-picking helpers through scripted prompts: each test queues the files a dialog
 * will return, calls a helper, then reads the last recorded prompt call for its kind, title and
 * arguments. The helpers share a run-wide start folder that only the first dialog uses. Each
 * picker writes the folder of the chosen file back into the string passed in, and it leaves that
 * string alone on cancel.
 */
#include "scan/FileDialogs.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

using platform::PromptCall;

namespace {

// Returns the most recent prompt call, so the caller needs at least one call recorded first.
const PromptCall& lastCall(testenv::TestEnv& env)
{
    return env.prompts().calls().back();
}

} // namespace

TEST(FileDialogs, FirstDialogStartsInTheApplicationFolderThenInTheFolderGiven)
{
    testenv::TestEnv env;
    // Resets the run-wide start folder, so this dialog counts as the first whatever ran before it.
    FileDialogs::resetStartFolder();
    QString folder;
    env.prompts().answerFiles({ "/data/in/p1.tif", "/data/in/p2.tif" });
    EXPECT_EQ(FileDialogs::SelectImageFiles(folder), (QStringList { "/data/in/p1.tif", "/data/in/p2.tif" }));
    EXPECT_EQ(lastCall(env).kind, PromptCall::Kind::Files);
    EXPECT_EQ(lastCall(env).title, QStringLiteral("打开图像文件"));
    EXPECT_TRUE(lastCall(env).arguments.contains(env.appFolder()));
    // The folder comes back with its trailing slash: "/data/in/p1.tif" gives "/data/in/".
    EXPECT_EQ(folder, QStringLiteral("/data/in/"));

    QString empty;
    env.prompts().answerFiles({ "/x/a.png" });
    EXPECT_EQ(FileDialogs::SelectImageFile(empty), QStringLiteral("/x/a.png"));
    // This is the second dialog of the run, so the application folder is no longer passed even
    // though the folder string was empty.
    EXPECT_FALSE(lastCall(env).arguments.contains(env.appFolder())) << "only the first dialog of a run";
    EXPECT_EQ(empty, QStringLiteral("/x/"));
}

TEST(FileDialogs, CancelReturnsNothingAndKeepsTheFolder)
{
    testenv::TestEnv env;
    QString folder = QStringLiteral("/keep/");
    // An empty answer list stands for Cancel.
    env.prompts().answerFiles({});
    EXPECT_TRUE(FileDialogs::SelectImageFiles(folder).isEmpty());
    env.prompts().answerFiles({});
    EXPECT_EQ(FileDialogs::SelectImageFile(folder), QString());
    env.prompts().answerFiles({});
    EXPECT_EQ(FileDialogs::SelectExeFile(folder, "图像编辑程序"), QString());
    EXPECT_EQ(folder, QStringLiteral("/keep/"));
}

TEST(FileDialogs, ProgramPickerUsesItsTitleAndAcceptsAnyFile)
{
    testenv::TestEnv env;
    QString folder = env.appFolder();
    env.prompts().answerFiles({ "/usr/bin/gimp" });
    EXPECT_EQ(FileDialogs::SelectExeFile(folder, "图像编辑程序"), QStringLiteral("/usr/bin/gimp"));
    EXPECT_EQ(lastCall(env).title, QStringLiteral("图像编辑程序"));
    // The program picker's filter is "(*)", so any file can be picked.
    EXPECT_TRUE(lastCall(env).arguments.contains(QStringLiteral("应用程序 (*)")));
    EXPECT_EQ(folder, QStringLiteral("/usr/bin/"));
}

TEST(FileDialogs, ImageFilterListsTheFormatsInOrder)
{
    // The filter entries are joined by ";;". There are six of them, and the combined entry comes
    // first.
    const QStringList parts = FileDialogs::imageFilter().split(";;");
    ASSERT_EQ(parts.size(), 6);
    EXPECT_TRUE(parts[0].startsWith(QStringLiteral("所有支持的图像格式 (")));
    EXPECT_EQ(parts[3], QStringLiteral("JPEG 图像 (*.jpg *.jpeg)"));
}

TEST(FileDialogs, FolderOfPath)
{
    EXPECT_EQ(FileDialogs::GetFolderOfPath("/a/b/c.tif"), QStringLiteral("/a/b/"));
    // A path ending in a slash is its own folder. A bare name or an empty string has no folder and
    // gives an empty QString.
    EXPECT_EQ(FileDialogs::GetFolderOfPath("/a/b/"), QStringLiteral("/a/b/"));
    EXPECT_EQ(FileDialogs::GetFolderOfPath("c.tif"), QString());
    EXPECT_EQ(FileDialogs::GetFolderOfPath(""), QString());
}
