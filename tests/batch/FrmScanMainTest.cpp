/*
 * Tests the batch work window, FrmScanMain, through the fixture's helpers: a batch and its
 * documents are made on disk, open builds a window on them, press clicks a toolbar action, panel
 * reads a status bar label and ini reads back the settings file. The tests cover closing, loading
 * settings, the caption timer, the finish prompt, refreshing the list and a screenshot. The last
 * two tests reach the window from the start window that Main returns. onNextModal registers a
 * callback for the next modal window, so a test can drive the work window while its modal loop
 * holds the click that opened it.
 */
#include "batch/FrmScanMain.h"
#include "FrmScanMainFixture.h"
#include "imaging/ImageControl.h"
#include "scan/ScanView.h"
#include "store/mdlGlobal.h"
#include "support/DialogDriver.h"
#include "support/LogText.h"
#include "support/OnNextModal.h"
#include "support/TestEnv.h"
#include "support/WindowFocus.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace frmscanmaintest;

TEST_F(FrmScanMainTest, ClosingClearsTheBatchSavesTheSettingsAndEmptiesTheWorkspace)
{
    // The settings are written before opening so the load reads Duplex=0. AutoDeskew starts at 0,
    // so finding AutoDeskew=1 in the saved file shows that the checkbox click was saved.
    testenv::writeBytes(
        mdlGlobal::IniFilePath, "[ScanView]\r\nScannerName=Test scanner\r\nDuplex=0\r\nAutoDeskew=0\r\n");
    const QString batch = makeBatch(QStringLiteral("b1"));
    makeDocument(batch, QStringLiteral("D1"), 2);
    auto w = open(batch);
    EXPECT_EQ(ScanView::ScanDuplex, 0);
    w->show();
    testenv::clickOption(w.get(), QStringLiteral("chkAutoDeskew"));
    // Page 1 being selected shows the first document loaded; after Exit the same call reads -1.
    ASSERT_EQ(workspace(*w)->SelectedPageNum(), 1);
    // A 4x4 image is put in the crop view so that hasImage being false after Exit shows the
    // workspace was cleared, not that it was never filled.
    workspace(*w)->ImgCrop().assignHandle(imaging::PixHandle::create(4, 4, 1));

    press(*w, "Exit");
    EXPECT_FALSE(workspace(*w)->ImgCrop().hasImage()) << "the workspace was terminated";
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(mdlGlobal::CurrentBatchPath, QString());
    EXPECT_EQ(workspace(*w)->SelectedPageNum(), -1);
    const QString text = ini();
    for (const char* line : { "ScannerName=Test scanner", "ShowScanner=1", "DelBlankPage=0", "BackClear=0",
             "AutoDeskew=1", "Duplex=0" })
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << text.toStdString();
    // A closed window stays closed: the toolbar click did nothing more.
    EXPECT_FALSE(w->findChild<QToolBar*>(QStringLiteral("tlMain"))->isEnabled());
    EXPECT_FALSE(w->findChild<QTimer*>(QStringLiteral("tmrCaption"))->isActive());
    // Closing again does not save again.
    testenv::writeBytes(mdlGlobal::IniFilePath, "");
    w->close();
    EXPECT_EQ(ini(), QString());
}

TEST_F(FrmScanMainTest, TheSettingsAreReadWhenTheWindowLoadsAndDefaultsWrittenBack)
{
    // No settings file is written first, so every line checked is a default that the load wrote
    // back.
    auto w = open(makeBatch(QStringLiteral("b1")));
    const QString text = ini();
    for (const char* line : { "[ScanView]", "ScannerName=", "Pixel=200", "Resolution=1", "Duplex=1",
             "ShowScanner=1", "DelBlankPage=0", "BackClear=0", "AutoDeskew=0" })
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;
    EXPECT_TRUE(w->findChild<QCheckBox*>(QStringLiteral("chkShowScanDlg"))->isChecked());
}

