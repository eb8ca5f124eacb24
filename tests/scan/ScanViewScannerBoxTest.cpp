// The scanner box and the six scan buttons of the workspace, on a scripted
// page source.
#include "ScanTestPages.h"

#include "platform/PrivateProfile.h"
#include "scan/ScanView.h"
#include "scan/ScannerConnection.h"
#include "scanner/FakePageSource.h"
#include "store/mdlGlobal.h"
#include "support/DialogDriver.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace scantest;
using scanner::DeviceInfo;
using scanner::FakePageSource;

namespace {

const char* const kScanButtons[] = { "btnScanNewDoc", "btnScanAppendPage", "btnScanInsertPage",
    "btnDoubleScanNewDoc", "btnDoubleScanAppendPage", "btnDoubleScanInsertPage" };

// Installs a factory that hands the workspace a fake source the test keeps
// a pointer to.
struct FakeFactory {
    explicit FakeFactory(QList<DeviceInfo> devices
        = { { QStringLiteral("fake:0"), QStringLiteral("Tessaroll"), QStringLiteral("Fake Scanner"), {} } },
        int current = 0)
    {
        ScanView::setPageSourceFactory([this, devices, current]() -> std::unique_ptr<scanner::PageSource> {
            auto f = std::make_unique<FakePageSource>(devices, current);
            source = f.get();
            if (prepare)
                prepare(*f);
            return f;
        });
    }
    ~FakeFactory() { ScanView::setPageSourceFactory(nullptr); }
    FakePageSource* source = nullptr;
    std::function<void(FakePageSource&)> prepare;
};

class ScanViewScannerBoxTest : public ::testing::Test {
protected:
    ScanViewScannerBoxTest()
    {
        mdlGlobal::InitGlobalVariable(env.appFolder());
        mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
        QDir().mkpath(mdlGlobal::CurrentBatchPath);
    }
    ~ScanViewScannerBoxTest() override { mdlGlobal::CurrentBatchPath.clear(); }

    template <class T = QWidget> T* child(ScanView& v, const char* name)
    {
        auto* w = v.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    bool enabled(ScanView& v, const char* name) { return child<QPushButton>(v, name)->isEnabled(); }
    QColor labelColour(ScanView& v)
    {
        return child<QLabel>(v, "lblCurrentScannerName")->palette().color(QPalette::WindowText);
    }

    testenv::TestEnv env;
};

} // namespace

TEST_F(ScanViewScannerBoxTest, AChosenScannerIsShownKeptAndEnablesTheNewDocumentButtons)
{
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
    child<QPushButton>(view, "btnSelectScanner")->click();
    EXPECT_EQ(child<QLabel>(view, "lblCurrentScannerName")->text(), QStringLiteral("Acme Two"));
    EXPECT_EQ(labelColour(view), QColor(Qt::black));
    EXPECT_TRUE(enabled(view, "btnScanNewDoc"));
    EXPECT_TRUE(enabled(view, "btnDoubleScanNewDoc"));
    EXPECT_FALSE(enabled(view, "btnScanAppendPage"));
    EXPECT_FALSE(enabled(view, "btnDoubleScanInsertPage"));
    EXPECT_EQ(platform::ini::readString(
                  mdlGlobal::IniFilePath, QStringLiteral("SaneScanner"), QStringLiteral("Device"), QString()),
        QStringLiteral("b:0"));
    // The source stays open after its name was read.
    EXPECT_TRUE(factory.source->isOpen());
}

TEST_F(ScanViewScannerBoxTest, WithoutAScannerTheLabelSaysSoAndEveryScanButtonIsOff)
{
    FakeFactory factory(QList<DeviceInfo> {}, -1);
    ScanView view;
    testenv::onNextModal<QDialog>([](QDialog* d) { testenv::clickOn(d, QStringLiteral("cmdCancel")); });
    view.SelectScanner();
    EXPECT_EQ(child<QLabel>(view, "lblCurrentScannerName")->text(), QStringLiteral("选择的扫描仪不可用!"));
    EXPECT_EQ(labelColour(view), QColor(Qt::red));
    for (const char* b : kScanButtons)
        EXPECT_FALSE(enabled(view, b)) << b;
}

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
    ScanView view;
    view.setShowScanUI(true);
    EXPECT_TRUE(view.ShowScanUI());
    child<QCheckBox>(view, "chkShowScanDlg")->setChecked(false);
    view.StartScan();
    EXPECT_FALSE(view.ShowScanUI());
}
