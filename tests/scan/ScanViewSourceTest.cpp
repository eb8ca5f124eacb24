// Where the workspace's scanner comes from.
#include "ScanViewFixture.h"

#include "scan/ScanView.h"
#include "support/DialogDriver.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using scantest::kScanButtons;
using scantest::ScanViewTest;

namespace {

// A workspace in a program that installed no page source has no scanner:
// it says so on the label, in the log, and scans nothing.
TEST_F(ScanViewTest, WithoutAnInstalledSourceThereIsNoScannerAndTheLogSaysWhy)
{
    testenv::onNextModal<QDialog>([](QDialog* d) {
        EXPECT_EQ(d->findChild<QListWidget*>(QStringLiteral("lstSources"))->count(), 0);
        testenv::clickOn(d, QStringLiteral("cmdCancel"));
    });
    child<QPushButton>("btnSelectScanner")->click();
    EXPECT_EQ(child<QLabel>("lblCurrentScannerName")->text(), QStringLiteral("选择的扫描仪不可用!"));
    for (const char* b : kScanButtons)
        EXPECT_FALSE(enabled(b)) << b;
    EXPECT_TRUE(log().contains(QStringLiteral("PageSource-Err:no page source installed")))
        << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("ScannerName-Err:no page source installed")))
        << log().toStdString();
}

} // namespace
