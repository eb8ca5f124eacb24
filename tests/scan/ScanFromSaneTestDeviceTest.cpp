// A new-document scan from SANE's own test device, through the real SANE
// code path: its feeder gives ten grey grid pages at 150 dpi.
#include "ScanFlowFixture.h"

#include "scanner/SaneSource.h"
#include "support/SaneTestDevice.h"

#include <QFile>

using namespace scantest;

namespace {

bool isTiff(const QByteArray& head)
{
    return head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4));
}

} // namespace

TEST(ScanFromSaneTestDevice, TenFeederPagesBecomeADocumentOfTenPages)
{
    // Grey grid pages at 150 dpi, 80 x 100 mm: large enough for the blank test.
    ASSERT_TRUE(testenv::useSaneTestDevice({ { QStringLiteral("mode"), QStringLiteral("Gray") },
        { QStringLiteral("depth"), QStringLiteral("8") } }));
    // The flow writes into the global current batch path, so the test makes its own application
    // folder and batch b1 before building anything.
    testenv::TestEnv env;
    mdlGlobal::InitGlobalVariable(env.appFolder());
    const QString batch = env.path(QStringLiteral("Batchs/b1"));
    QDir().mkpath(batch);
    mdlGlobal::CurrentBatchPath = batch;

    scanner::SaneSource source;
    source.refreshDevices();
    // findDevice gives a negative index when SANE does not list "test:0" after the refresh.
    const int index = source.findDevice(QStringLiteral("test:0"));
    ASSERT_GE(index, 0);
    ASSERT_TRUE(source.setCurrentDevice(index));
    imaging::ImageControl preview, imgCrop;
    RecordingWorkspace workspace;
    ScannerConnection connection(source);
    ScanPageHandler handler(preview, imgCrop, workspace);
    ScanCommandFlow flow(workspace, connection, handler);
    workspace.label = connection.ScannerName();
    workspace.newDocumentId = QStringLiteral("Sane10");
    // Single sided: the handler tests show the blank-page drop acts only on double-sided scans, so
    // none of the ten pages can be dropped.
    flow.setScanDuplex(0);

    ASSERT_TRUE(flow.ScanNewDocument());

    // The document created as "Sane10" is looked for in the lower-case folder "sane10".
    const QString folder = batch + QStringLiteral("/sane10/");
    const QStringList names
        = QString::fromUtf8(testenv::readBytes(folder + QStringLiteral("Doc.dat"))).split(QLatin1Char('$'));
    ASSERT_EQ(names.size(), 11); // ten names, each followed by "$"
    for (int i = 0; i < 10; ++i) {
        const QString path = folder + names[i] + QStringLiteral(".tif");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        // A TIFF file starts with "II*\0" (little-endian) or "MM\0*" (big-endian); see isTiff.
        EXPECT_TRUE(isTiff(f.read(4)));
        imaging::ImageControl page;
        page.load(path);
        ASSERT_EQ(page.lastError(), 0);
        // The pages must come back as 8-bit grey at 150 dpi. 80 mm at 150 dpi is 80 / 25.4 × 150 ≈
        // 472 pixels, above the 300 checked.
        EXPECT_EQ(page.bitsPerPixel(), 8);
        EXPECT_EQ(page.xResolution(), 150);
        EXPECT_GT(page.width(), 300);
    }
    // A scan that went through cleanly raised no message box.
    EXPECT_TRUE(env.prompts().messages().empty());
    // Clears the global batch path so later tests in the process do not write into this test's
    // folder.
    mdlGlobal::CurrentBatchPath.clear();
}
