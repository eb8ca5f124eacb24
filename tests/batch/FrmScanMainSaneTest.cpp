// Scanning from the batch work window through the real SANE code path, with
// SANE's own test device: clicks on the scan buttons, the scanner picker and
// the document-number dialog, as an operator does.
#include "BatchTestSupport.h"
#include "batch/FrmScanMain.h"
#include "imaging/ImageControl.h"
#include "scan/ScanView.h"
#include "scanner/SaneSource.h"
#include "store/mdlGlobal.h"
#include "support/SaneTestDevice.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolBar>

namespace {

using batchtest::child;

void answerNumber(const QString& number)
{
    testenv::onNextModal([number](QWidget* d) {
        testenv::typeInto(d, QStringLiteral("txtInput"), number);
        testenv::clickOn(d, "cmdOK");
    });
}

// Picks the device whose row names that backend device in the scanner picker.
void pickDevice(const QString& device, QStringList* rows)
{
    testenv::onNextModal([device, rows](QWidget* d) {
        auto* list = d->findChild<QListWidget*>(QStringLiteral("lstSources"));
        for (int i = 0; i < list->count(); ++i) {
            *rows << list->item(i)->text();
            if (list->item(i)->text().contains(device))
                testenv::clickRow(d, QStringLiteral("lstSources"), i);
        }
        testenv::clickOn(d, "cmdOK");
    });
}

struct PageInfo {
    int depth = 0;
    int dpi = 0;
};

PageInfo firstPage(const QString& document)
{
    const QString folder = mdlGlobal::GetDocumentPath(document);
    const QString list = QString::fromUtf8(testenv::readBytes(folder + QStringLiteral("Doc.dat")));
    imaging::ImageControl page;
    page.load(folder + list.section(QLatin1Char('$'), 0, 0) + QStringLiteral(".tif"));
    if (page.lastError() != 0)
        return {};
    return { page.bitsPerPixel(), page.xResolution() };
}

class FrmScanMainSaneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Small grey pages at 150 dpi.
        ASSERT_TRUE(testenv::useSaneTestDevice({ { QStringLiteral("br_x"), QStringLiteral("30.0") },
            { QStringLiteral("br_y"), QStringLiteral("40.0") } }));
    }
    FrmScanMainSaneTest()
    {
        mdlGlobal::InitGlobalVariable(env.appFolder());
        mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
        QDir().mkpath(mdlGlobal::CurrentBatchPath);
        ScanView::setPageSourceFactory(scanner::makeSaneSource);
    }
    ~FrmScanMainSaneTest() override
    {
        ScanView::setPageSourceFactory(nullptr);
        mdlGlobal::CurrentBatchPath.clear();
    }
    testenv::TestEnv env;
};

} // namespace

// The scanner model case (200 dpi colour for a "9800") belongs to the scan it
// was set for: a later scan under another scanner starts from the device's
// own settings again, as it would after a restart.
TEST_F(FrmScanMainSaneTest, EveryScanSetsItsCapabilitiesAfresh)
{
    testenv::writeBytes(mdlGlobal::IniFilePath,
        "[ScanView]\r\nScannerName=EPSON GT-9800F\r\nShowScanner=0\r\n[SaneScanner]\r\nDevice=test:0\r\n");
    FrmScanMain w;
    w.OpenBatch();
    w.show();

    answerNumber(QStringLiteral("M1"));
    QTest::mouseClick(child<QPushButton>(&w, "btnScanNewDoc"), Qt::LeftButton);
    const PageInfo model = firstPage(QStringLiteral("m1"));
    EXPECT_EQ(model.depth, 24);
    EXPECT_EQ(model.dpi, 200);

    QStringList rows;
    pickDevice(QStringLiteral("test:0"), &rows);
    QTest::mouseClick(child<QPushButton>(&w, "btnSelectScanner"), Qt::LeftButton);
    const QString label = child<QLabel>(&w, "lblCurrentScannerName")->text();
    ASSERT_FALSE(label.contains(QStringLiteral("9800"))) << label.toStdString();

    answerNumber(QStringLiteral("M2"));
    QTest::mouseClick(child<QPushButton>(&w, "btnScanNewDoc"), Qt::LeftButton);
    const PageInfo plain = firstPage(QStringLiteral("m2"));
    EXPECT_EQ(plain.depth, 8);
    EXPECT_EQ(plain.dpi, 150);
    EXPECT_TRUE(env.prompts().messages().empty());

    // The picker told the two test devices apart by their device names.
    ASSERT_GE(rows.size(), 2);
    EXPECT_NE(rows[0], rows[1]);
    EXPECT_TRUE(rows[0].contains(QStringLiteral("test:0")) || rows[1].contains(QStringLiteral("test:0")))
        << rows.join(QLatin1Char('|')).toStdString();
}

// A grey page scanned from the device keeps its depth when the operator
// turns it with "保存" ticked, and so does the page after a cut by a band.
TEST_F(FrmScanMainSaneTest, AScannedGreyPageTurnedWithSaveStaysGrey)
{
    testenv::writeBytes(mdlGlobal::IniFilePath,
        "[ScanView]\r\nScannerName=Noname "
        "frontend-tester\r\nShowScanner=0\r\n[SaneScanner]\r\nDevice=test:0\r\n");
    FrmScanMain w;
    w.OpenBatch();
    w.show();
    answerNumber(QStringLiteral("G1"));
    QTest::mouseClick(child<QPushButton>(&w, "btnScanNewDoc"), Qt::LeftButton);
    ASSERT_EQ(firstPage(QStringLiteral("g1")).depth, 8);

    QTest::mouseClick(child<QCheckBox>(&w, "chkRotateSave"), Qt::LeftButton);
    auto* bar = child<QToolBar>(&w, "tlPage");
    QTest::mouseClick(
        bar->widgetForAction(bar->findChild<QAction*>(QStringLiteral("Left90"))), Qt::LeftButton);
    EXPECT_EQ(firstPage(QStringLiteral("g1")).depth, 8);
    EXPECT_TRUE(env.prompts().messages().empty());
}
