#include "batch/Main.h"

#include "BatchTestSupport.h"
#include "batch/frmMain.h"
#include "imaging/ImageControl.h"
#include "imaging/TestPages.h"
#include "platform/FileSystem.h"
#include "store/SaveAsDocument.h"
#include "store/mdlGlobal.h"
#include "store/mdlINI.h"
#include "store/mdlImageProcess.h"
#include "support/CaseName.h"
#include "support/LogText.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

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

// The start-up after a crash: the working files of cut-short writes go, a page
// that no list names stays and is logged, and a batch whose name is not
// valid UTF-8 is kept out of the list (logged), so no command can reach it.
TEST(Main, CleansUpAfterACrashAndListsOnlyReadableBatches)
{
    testenv::TestEnv env;
    const QString doc = env.path("Batchs/b1/D1");
    testenv::writeBytes(doc + "/Doc.dat", "P1$");
    testenv::writeBytes(doc + "/P1.tif", "1");
    testenv::writeBytes(doc + "/P2.tif", "2");
    testenv::writeBytes(doc + "/" + platform::fs::partialName("P3.tif"), "half");
    // Only this system's working files go: the operator's hidden file stays.
    testenv::writeBytes(doc + "/.my-scan.part", "mine");
    const QByteArray raw = QFile::encodeName(env.path("Batchs")) + "/b\xe9";
    ASSERT_EQ(::mkdir(raw.constData(), 0755), 0);
    std::unique_ptr<frmMain> w = Main();
    EXPECT_EQ(batchtest::tree(env.path("Batchs/b1")),
        QStringList({ "D1/", "D1/.my-scan.part", "D1/Doc.dat", "D1/P1.tif", "D1/P2.tif" }));
    EXPECT_EQ(
        batchtest::names(batchtest::child<QTreeWidget>(w.get(), "lstBatchView")), QStringList({ "b1" }));
    const QString log = testenv::logText(env);
    EXPECT_TRUE(log.contains(doc + "/P2.tif"));
    EXPECT_TRUE(log.contains(QStringLiteral("不列出：") + env.path("Batchs/b")));
    EXPECT_TRUE(env.prompts().calls().empty());
    // The temporary folder cannot remove what it cannot name.
    ::rmdir(raw.constData());
}

const char kExportChildApp[] = "TESSAROLL_EXPORT_KILL_APP";
const char kExportChildType[] = "TESSAROLL_EXPORT_KILL_TYPE";

// Run only as the child of the test below: exports document D1 of batch b1
// as one file into the folder "out" of the application folder it is given.
TEST(ExportChild, DISABLED_ExportsALongDocument)
{
    const QString app = qEnvironmentVariable(kExportChildApp);
    ASSERT_FALSE(app.isEmpty());
    mdlGlobal::InitGlobalVariable(app);
    mdlGlobal::CurrentBatchPath = app + QStringLiteral("/Batchs/b1");
    imaging::ImageControl work;
    mdlDocumentHelper::SaveAsDocument(work, QStringLiteral("D1"),
        qEnvironmentVariableIntValue(kExportChildType), false, 0, 0, app + QStringLiteral("/out/"),
        QStringLiteral("0"), QStringLiteral("D1"));
}

struct ExportKillCase {
    const char* name;
    int type;
    const char* file;
};

class ExportKill : public ::testing::TestWithParam<ExportKillCase> { };

// A one-file export killed half-way (kill -9 of a child process): nothing
// stands under the file's name, and the hidden working files it leaves in
// the output folder of the saved settings go at the next start-up.
TEST_P(ExportKill, LeavesNoFileUnderItsNameAndStartUpRemovesTheWorkingFile)
{
    testenv::TestEnv env;
    const QString doc = env.path(QStringLiteral("Batchs/b1/D1"));
    const QString out = env.path(QStringLiteral("out"));
    QDir().mkpath(doc);
    QDir().mkpath(out);
    testpages::Canvas c(300, 200);
    c.box(20, 20, 40, 60);
    imaging::ImageControl page;
    page.assignHandle(c.toPix(1, 100));
    ASSERT_TRUE(mdlImageProcess::SaveImageEx(page, doc + QStringLiteral("/P1.tif"), true, false));
    QByteArray list = "P1$";
    for (int k = 2; k <= 4000; ++k) {
        const QString name = QStringLiteral("P%1").arg(k);
        ASSERT_EQ(::link(QFile::encodeName(doc + QStringLiteral("/P1.tif")).constData(),
                      QFile::encodeName(doc + QLatin1Char('/') + name + ".tif").constData()),
            0);
        list += name.toUtf8() + '$';
    }
    testenv::writeBytes(doc + QStringLiteral("/Doc.dat"), list);
    mdlINI::WriteINI(env.path(QStringLiteral("data.ini")), QStringLiteral("Commit"),
        QStringLiteral("SavePath"), out + QLatin1Char('/'));

    QProcess child;
    QProcessEnvironment childEnv = QProcessEnvironment::systemEnvironment();
    childEnv.insert(QString::fromLatin1(kExportChildApp), env.appFolder());
    childEnv.insert(QString::fromLatin1(kExportChildType), QString::number(GetParam().type));
    childEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(childEnv);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=ExportChild.DISABLED_ExportsALongDocument") });
    ASSERT_TRUE(child.waitForStarted());
    // Once the working file holds a few hundred pages, kill.
    const QDir outDir(out);
    auto hidden = [&outDir]() {
        return outDir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    auto written = [&]() {
        qint64 bytes = 0;
        for (const QFileInfo& f : hidden())
            bytes += f.size();
        return bytes;
    };
    QElapsedTimer t;
    t.start();
    while (written() < 200 * 1024 && child.state() == QProcess::Running && t.elapsed() < 60000)
        QThread::msleep(1);
    const bool killedInTheMiddle = child.state() == QProcess::Running;
    child.kill();
    child.waitForFinished();
    ASSERT_TRUE(killedInTheMiddle) << "the export ended before the kill";

    EXPECT_FALSE(QFileInfo::exists(out + QLatin1Char('/') + QString::fromUtf8(GetParam().file)));
    ASSERT_FALSE(hidden().isEmpty()) << "the working file stands";
    for (const QFileInfo& f : hidden())
        EXPECT_TRUE(f.fileName().startsWith(QLatin1Char('.'))) << f.fileName().toStdString();

    std::unique_ptr<frmMain> w = Main();
    EXPECT_TRUE(hidden().isEmpty()) << hidden().size();
    EXPECT_TRUE(testenv::logText(env).contains(QStringLiteral("已删除未写完的文件：") + out));
    EXPECT_TRUE(env.prompts().calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, ExportKill,
    ::testing::Values(ExportKillCase { "Tif", 0, "D1.tif" }, ExportKillCase { "Pdf", 2, "D1.pdf" }),
    testenv::rowsNamedBy(&ExportKillCase::name));

} // namespace
