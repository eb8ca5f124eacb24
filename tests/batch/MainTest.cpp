#include "batch/Main.h"

#include "BatchTestSupport.h"
#include "batch/frmMain.h"
#include "store/mdlGlobal.h"
#include "support/LogText.h"
#include "support/TestEnv.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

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

// The start-up after a crash: partial files of cut-short writes go, a page
// that no list names stays and is logged, and a batch whose name is not
// valid UTF-8 is kept out of the list (logged), so no command can reach it.
TEST(Main, CleansUpAfterACrashAndListsOnlyReadableBatches)
{
    testenv::TestEnv env;
    const QString doc = env.path("Batchs/b1/D1");
    testenv::writeBytes(doc + "/Doc.dat", "P1$");
    testenv::writeBytes(doc + "/P1.tif", "1");
    testenv::writeBytes(doc + "/P2.tif", "2");
    testenv::writeBytes(doc + "/.P3.tif.part", "half");
    const QByteArray raw = QFile::encodeName(env.path("Batchs")) + "/b\xe9";
    ASSERT_EQ(::mkdir(raw.constData(), 0755), 0);
    std::unique_ptr<frmMain> w = Main();
    EXPECT_EQ(batchtest::tree(env.path("Batchs/b1")),
        QStringList({ "D1/", "D1/Doc.dat", "D1/P1.tif", "D1/P2.tif" }));
    EXPECT_EQ(
        batchtest::names(batchtest::child<QTreeWidget>(w.get(), "lstBatchView")), QStringList({ "b1" }));
    const QString log = testenv::logText(env);
    EXPECT_TRUE(log.contains(doc + "/P2.tif"));
    EXPECT_TRUE(log.contains(QStringLiteral("不列出：") + env.path("Batchs/b")));
    EXPECT_TRUE(env.prompts().calls().empty());
    // The temporary folder cannot remove what it cannot name.
    ::rmdir(raw.constData());
}

} // namespace
