// Inside a caller that tells a failure itself, the file and folder routines
// log the failure they would show in a box of their own.
#include "store/RoutineBoxesToLog.h"

#include "store/mdlFolderAndFile.h"
#include "support/LogText.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using mdlFolderAndFile::RoutineBoxesToLog;

TEST(RoutineBoxesToLog, ScopesNest)
{
    EXPECT_FALSE(RoutineBoxesToLog::active());
    {
        RoutineBoxesToLog outer;
        {
            RoutineBoxesToLog inner;
            EXPECT_TRUE(RoutineBoxesToLog::active());
        }
        EXPECT_TRUE(RoutineBoxesToLog::active());
    }
    EXPECT_FALSE(RoutineBoxesToLog::active());
}

TEST(RoutineBoxesToLog, TheRoutinesBoxBecomesALogLineUnderItsName)
{
    testenv::TestEnv env;
    const QString missing = env.path(QStringLiteral("none"));
    const QString target = env.path(QStringLiteral("copy"));
    {
        RoutineBoxesToLog logOnly;
        EXPECT_FALSE(mdlFolderAndFile::FolderCopy(missing, target));
    }
    EXPECT_TRUE(env.prompts().calls().empty());
    EXPECT_TRUE(testenv::logText(env).contains(
        QStringLiteral("FolderCopy Err:路径未找到 ") + missing + QLatin1Char(' ') + target))
        << testenv::logText(env).toStdString();
    EXPECT_TRUE(testenv::logText(env).contains(QStringLiteral("mdlFolderAndFile")));

    // Without the scope the routine shows its box.
    EXPECT_FALSE(mdlFolderAndFile::FolderCopy(missing, target));
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_EQ(env.prompts().messages()[0].title, QStringLiteral("FolderCopy"));
    EXPECT_EQ(env.prompts().messages()[0].text,
        QStringLiteral("路径未找到\n") + missing + QLatin1Char('\n') + target);
}

} // namespace
