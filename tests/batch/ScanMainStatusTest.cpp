// The batch work window's status bar as the window fills it: each panel
// reads whole whatever it is given, a count panel widening for its number
// and the operation panel wide enough for every operation's text.
#include "batch/ScanMainStatus.h"

#include "BatchTestSupport.h"
#include "StatusPanelTexts.h"
#include "WorkWindowDriver.h"
#include "batch/FrmScanMain.h"
#include "support/ReadableControls.h"
#include "viewer/ViewerTestDocument.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>

#include <memory>

namespace {

using batchtest::kSmallScreenWindow;
using batchtest::PanelTexts;

// The page panel of a long document ("1/12345") and the batch's page total
// are read whole: a count panel widens for its number.
TEST(FrmScanMainStatusBar, ShowsTheCountsOfALongDocumentWhole)
{
    testenv::TestEnv env;
    viewertest::openBatch(env);
    viewertest::makeDocument(QStringLiteral("D1"), 1);
    QByteArray list;
    for (int n = 1; n <= 12345; ++n)
        list += "P" + QByteArray::number(n) + '$';
    testenv::writeBytes(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/Doc.dat"), list);
    const QString batch = mdlGlobal::CurrentBatchPath;
    auto window = std::make_unique<FrmScanMain>();
    mdlGlobal::CurrentBatchPath = batch;
    window->OpenBatch();
    testenv::showAt(window.get(), testenv::commonWindowSizes().front().size);
    auto* page = batchtest::child<QLabel>(window.get(), "Panel(10)");
    auto* total = batchtest::child<QLabel>(window.get(), "Panel(6)");
    EXPECT_EQ(page->text(), QStringLiteral("1/12345"));
    EXPECT_EQ(total->text(), QStringLiteral("12345"));
    EXPECT_EQ(testenv::unreadable(page), QString());
    EXPECT_EQ(testenv::unreadable(total), QString());
    mdlGlobal::CurrentBatchPath.clear();
}

// The work window on a batch with the two-page document D1, shown at the
// size it has maximised on a small screen.
std::unique_ptr<FrmScanMain> workWindowOnASmallScreen(testenv::TestEnv& env)
{
    viewertest::openBatch(env);
    viewertest::makeDocument(QStringLiteral("D1"), 2);
    const QString batch = mdlGlobal::CurrentBatchPath;
    auto window = std::make_unique<FrmScanMain>();
    mdlGlobal::CurrentBatchPath = batch;
    window->OpenBatch();
    testenv::showAt(window.get(), kSmallScreenWindow);
    return window;
}

// The texts of the short operations: the list read again by "刷新", its
// first document loaded, and the scan panel shown again.
TEST(FrmScanMainStatusBar, ShowsTheShortOperationsWholeOnASmallScreen)
{
    testenv::TestEnv env;
    auto window = workWindowOnASmallScreen(env);
    PanelTexts panel(window->findChild<QLabel*>(QStringLiteral("Panel(13)")));
    batchtest::chooseFromListMenu(window.get(), "mnuReflash");
    batchtest::clickToolbar(window.get(), "ScanDocument");
    batchtest::clickToolbar(window.get(), "ScanDocument");
    EXPECT_EQ(panel.texts(),
        QStringList({ QStringLiteral("  打开档案包..."), QStringLiteral("  加载档案..."),
            QStringLiteral("  扫描...") }));
    EXPECT_EQ(panel.unreadable(), std::vector<std::string>());
    EXPECT_FALSE(env.prompts().hadUnexpected()) << testenv::describeCalls(env.prompts());
    mdlGlobal::CurrentBatchPath.clear();
}

// Every panel of the status bar, caption or value, reads whole in the window
// maximised on a 1366 × 768 screen, the operation panel as wide as its
// widest text needs: the spare panel gives that room up.
TEST(FrmScanMainStatusBar, EveryPanelReadsWholeOnASmallScreen)
{
    testenv::TestEnv env;
    auto window = workWindowOnASmallScreen(env);
    QStringList panels;
    for (int n = 1; n <= ScanMainStatus::kPanelCount; ++n)
        panels << QStringLiteral("Panel(%1)").arg(n);
    EXPECT_EQ(testenv::unreadableControls(batchtest::child(window.get(), "sBarMain"), panels),
        std::vector<std::string>());
    mdlGlobal::CurrentBatchPath.clear();
}

} // namespace