TEST_F(FrmScanMainTest, ABadNumberInTheSettingsStillOpensTheWindow)
{
    // "high" is not a number; the window still opens and still reads BackClear=1 after it.
    testenv::writeBytes(mdlGlobal::IniFilePath, "[ScanView]\r\nResolution=high\r\nBackClear=1\r\n");
    const QString batch = makeBatch(QStringLiteral("b1"));
    makeDocument(batch, QStringLiteral("D1"), 1);
    auto w = open(batch);
    EXPECT_TRUE(w->findChild<QCheckBox*>(QStringLiteral("chkBackClear"))->isChecked());
    EXPECT_EQ(rows(*w), QStringList { "D1" });
}

TEST_F(FrmScanMainTest, TheCaptionFollowsTheBatchOnlyWhenTheTimerFires)
{
    auto w = open(makeBatch(QStringLiteral("b1")));
    auto* timer = w->findChild<QTimer*>(QStringLiteral("tmrCaption"));
    ASSERT_NE(timer, nullptr);
    // NewBatch sets panel 2 at once, but the title keeps b1 until this 15000 ms timer fires.
    EXPECT_EQ(timer->interval(), 15000);
    EXPECT_TRUE(timer->isActive());

    mdlGlobal::CurrentBatchPath = makeBatch(QStringLiteral("next"));
    w->NewBatch();
    EXPECT_EQ(panel(*w, 2), QStringLiteral("next"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("加工处理【b1】-Tessaroll"));
    // An interval of 0 lets the running timer fire on the next pass of the event loop; the loop
    // gives up after 5 s.
    timer->setInterval(0);
    QElapsedTimer guard;
    guard.start();
    while (w->windowTitle().contains(QLatin1String("b1")) && guard.elapsed() < 5000)
        QApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("加工处理【next】-Tessaroll"));
}

TEST_F(FrmScanMainTest, FinishingTheBatchAsksFirst)
{
    const QString batch = makeBatch(QStringLiteral("b1"));
    makeDocument(batch, QStringLiteral("D1"), 1);
    auto w = open(batch);
    // Answering No leaves the batch open: the toolbar stays enabled and operation panel 13 stays
    // empty.
    env.prompts().answer(Answer::No);
    press(*w, "CommitBatch");
    const auto boxes = env.prompts().messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("确认完成档案包【b1】？"));
    EXPECT_EQ(boxes[0].title, QStringLiteral("提交"));
    EXPECT_EQ(boxes[0].icon, platform::Icon::None);
    EXPECT_EQ(boxes[0].buttons, platform::Buttons::YesNo);
    EXPECT_FALSE(env.prompts().hadUnexpected());
    EXPECT_TRUE(w->findChild<QToolBar*>(QStringLiteral("tlMain"))->isEnabled());
    EXPECT_EQ(panel(*w, 13), QString());
}

TEST_F(FrmScanMainTest, RefreshRebuildsTheListFromDisk)
{
    const QString batch = makeBatch(QStringLiteral("b1"));
    makeDocument(batch, QStringLiteral("D2"), 1);
    auto w = open(batch);
    // D1 is made after the window opened, so only the refresh can list it. Rows sort by name,
    // panel 6 sums 1+2=3 pages, and panel 10 shows page 1 of D1's 2.
    makeDocument(batch, QStringLiteral("D1"), 2);
    ASSERT_TRUE(batchtest::unselectDocumentRow(w.get()));
    batchtest::chooseFromListMenu(w.get(), "mnuReflash");
    EXPECT_EQ(rows(*w), (QStringList { "D1", "D2" }));
    EXPECT_EQ(panel(*w, 8), QStringLiteral("D1"));
    EXPECT_EQ(panel(*w, 10), QStringLiteral("1/2"));
    EXPECT_EQ(panel(*w, 6), QStringLiteral("3"));
}

