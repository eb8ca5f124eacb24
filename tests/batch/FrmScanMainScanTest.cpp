// Scanning from the batch work window, on a scripted page source.
#include "batch/FrmScanMain.h"
#include "platform/MessagePump.h"
#include "scan/ScanView.h"
#include "scanner/FakePageSource.h"
#include "store/mdlGlobal.h"
#include "support/DialogDriver.h"
#include "support/OnNextModal.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Builds a fresh 400×500, 8-bit page at 100 dpi. Each call gives a separate page.
imaging::PixHandle whitePage()
{
    imaging::PixHandle p = imaging::PixHandle::create(400, 500, 8);
    p.setResolution(100, 100);
    return p;
}

// Types the number into the next modal dialog and presses "确定".
void answerNumber(const QString& number)
{
    // This must be registered before the click that opens the number dialog, because the dialog is
    // modal.
    testenv::onNextModal<QDialog>([number](QDialog* d) {
        testenv::typeInto(d, QStringLiteral("txtInput"), number);
        testenv::clickOn(d, "cmdOK");
    });
}

class FrmScanMainScanTest : public ::testing::Test {
protected:
    FrmScanMainScanTest()
    {
        mdlGlobal::InitGlobalVariable(env.appFolder());
        // Each page source built holds two pages, so a scan of a new document ends with PageCount
        // 2.
        ScanView::setPageSourceFactory([]() -> std::unique_ptr<scanner::PageSource> {
            auto f = std::make_unique<scanner::FakePageSource>();
            f->addPage(whitePage());
            f->addPage(whitePage());
            return f;
        });
        const QString batch = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
        // A1 and A2 each get a one-page list. The batch therefore opens with two rows, and a newly
        // scanned document becomes the third row.
        for (const char* doc : { "A1", "A2" })
            testenv::writeBytes(
                batch + QLatin1Char('/') + QLatin1String(doc) + QStringLiteral("/Doc.dat"), "P1$");
        mdlGlobal::CurrentBatchPath = batch;
        // The scanner chosen in an earlier run, without its settings dialog.
        testenv::writeBytes(
            mdlGlobal::IniFilePath, "[ScanView]\r\nShowScanner=0\r\n[SaneScanner]\r\nDevice=fake:0\r\n");
    }
    ~FrmScanMainScanTest() override
    {
        // The factory is cleared so that later tests do not build the two-page source.
        ScanView::setPageSourceFactory(nullptr);
        mdlGlobal::CurrentBatchPath.clear();
    }
    testenv::TestEnv env;
};

} // namespace

TEST_F(FrmScanMainScanTest, ANewScannedDocumentBecomesTheLastRowAndIsSelected)
{
    FrmScanMain w;
    w.OpenBatch();
    auto* list = w.findChild<QTreeWidget*>(QStringLiteral("lstView"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    auto* scan = w.findChild<ScanView*>();
    ASSERT_NE(scan, nullptr);
    answerNumber(QStringLiteral("B7"));
    // The handler is called directly; the window is never shown.
    scan->btnScanNewDoc_Click();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("B7"));
    EXPECT_EQ(list->currentItem(), list->topLevelItem(2));
    EXPECT_EQ(scan->PageCount(), 2);
}

TEST_F(FrmScanMainScanTest, TheWindowDoesNotCloseWhileAScanRuns)
{
    FrmScanMain w;
    w.OpenBatch();
    w.show();
    {
        // While the guard object lives, close() leaves the window visible. Once the guard leaves
        // scope, the same call hides the window.
        platform::BusyGuard scanning;
        w.close();
        EXPECT_TRUE(w.isVisible());
    }
    w.close();
    EXPECT_FALSE(w.isVisible());
}
