// The batch work window read at its own size and at the sizes it gets
// maximised on common small screens: both toolbars and every panel of the
// scanning workspace's side panel show each control whole.
#include "BatchTestSupport.h"
#include "WorkWindowDriver.h"
#include "batch/FrmScanMain.h"
#include "support/CaseName.h"
#include "support/ReadableControls.h"
#include "viewer/ViewerTestDocument.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

using testenv::WindowSize;

const QStringList kMainToolbar
    = { "ScanDocument", "ImageProcess", "CommitBatch", "DeleteBatch", "ImportDocument", "DeleteDocument",
          "AppendPageFromFile", "InsertPageFromFile", "MovePage", "DeletePage", "Exit" };
const QStringList kPageToolbar = { "PrePage", "cboPage", "NextPage", "ZoomIn", "ZoomOut", "FitToWidth",
    "FitToALL", "cboZoom", "chkRotateSave", "Left90", "Right90", "chkMovePage", "opNone", "opHand",
    "opSelectEyeBall", "opZoomIn", "opZoomOut", "opZoomRect", "OnePageView", "TwoPageView", "FourPageView",
    "EightPageView" };

class FrmScanMainLayoutTest : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override
    {
        viewertest::openBatch(env);
        viewertest::makeDocument(QStringLiteral("D1"), 3);
        const QString batch = mdlGlobal::CurrentBatchPath;
        window = std::make_unique<FrmScanMain>();
        mdlGlobal::CurrentBatchPath = batch;
        window->OpenBatch();
        testenv::showAt(window.get(), GetParam().size);
    }
    void TearDown() override { mdlGlobal::CurrentBatchPath.clear(); }

    testenv::TestEnv env;
    std::unique_ptr<FrmScanMain> window;
};

TEST_P(FrmScanMainLayoutTest, ToolbarsShowEveryButtonWhole)
{
    EXPECT_EQ(testenv::unreadableControls(batchtest::child(window.get(), "tlMain"), kMainToolbar),
        std::vector<std::string>());
    EXPECT_EQ(testenv::unreadableControls(batchtest::child(window.get(), "tlPage"), kPageToolbar),
        std::vector<std::string>());
}

// Shown as the program shows it, maximised on the operators' screen, the
// window puts every button of its toolbar where a click reaches it: none
// goes into the toolbar's overflow menu, none is cut off or covered.
TEST(FrmScanMainMaximised, ShowsEveryToolbarButtonForAClick)
{
    testenv::TestEnv env;
    viewertest::openBatch(env);
    viewertest::makeDocument(QStringLiteral("D1"), 3);
    const QString batch = mdlGlobal::CurrentBatchPath;
    auto window = std::make_unique<FrmScanMain>();
    mdlGlobal::CurrentBatchPath = batch;
    window->OpenBatch();
    batchtest::showAsTheProgramDoes(window.get());
    ASSERT_TRUE(window->windowState() & Qt::WindowMaximized);
    auto* bar = batchtest::child<QToolBar>(window.get(), "tlMain");
    const QSize screen = window->screen()->size();
    for (const QString& key : kMainToolbar) {
        SCOPED_TRACE(key.toStdString());
        QAction* action = bar->findChild<QAction*>(key);
        ASSERT_NE(action, nullptr);
        QToolButton* button = testenv::toolButtonFor(bar, action);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible())
            << "not shown on a screen of " << screen.width() << "x" << screen.height();
        const QPoint middle = button->rect().center();
        EXPECT_TRUE(button->visibleRegion().contains(middle));
        EXPECT_EQ(window->childAt(button->mapTo(window.get(), middle)), button);
    }
    window.reset();
    mdlGlobal::CurrentBatchPath.clear();
}

// The scanner box, then each tool panel brought into view by its tab. The
// erase-colour swatch stands between the brackets of "擦除底色（     ）" by
// design, so that label is read without it.
TEST_P(FrmScanMainLayoutTest, ScannerBoxAndEveryToolPanelShowTheirControlsWhole)
{
    QWidget* box = batchtest::child(window.get(), "FrameSubScanner");
    EXPECT_EQ(testenv::unreadableControls(box, testenv::shownControlNames(box)), std::vector<std::string>());
    auto* tabs = batchtest::child<QTabBar>(window.get(), "tabIOBar");
    EXPECT_EQ(testenv::unreadable(tabs), QString());
    const char* const first[] = { "btnLeft90", "btnB_Left90", "btnModifyPage" };
    for (int i = 0; i < tabs->count(); ++i) {
        SCOPED_TRACE(tabs->tabText(i).toStdString());
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(i).center());
        ASSERT_EQ(tabs->currentIndex(), i);
        QWidget* panel
            = batchtest::child(window.get(), QStringLiteral("FrameIO(%1)").arg(i).toLatin1().constData());
        QStringList shown = testenv::shownControlNames(panel);
        EXPECT_TRUE(shown.contains(first[i])) << shown.join(' ').toStdString();
        shown.removeAll(QStringLiteral("lblReplaceColor"));
        EXPECT_EQ(testenv::unreadableControls(panel, shown), std::vector<std::string>());
    }
}

// The page box of a long document shows its last page, five digits, whole
// once the operator has picked it (End in the box, the box's own key).
class FrmScanMainPageBoxTest : public ::testing::TestWithParam<WindowSize> { };

TEST_P(FrmScanMainPageBoxTest, ShowsAFiveDigitPageNumberWhole)
{
    testenv::TestEnv env;
    viewertest::openBatch(env);
    viewertest::makeDocument(QStringLiteral("D1"), 1);
    const QString folder = mdlGlobal::CurrentBatchPath + QStringLiteral("/D1");
    QByteArray list;
    for (int n = 1; n <= 12345; ++n)
        list += "P" + QByteArray::number(n) + '$';
    testenv::writeBytes(folder + QStringLiteral("/Doc.dat"), list);
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/P1.tif"), folder + QStringLiteral("/P12345.tif")));
    const QString batch = mdlGlobal::CurrentBatchPath;
    auto window = std::make_unique<FrmScanMain>();
    mdlGlobal::CurrentBatchPath = batch;
    window->OpenBatch();
    testenv::showAt(window.get(), GetParam().size);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    auto* box = batchtest::child<QComboBox>(window.get(), "cboPage");
    ASSERT_TRUE(batchtest::tabTo(box));
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_End);
    EXPECT_EQ(box->currentText(), QStringLiteral("12345"));
    EXPECT_EQ(batchtest::child<QLabel>(window.get(), "Panel(10)")->text(), QStringLiteral("12345/12345"));
    EXPECT_EQ(testenv::unreadable(box), QString());
    // The wider box leaves the rest of the viewer's toolbar whole.
    EXPECT_EQ(testenv::unreadableControls(batchtest::child(window.get(), "tlPage"), kPageToolbar),
        std::vector<std::string>());
    window.reset();
    mdlGlobal::CurrentBatchPath.clear();
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrmScanMainPageBoxTest, ::testing::ValuesIn(testenv::commonWindowSizes()),
    testenv::rowsNamedBy(&WindowSize::name));

INSTANTIATE_TEST_SUITE_P(Sizes, FrmScanMainLayoutTest, ::testing::ValuesIn(testenv::commonWindowSizes()),
    testenv::rowsNamedBy(&WindowSize::name));

} // namespace