TEST_F(FrmScanMainTest, Screenshot)
{
    testenv::writeBytes(mdlGlobal::IniFilePath, "[ScanView]\r\nScannerName=Test scanner\r\n");
    // The batch has a non-ASCII name and two documents; the picture is saved to the test output
    // folder.
    const QString batch = makeBatch(QStringLiteral("批次2026"));
    makeDocument(batch, QStringLiteral("A001"), 3);
    makeDocument(batch, QStringLiteral("A002"), 1);
    auto w = open(batch);
    w->show();
    // The window shows maximised; clearing that state lets the resize to the operator's 1366x768
    // take effect.
    w->setWindowState(Qt::WindowNoState);
    w->resize(1366, 768);
    QApplication::processEvents();
    const QString file = testenv::testOutputFolder() + QStringLiteral("/FrmScanMain.png");
    EXPECT_TRUE(w->grab().save(file));
    w->close();
}

} // namespace

#include "batch/Main.h"
#include "batch/frmMain.h"

#include <QPushButton>

namespace {

TEST_F(FrmScanMainTest, TheStartWindowOpensTheChosenBatchInAWorkWindow)
{
    const QString batch = makeBatch(QStringLiteral("b1"));
    makeDocument(batch, QStringLiteral("D1"), 2);
    std::unique_ptr<frmMain> start = Main();
    auto* batches = start->findChild<QTreeWidget*>(QStringLiteral("lstBatchView"));
    ASSERT_EQ(batches->topLevelItemCount(), 1);
    testenv::clickRow(start.get(), QStringLiteral("lstBatchView"), 0);
    ASSERT_EQ(batches->currentItem(), batches->topLevelItem(0));

    QString title;
    QStringList shown;
    bool modal = false;
    // The callback runs inside the work window's modal loop, while clickOn below has not yet
    // returned. It copies what it saw and closes the window, so that clickOn can return.
    onNextModal<FrmScanMain>([&](FrmScanMain* w) {
        modal = w->isModal() || w->windowModality() != Qt::NonModal;
        title = w->windowTitle();
        shown = rows(*w);
        // A button no operator can click fails the test; the window is
        // closed then, so the test ends instead of waiting on it.
        if (!press(*w, "Exit"))
            w->close();
    });
    testenv::clickOn(start.get(), "cmdOpenBatch");
    EXPECT_TRUE(modal);
    EXPECT_EQ(title, QStringLiteral("加工处理【b1】-Tessaroll"));
    EXPECT_EQ(shown, QStringList { "D1" });
    // Once the work window has closed, the current batch path is empty again.
    EXPECT_EQ(mdlGlobal::CurrentBatchPath, QString());
    EXPECT_FALSE(env.prompts().hadUnexpected());
}

} // namespace

#include <QLineEdit>

namespace {

TEST_F(FrmScanMainTest, ANewBatchOpensEmptyInAWorkWindow)
{
    std::unique_ptr<frmMain> start = Main();
    // Yes answers the prompt that confirms the typed name.
    env.prompts().answer(Answer::Yes); // the name is confirmed
    QString title;
    int documents = -1;
    bool scanPanel = false;
    // The outer callback gets the name dialog. The inner one is registered before OK is clicked,
    // so it catches the work window that OK opens.
    onNextModal([&](QWidget* modal) {
        onNextModal<FrmScanMain>([&](FrmScanMain* w) {
            title = w->windowTitle();
            documents = list(*w)->topLevelItemCount();
            scanPanel = workspace(*w)->ShowScanProfile();
            w->close();
        });
        testenv::typeInto(modal, QStringLiteral("txtNewBatchName"), QStringLiteral("Batch7"));
        testenv::clickOn(modal, "cmdOK");
    });
    testenv::clickOn(start.get(), "cmdScanBatch");
    // The typed "Batch7" shows as "batch7": the new batch opens under a lower-case name.
    EXPECT_EQ(title, QStringLiteral("加工处理【batch7】-Tessaroll"));
    EXPECT_EQ(documents, 0);
    EXPECT_TRUE(scanPanel);
    EXPECT_EQ(mdlGlobal::CurrentBatchPath, QString());
    EXPECT_FALSE(env.prompts().hadUnexpected());
}

} // namespace
