// A scan stack killed at a random moment (kill -9 of a child process): the
// page list on disk names every page kept but at most the one in flight,
// every page file on disk is whole, and after the start-up clean-up no
// partial file is left while a page the list does not name is still there
// and logged.
#include "ScanFlowFixture.h"
#include "ScanTestPages.h"

#include "imaging/ImageControl.h"
#include "platform/FileSystem.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlImageProcess.h"
#include "support/LogText.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

using namespace scantest;

namespace {

const char kChildFolder[] = "TESSAROLL_SCAN_STACK_APP";
const int kStackPages = 400;

using testenv::logText;

QStringList tifFiles(const QString& folder)
{
    return QDir(folder).entryList({ QStringLiteral("*.tif") }, QDir::Files, QDir::Name);
}

QStringList hiddenFiles(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (QFileInfo(p).fileName().startsWith(QLatin1Char('.')))
            found << p;
    }
    return found;
}

} // namespace

// Run only as the child of the test below: appends a long stack of pages to
// document D1 of batch b1 in the application folder it is given.
TEST(ScanStackChild, DISABLED_AppendsALongStack)
{
    const QString app = qEnvironmentVariable(kChildFolder);
    ASSERT_FALSE(app.isEmpty());
    mdlGlobal::InitGlobalVariable(app);
    mdlGlobal::CurrentBatchPath = app + QStringLiteral("/Batchs/b1");
    scanner::FakePageSource source;
    imaging::ImageControl preview;
    imaging::ImageControl imgCrop;
    RecordingWorkspace workspace;
    ScannerConnection connection(source);
    ScanPageHandler handler(preview, imgCrop, workspace);
    ScanCommandFlow flow(workspace, connection, handler);
    ScannedPageShape shape;
    shape.width = 240;
    shape.height = 320;
    for (int i = 0; i < kStackPages; ++i)
        source.addPage(drawPage(shape));
    workspace.load(QStringLiteral("D1"), 1);
    ASSERT_EQ(workspace.selected, 1);
    flow.AppendPageFromScan();
}

class ScanStackKill : public ::testing::TestWithParam<int> { };

TEST_P(ScanStackKill, LosesAtMostThePageInFlight)
{
    testenv::TestEnv env;
    mdlGlobal::InitGlobalVariable(env.appFolder());
    const QString doc = mdlGlobal::BatchRootPath + QStringLiteral("/b1/D1");
    QDir().mkpath(doc);
    for (const char* name : { "P1", "P2" }) {
        imaging::ImageControl page;
        ScannedPageShape shape;
        shape.width = 240;
        shape.height = 320;
        page.assignHandle(drawPage(shape));
        ASSERT_TRUE(mdlImageProcess::SaveImageEx(page, doc + QLatin1Char('/') + name + ".tif", true, false));
    }
    testenv::writeBytes(doc + QStringLiteral("/Doc.dat"), "P1$P2$");
    const QByteArray p1 = testenv::readBytes(doc + QStringLiteral("/P1.tif"));

    QProcess child;
    QProcessEnvironment childEnv = QProcessEnvironment::systemEnvironment();
    childEnv.insert(QString::fromLatin1(kChildFolder), env.appFolder());
    childEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(childEnv);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=ScanStackChild.DISABLED_AppendsALongStack") });
    ASSERT_TRUE(child.waitForStarted());
    // Once the stack has begun, wait the trial's time and kill.
    QElapsedTimer t;
    t.start();
    while (tifFiles(doc).size() <= 2 && child.state() == QProcess::Running && t.elapsed() < 60000)
        QThread::msleep(1);
    QThread::msleep(GetParam());
    const bool killedInTheMiddle = child.state() == QProcess::Running;
    child.kill();
    child.waitForFinished();
    EXPECT_TRUE(killedInTheMiddle) << "the stack ended before the kill";

    // Every page file on disk is a whole page, and the pages of before the
    // stack are untouched.
    EXPECT_EQ(testenv::readBytes(doc + QStringLiteral("/P1.tif")), p1);
    const QStringList pages = tifFiles(doc);
    EXPECT_GT(pages.size(), 2);
    for (const QString& f : pages) {
        imaging::ImageControl back;
        back.load(doc + QLatin1Char('/') + f);
        EXPECT_EQ(back.lastError(), 0) << f.toStdString();
    }

    mdlFolderAndFile::recoverInterrupted({ mdlGlobal::BatchRootPath, mdlGlobal::CommittedBatchRootPath });
    EXPECT_EQ(hiddenFiles(mdlGlobal::BatchRootPath), QStringList());
    EXPECT_EQ(tifFiles(doc), pages) << "a page file went";
    // The list was saved after every kept page: it holds the pages of before
    // the stack and every scanned page but at most the one in flight, each
    // of them on disk.
    mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
    Document d;
    ASSERT_TRUE(d.LoadDocument(QStringLiteral("D1")));
    ASSERT_GE(d.PageCount(), 2);
    EXPECT_EQ(d.GetPage(1), QStringLiteral("P1"));
    EXPECT_EQ(d.GetPage(2), QStringLiteral("P2"));
    QStringList named;
    for (int i = 1; i <= d.PageCount(); ++i) {
        named << d.GetPage(i) + QStringLiteral(".tif");
        EXPECT_TRUE(pages.contains(named.back())) << named.back().toStdString();
    }
    QStringList unnamed;
    for (const QString& f : pages) {
        if (!named.contains(f))
            unnamed << f;
    }
    EXPECT_LE(unnamed.size(), 1) << unnamed.join(' ').toStdString();
    const QString log = logText(env.appFolder());
    for (const QString& f : unnamed)
        EXPECT_TRUE(log.contains(QStringLiteral("已保留：") + doc + QLatin1Char('/') + f)) << f.toStdString();
    mdlGlobal::CurrentBatchPath.clear();
}

INSTANTIATE_TEST_SUITE_P(AfterMilliseconds, ScanStackKill, ::testing::Values(0, 7, 30),
    [](const auto& info) { return "ms" + std::to_string(info.param); });
