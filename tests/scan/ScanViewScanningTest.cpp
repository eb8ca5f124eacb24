// The workspace's scan commands as its buttons and its host run them, on a
// scripted page source.
#include "ScanTestPages.h"
#include "ScanViewFixture.h"
#include "ScanViewScannerFixture.h"

#include "scan/ScanView.h"
#include "scanner/FakePageSource.h"
#include "store/mdlGlobal.h"
#include "support/DialogDriver.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

using scanner::FakePageSource;
using scantest::drawPage;
using scantest::FakeFactory;
using scantest::kScanButtons;
using scantest::ScannedPageShape;
using scantest::ScanViewScannerBoxTest;

namespace {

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

} // namespace
