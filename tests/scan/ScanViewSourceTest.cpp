// Where the workspace's scanner comes from.
#include "ScanTestPages.h"
#include "ScanViewFixture.h"
#include "ScanViewScannerFixture.h"

#include "scan/ScanView.h"
#include "scan/ScannerOptionsDialog.h"
#include "scanner/FakePageSource.h"
#include "support/DialogDriver.h"
#include "support/LogText.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using scanner::FakePageSource;
using scantest::kScanButtons;
using scantest::ScanViewTest;

namespace {

// Installs a factory that counts the sources it is asked for and makes a
// scripted one, or nothing.
class CountingFactory {
public:
    explicit CountingFactory(bool makesSource)
    {
        ScanView::setPageSourceFactory([this, makesSource]() -> std::unique_ptr<scanner::PageSource> {
            ++made;
            if (!makesSource)
                return nullptr;
            auto f = std::make_unique<FakePageSource>(
                QList<scanner::DeviceInfo> { { QStringLiteral("fake:0"), QStringLiteral("Tessaroll"),
                    QStringLiteral("Fake Scanner"), {} } },
                0);
            if (prepare)
                prepare(*f);
            return f;
        });
    }
    ~CountingFactory() { ScanView::setPageSourceFactory(nullptr); }
    CountingFactory(const CountingFactory&) = delete;
    CountingFactory& operator=(const CountingFactory&) = delete;

    int made = 0;
    std::function<void(FakePageSource&)> prepare;
};

void cancelTheNextDialog()
{
    testenv::onNextModal<QDialog>([](QDialog* d) { testenv::clickOn(d, QStringLiteral("cmdCancel")); });
}

class ScanViewSourceTest : public scantest::ScanViewScannerBoxTest { };

// A workspace in a program that installed no page source has no scanner:
// it says so on the label, in the log, and scans nothing.
TEST_F(ScanViewTest, WithoutAnInstalledSourceThereIsNoScannerAndTheLogSaysWhy)
{
    testenv::onNextModal<QDialog>([](QDialog* d) {
        EXPECT_EQ(d->findChild<QListWidget*>(QStringLiteral("lstSources"))->count(), 0);
        testenv::clickOn(d, QStringLiteral("cmdCancel"));
    });
    showPanel();
    click("btnSelectScanner");
    EXPECT_EQ(child<QLabel>("lblCurrentScannerName")->text(), QStringLiteral("选择的扫描仪不可用!"));
    for (const char* b : kScanButtons)
        EXPECT_FALSE(enabled(b)) << b;
    EXPECT_TRUE(log().contains(QStringLiteral("PageSource-Err:no page source installed")))
        << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("ScannerName-Err:no page source installed")))
        << log().toStdString();
}

// The source is made when the scanner is first used, not with the
// workspace, and then kept.
TEST_F(ScanViewSourceTest, TheSourceIsMadeWhenTheScannerIsFirstUsedAndOnlyOnce)
{
    CountingFactory factory(true);
    ScanView view;
    EXPECT_EQ(factory.made, 0);
    for (int i = 0; i < 2; ++i) {
        cancelTheNextDialog();
        view.SelectScanner();
    }
    EXPECT_EQ(factory.made, 1);
}

// An installed factory that makes nothing counts as none installed.
TEST_F(ScanViewSourceTest, AFactoryThatMakesNothingLeavesNoScannerAndTheLogSaysWhy)
{
    CountingFactory factory(false);
    ScanView view;
    cancelTheNextDialog();
    view.SelectScanner();
    EXPECT_EQ(factory.made, 1);
    EXPECT_EQ(child<QLabel>(view, "lblCurrentScannerName")->text(), QStringLiteral("选择的扫描仪不可用!"));
    for (const char* b : kScanButtons)
        EXPECT_FALSE(enabled(view, b)) << b;
    const QString log = testenv::logText(env);
    EXPECT_TRUE(log.contains(QStringLiteral("PageSource-Err:no page source installed"))) << log.toStdString();
}

// The driver dialog opens inside the running scan command, whose busy guard
// drops input to the windows: the operator's click on "确定" must still
// reach it, and the scan goes on with the settings shown.
TEST_F(ScanViewSourceTest, TheDriverDialogTakesTheOperatorsAnswerInsideTheScan)
{
    CountingFactory factory(true);
    factory.prepare = [](FakePageSource& f) {
        f.setMainOptions({ scanner::DeviceOption { "source", "Scan source",
            scanner::DeviceOption::Kind::Choice, { "Flatbed", "ADF" }, 0, 0, 0, "Flatbed" } });
        f.addPage(scantest::drawPage(scantest::ScannedPageShape()));
    };
    testenv::writeBytes(
        mdlGlobal::IniFilePath, "[ScanView]\r\nScannerName=Tessaroll Fake Scanner\r\nShowScanner=1\r\n");
    ScanView view;
    view.LoadSetting();
    ASSERT_TRUE(child<QCheckBox>(view, "chkShowScanDlg")->isChecked());
    bool asked = false;
    bool answered = false;
    testenv::onNextModal<QDialog>([&](QDialog* d) {
        testenv::onNextModal<ScannerOptionsDialog>([&](ScannerOptionsDialog* o) {
            asked = true;
            EXPECT_EQ(o->windowTitle(), QStringLiteral("扫描设置"));
            testenv::clickOn(o, QStringLiteral("cmdOK"));
            answered = !o->isVisible();
            if (!answered) {
                // Under the guard even reject() cannot close it: hide it.
                o->reject();
                o->hide();
            }
        });
        testenv::typeInto(d, QStringLiteral("txtInput"), QStringLiteral("S1"));
        testenv::clickOn(d, QStringLiteral("cmdOK"));
    });
    view.btnScanNewDoc_Click();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(answered) << "the click on 确定 was lost";
    EXPECT_EQ(view.DocumentID(), QStringLiteral("S1"));
    EXPECT_EQ(view.PageCount(), 1);
    EXPECT_TRUE(env.prompts().messages().empty()) << testenv::describeCalls(env.prompts());
}

} // namespace
