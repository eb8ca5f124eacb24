// The scanner box of the workspace: the scanner label, the scan options and
// the scan buttons' states, on a scripted page source.
#include "ScanViewFixture.h"
#include "ScanViewScannerFixture.h"

#include "platform/PrivateProfile.h"
#include "scan/ScanView.h"
#include "scan/ScannerConnection.h"
#include "scanner/FakePageSource.h"
#include "store/mdlGlobal.h"
#include "support/DialogDriver.h"
#include "support/TestEnv.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using scanner::DeviceInfo;
using scantest::FakeFactory;
using scantest::kScanButtons;
using scantest::ScanViewScannerBoxTest;
using scantest::ScanViewTest;

namespace {

TEST_F(ScanViewScannerBoxTest, AChosenScannerIsShownKeptAndEnablesTheNewDocumentButtons)
{
    // Two devices; the dialog handler clicks the second list item, so "Acme Two" with device "b:0"
    // is the expected choice.
    FakeFactory factory({ { QStringLiteral("a:0"), QStringLiteral("Acme"), QStringLiteral("One"), {} },
                            { QStringLiteral("b:0"), QStringLiteral("Acme"), QStringLiteral("Two"), {} } },
        0);
    ScanView view;
    testenv::onNextModal<QDialog>([](QDialog* d) {
        if (auto* list = testenv::child<QListWidget>(d, QStringLiteral("lstSources")))
            QTest::mouseClick(
                list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        testenv::clickOn(d, QStringLiteral("cmdOK"));
    });
    view.resize(1200, 900);
    view.setShowScanProfile(true);
    view.show();
    auto* select = child<QPushButton>(view, "btnSelectScanner");
    // The button is clicked at its centre, as an operator would click it, rather than by calling
    // SelectScanner.
    QTest::mouseClick(select, Qt::LeftButton, {}, select->rect().center());
    EXPECT_EQ(child<QLabel>(view, "lblCurrentScannerName")->text(), QStringLiteral("Acme Two"));
    EXPECT_EQ(labelColour(view), QColor(Qt::black));
    // With a scanner chosen but no document open, only the two new-document buttons become
    // enabled; the append and insert buttons stay off.
    EXPECT_TRUE(enabled(view, "btnScanNewDoc"));
    EXPECT_TRUE(enabled(view, "btnDoubleScanNewDoc"));
    EXPECT_FALSE(enabled(view, "btnScanAppendPage"));
    EXPECT_FALSE(enabled(view, "btnDoubleScanInsertPage"));
    // The chosen device's ID, not its shown name, is stored under SaneScanner/Device in the ini
    // file.
    EXPECT_EQ(platform::ini::readString(
                  mdlGlobal::IniFilePath, QStringLiteral("SaneScanner"), QStringLiteral("Device"), QString()),
        QStringLiteral("b:0"));
    // The source stays open after its name was read.
    EXPECT_TRUE(factory.source->isOpen());
}

TEST_F(ScanViewScannerBoxTest, WithoutAScannerTheLabelSaysSoAndEveryScanButtonIsOff)
{
    // No devices at all, and the selection dialog is cancelled.
    FakeFactory factory(QList<DeviceInfo> {}, -1);
    ScanView view;
    testenv::onNextModal<QDialog>([](QDialog* d) { testenv::clickOn(d, QStringLiteral("cmdCancel")); });
    view.SelectScanner();
    EXPECT_EQ(child<QLabel>(view, "lblCurrentScannerName")->text(), QStringLiteral("选择的扫描仪不可用!"));
    EXPECT_EQ(labelColour(view), QColor(Qt::red));
    // All six scan buttons, single and double, are checked.
    for (const char* b : kScanButtons)
        EXPECT_FALSE(enabled(view, b)) << b;
}

// The label's "no scanner" messages are status texts, never a scanner's
// name: one stored by an earlier version counts as no scanner, and none is
// written back.
TEST_F(ScanViewTest, AStoredStatusMessageIsNoScannerName)
{
    // The ini file holds a status text where a scanner name belongs.
    testenv::writeBytes(mdlGlobal::IniFilePath, "[ScanView]\r\nScannerName=选择的扫描仪不可用!\r\n");
    view.LoadSetting();
    view.setShowScanProfile(true);
    auto* label = child<QLabel>("lblCurrentScannerName");
    // The label shows the default-scanner status text in red, not the stored text, and both
    // new-document buttons stay off.
    EXPECT_EQ(label->text(), QStringLiteral("默认选择的扫描仪不可用!"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(child<QPushButton>("btnScanNewDoc")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("btnDoubleScanNewDoc")->isEnabled());
    view.SaveSetting();
    // Saving writes ScannerName as empty, so the stored status text is not carried forward.
    EXPECT_TRUE(ini().contains(QStringLiteral("ScannerName=\r\n"))) << ini().toStdString();
}

} // namespace
