// The workspace's scan commands as its buttons and its host run them, on a
// scripted page source.
#include "ScanTestPages.h"
#include "ScanViewFixture.h"
#include "ScanViewScannerFixture.h"

#include "platform/MessagePump.h"
#include "scan/ScanView.h"
#include "scanner/FakePageSource.h"
#include "store/mdlGlobal.h"
#include "support/CaseName.h"
#include "support/DialogDriver.h"
#include "support/ForeignFailure.h"
#include "support/LogText.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <string>

using scanner::FakePageSource;
using scantest::drawPage;
using scantest::FakeFactory;
using scantest::kScanButtons;
using scantest::ScannedPageShape;
using scantest::ScanViewScannerBoxTest;

namespace {

// For commands that must ask nothing: every modal dialog that comes while it
// stands is cancelled at once and its caption kept.
class AnyDialog {
public:
    AnyDialog()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                titles << d->windowTitle();
                d->reject();
            }
        });
        m_timer.start();
    }
    QStringList titles;

private:
    QTimer m_timer;
};

class ScanViewScanningTest : public ScanViewScannerBoxTest {
protected:
    std::map<std::string, bool> buttonStates(ScanView& view)
    {
        std::map<std::string, bool> states;
        for (const char* b : kScanButtons)
            states[b] = enabled(view, b);
        return states;
    }
};

TEST_F(ScanViewScannerBoxTest, TheDoubleSidedNewDocumentButtonScansAskedNumberAndShowsTheDocument)
{
    FakeFactory factory;
    factory.prepare = [](FakePageSource& f) {
        f.setDuplexSupported(true);
        for (int i = 0; i < 3; ++i)
            f.addPage(drawPage(ScannedPageShape()));
    };
    ScanView view;
    int newDocumentEvents = 0;
    QObject::connect(&view, &ScanView::ScanedNewDocumentEvent, &view, [&] { ++newDocumentEvents; });
    testenv::onNextModal<QDialog>([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("档案号"));
        testenv::typeInto(d, QStringLiteral("txtInput"), QStringLiteral("D9"));
        testenv::clickOn(d, QStringLiteral("cmdOK"));
    });
    view.btnDoubleScanNewDoc_Click();
    ASSERT_NE(factory.source, nullptr);
    EXPECT_TRUE(factory.source->calls().contains(QStringLiteral("setCapability(24,1)")));
    EXPECT_EQ(ScanView::ScanDuplex, 1);
    EXPECT_EQ(newDocumentEvents, 1);
    EXPECT_EQ(view.DocumentID(), QStringLiteral("D9"));
    EXPECT_EQ(view.PageCount(), 3);
    EXPECT_EQ(view.SelectedPageNum(), 1);
    EXPECT_EQ(view.ImageFullPath(), mdlGlobal::CurrentBatchPath + QStringLiteral("/d9/"));
    for (const char* b : kScanButtons)
        EXPECT_TRUE(enabled(view, b)) << b;
    EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("scanImgView"))->isVisible());

    // The single-sided insert button puts the pages before the selected one;
    // the host has every delivered page kept.
    view.setIsInsertAllPage(true);
    factory.source->clearCalls();
    view.btnScanInsertPage_Click();
    EXPECT_TRUE(factory.source->calls().contains(QStringLiteral("setCapability(24,0)")));
    EXPECT_EQ(ScanView::ScanDuplex, 0);
    EXPECT_EQ(view.PageCount(), 6);
    EXPECT_EQ(view.SelectedPageNum(), 1);
}

TEST_F(ScanViewScannerBoxTest, AnUntickedDriverDialogBoxTurnsTheFlagOffForTheScan)
{
    FakeFactory factory;
    // The box stands ticked as the stored settings leave it; the operator
    // unticks it.
    testenv::writeBytes(mdlGlobal::IniFilePath, "[ScanView]\r\nShowScanner=1\r\n");
    ScanView view;
    view.LoadSetting();
    view.setShowScanUI(true);
    EXPECT_TRUE(view.ShowScanUI());
    view.resize(1200, 900);
    view.setShowScanProfile(true);
    view.show();
    ASSERT_TRUE(child<QCheckBox>(view, "chkShowScanDlg")->isChecked());
    testenv::clickOption(&view, QStringLiteral("chkShowScanDlg"));
    view.StartScan();
    EXPECT_FALSE(view.ShowScanUI());
}

// The six scan keys with the scan panel shown press their buttons: each
// sets the double-sided flag of its button and runs its command; only the
// new-document ones ask for a number (append and insert need a shown
// document, and there is none).
struct ScanKeyCase {
    const char* button;
    int code;
    int duplex;
    bool asks;
};

class ScanViewScanKeyTest : public ScanViewScanningTest,
                            public ::testing::WithParamInterface<ScanKeyCase> { };

TEST_P(ScanViewScanKeyTest, PressesItsScanButton)
{
    const ScanKeyCase& c = GetParam();
    FakeFactory factory;
    ScanView view;
    view.setShowScanProfile(true);
    ScanView::ScanDuplex = 1 - c.duplex;
    AnyDialog dialogs;
    int key = c.code;
    int shift = 0;
    view.UserControl_KeyDown(key, shift);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(ScanView::ScanDuplex, c.duplex);
    EXPECT_EQ(dialogs.titles, c.asks ? QStringList { QStringLiteral("档案号") } : QStringList());
    EXPECT_TRUE(env.prompts().messages().empty()) << testenv::describeCalls(env.prompts());
}

