/*
 * Drives the scanner options dialog, installed on a FakePageSource through
 * ScannerOptionsDialog::hook. feederWithOptions builds an open source with one page, a choice
 * option and a numeric option, and sets the show-UI flag so every acquire opens the dialog first.
 * Each test queues a script with onNextModal that acts on the modal dialog once it appears, then
 * calls acquire. Results are read from the acquire outcome and from the source's call log, where
 * each applied option appears as setOption(name,value).
 */
#include "scan/ScannerOptionsDialog.h"

#include "scanner/FakePageSource.h"
#include "support/DialogDriver.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using scanner::AcquireOutcome;
using scanner::DeviceOption;
namespace {

// The source option starts on ADF, the second of its two choices. The resolution option starts at
// 300 with an upper bound of 600. The hook is made with no parent widget.
scanner::FakePageSource feederWithOptions()
{
    scanner::FakePageSource f;
    DeviceOption source { "source", "Scan source", DeviceOption::Kind::Choice, { "Flatbed", "ADF" }, 0, 0, 0,
        "ADF" };
    DeviceOption resolution { "resolution", "Scan resolution", DeviceOption::Kind::Number, {}, 50, 600, 1,
        "300" };
    f.setMainOptions({ source, resolution });
    f.addPage(imaging::PixHandle::create(8, 8, 8));
    f.setOptionsDialog(ScannerOptionsDialog::hook(nullptr));
    f.setShowUI(true);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(f.open());
    return f;
}

} // namespace

TEST(ScannerOptionsDialog, ShowsTheDeviceSettingsAndAppliesTheOperatorsChoice)
{
    testenv::TestEnv env;
    scanner::FakePageSource f = feederWithOptions();
    testenv::onNextModal<QDialog>([](QDialog* d) {
        // The dialog shows Chinese captions for the device's values, so the combo's text differs
        // from the raw value ADF.
        EXPECT_EQ(d->windowTitle(), QStringLiteral("扫描设置"));
        auto* source = d->findChild<QComboBox*>("cbo_source");
        auto* resolution = d->findChild<QDoubleSpinBox*>("spn_resolution");
        ASSERT_TRUE(source && resolution);
        EXPECT_EQ(source->currentText(), QStringLiteral("自动进纸器"));
        EXPECT_EQ(resolution->value(), 300);
        EXPECT_EQ(resolution->maximum(), 600);
        // The glass picked with the arrow key, 200 typed over the resolution
        // and left with Tab (the focus moves only in the active window).
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        // Up moves from row 1 (ADF) to row 0 (Flatbed). The keys reach the widgets only once the
        // window is active, hence the wait above.
        source->setFocus();
        QTest::keyClick(source, Qt::Key_Up);
        resolution->setFocus();
        // Ctrl+A selects the existing 300 so that the typed digits replace it instead of being
        // appended. The Tab that follows makes the spin box commit 200.
        QTest::keyClick(resolution, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(resolution, QStringLiteral("200"));
        QTest::keyClick(resolution, Qt::Key_Tab);
        testenv::clickOn(d, "cmdOK");
    });
    // An empty callback is passed, yet the single scripted page is still counted as delivered.
    const AcquireOutcome out = f.acquire({});
    EXPECT_EQ(out.end, AcquireOutcome::End::NoMorePages);
    EXPECT_EQ(out.pagesDelivered, 1);
    // Options are applied under the device's own names and values, not under the captions the
    // dialog shows.
    EXPECT_TRUE(f.calls().contains("setOption(source,Flatbed)"));
    EXPECT_TRUE(f.calls().contains("setOption(resolution,200)"));
}

TEST(ScannerOptionsDialog, CancelOrCloseCancelsTheScan)
{
    testenv::TestEnv env;
    scanner::FakePageSource f = feederWithOptions();
    // The cancel button and a plain window close must both end the acquisition as Cancelled before
    // any page is delivered.
    testenv::onNextModal<QDialog>([](QDialog* d) { testenv::clickOn(d, "cmdCancel"); });
    EXPECT_EQ(f.acquire({}).end, AcquireOutcome::End::Cancelled);
    testenv::onNextModal<QDialog>([](QDialog* d) { d->close(); });
    const AcquireOutcome out = f.acquire({});
    EXPECT_EQ(out.end, AcquireOutcome::End::Cancelled);
    EXPECT_EQ(out.pagesDelivered, 0);
}

// Every caption of the dialog is Chinese, like every other text of the
// system; the device's own option and value names stay behind them.
TEST(ScannerOptionsDialog, CaptionsAreChinese)
{
    testenv::TestEnv env;
    scanner::FakePageSource f = feederWithOptions();
    // Replaces the options set by feederWithOptions with source, mode and resolution, so there is
    // one caption for each.
    f.setMainOptions({ DeviceOption { "source", "Scan source", DeviceOption::Kind::Choice,
                           { "Flatbed", "Automatic Document Feeder" }, 0, 0, 0, "Flatbed" },
        DeviceOption { "mode", "Scan mode", DeviceOption::Kind::Choice, { "Lineart", "Gray", "Color" }, 0, 0,
            0, "Gray" },
        DeviceOption {
            "resolution", "Scan resolution", DeviceOption::Kind::Number, {}, 50, 600, 1, "300" } });
    testenv::onNextModal<QDialog>([](QDialog* d) {
        QStringList captions;
        for (QLabel* l : d->findChildren<QLabel*>())
            captions << l->text();
        // Sorting makes the check independent of the order in which findChildren returns the
        // labels.
        captions.sort();
        EXPECT_EQ(captions,
            (QStringList {
                QStringLiteral("分辨率（dpi）"), QStringLiteral("扫描来源"), QStringLiteral("扫描模式") }));
        auto* mode = d->findChild<QComboBox*>("cbo_mode");
        ASSERT_NE(mode, nullptr);
        QStringList shown;
        for (int i = 0; i < mode->count(); ++i)
            shown << mode->itemText(i);
        // Each device value appears translated and keeps the device's own order.
        EXPECT_EQ(
            shown, (QStringList { QStringLiteral("黑白"), QStringLiteral("灰度"), QStringLiteral("彩色") }));
        EXPECT_EQ(d->findChild<QComboBox*>("cbo_source")->currentText(), QStringLiteral("平板"));
        // Picking "彩色" gives the device its own value.
        mode->setFocus();
        // Down moves from Gray (row 1) to Color (row 2).
        QTest::keyClick(mode, Qt::Key_Down);
        testenv::clickOn(d, "cmdOK");
    });
    f.acquire({});
    // If the check fails, the streamed text shows the whole call log.
    EXPECT_TRUE(f.calls().contains("setOption(mode,Color)"))
        << f.calls().join(QLatin1Char(' ')).toStdString();
}