INSTANTIATE_TEST_SUITE_P(Keys, ScanViewScanKeyTest,
    ::testing::Values(ScanKeyCase { "btnScanNewDoc", 113, 0, true },
        ScanKeyCase { "btnScanAppendPage", 114, 0, false },
        ScanKeyCase { "btnScanInsertPage", 116, 0, false },
        ScanKeyCase { "btnDoubleScanNewDoc", 117, 1, true },
        ScanKeyCase { "btnDoubleScanAppendPage", 118, 1, false },
        ScanKeyCase { "btnDoubleScanInsertPage", 119, 1, false }),
    testenv::rowsNamedBy(&ScanKeyCase::button));

// While the command runs every scan button is off; afterwards the two
// new-document buttons are on again and the four others follow the shown
// document (none here).
TEST_F(ScanViewScanningTest, TheScanButtonsAreOffWhileTheCommandRunsAndComeBackAfter)
{
    FakeFactory factory;
    ScanView view;
    std::map<std::string, bool> during;
    testenv::onNextModal<QDialog>([&](QDialog* d) {
        during = buttonStates(view);
        testenv::clickOn(d, QStringLiteral("cmdCancel"));
    });
    view.btnScanNewDoc_Click();
    ASSERT_EQ(during.size(), std::size(kScanButtons));
    for (const auto& [name, on] : during)
        EXPECT_FALSE(on) << name;
    EXPECT_TRUE(enabled(view, "btnScanNewDoc"));
    EXPECT_TRUE(enabled(view, "btnDoubleScanNewDoc"));
    for (const char* b :
        { "btnScanAppendPage", "btnScanInsertPage", "btnDoubleScanAppendPage", "btnDoubleScanInsertPage" })
        EXPECT_FALSE(enabled(view, b)) << b;
    EXPECT_EQ(view.DocumentID(), QString());
}

// A scan button pressed while a command runs (a timer, a key let through)
// does nothing at all: no dialog, no scanner, no flag, no button changed.
TEST_F(ScanViewScanningTest, AScanButtonIsRefusedWhileACommandRuns)
{
    FakeFactory factory;
    ScanView view;
    ScanView::ScanDuplex = 0;
    const std::map<std::string, bool> before = buttonStates(view);
    AnyDialog dialogs;
    {
        platform::BusyGuard busy;
        view.btnDoubleScanNewDoc_Click();
        view.btnScanInsertPage_Click();
    }
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.titles.isEmpty()) << dialogs.titles.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(factory.source, nullptr) << "the scanner was used";
    EXPECT_EQ(ScanView::ScanDuplex, 0);
    EXPECT_EQ(buttonStates(view), before);
    EXPECT_TRUE(env.prompts().calls().empty());
}

// A failure the command itself does not catch (here one that is no
// std::exception, thrown while the scanner's failure is told) ends at the
// button: it is logged and told in the button's box, the scanner is closed,
// the viewer shown again and the buttons come back.
TEST_F(ScanViewScanningTest, AFailureThatEscapesTheCommandIsToldAndLeavesTheWorkspaceUsable)
{
    FakeFactory factory;
    factory.prepare = [](FakePageSource& f) {
        for (int i = 0; i < 2; ++i)
            f.addPage(drawPage(ScannedPageShape()));
        f.failAfter(1, QStringLiteral("卡纸"));
    };
    ScanView view;
    testenv::onNextModal<QDialog>([](QDialog* d) {
        testenv::typeInto(d, QStringLiteral("txtInput"), QStringLiteral("F1"));
        testenv::clickOn(d, QStringLiteral("cmdOK"));
    });
    {
        testenv::ForeignFailureAt fail(
            env.prompts(), testenv::ForeignFailureAt::Call::Box, QStringLiteral("扫描仪出错"));
        view.btnScanNewDoc_Click();
        EXPECT_TRUE(fail.thrown());
    }
    const auto boxes = env.prompts().messages();
    ASSERT_EQ(boxes.size(), 1u) << testenv::describeCalls(env.prompts());
    EXPECT_EQ(boxes[0].icon, platform::Icon::Critical);
    EXPECT_EQ(boxes[0].text, QStringLiteral("扫描时出错 Err:未知错误"));
    const QString log = testenv::logText(env);
    EXPECT_TRUE(log.contains(QStringLiteral("ScanButton-Err:未知错误"))) << log.toStdString();
    ASSERT_NE(factory.source, nullptr);
    EXPECT_FALSE(factory.source->isOpen());
    EXPECT_TRUE(view.findChild<QWidget*>(QStringLiteral("scanImgView"))->isHidden());
    EXPECT_FALSE(view.imageView()->isHidden());
    EXPECT_TRUE(enabled(view, "btnScanNewDoc"));
    EXPECT_TRUE(enabled(view, "btnDoubleScanNewDoc"));
    EXPECT_FALSE(enabled(view, "btnScanAppendPage"));
}

} // namespace
