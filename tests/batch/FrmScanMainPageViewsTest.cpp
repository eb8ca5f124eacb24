// The viewer inside the batch work window, as the operator meets it: every
// box and dialog that closes gives the window its activation back, and the
// views still show, select, save and move the pages their numbers name. The
// page files are checked on disk after each step.
#include "ShownWorkWindow.h"
#include "batch/FrmScanMain.h"
#include "imaging/TestPages.h"
#include "scan/ScanView.h"
#include "scan/frmInput.h"
#include "store/mdlGlobal.h"
#include "support/PageListFiles.h"
#include "viewer/ImageView.h"
#include "viewer/PageView.h"
#include "viewer/ViewerTestDocument.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QToolBar>

#include <memory>

namespace {

using batchtest::child;
using viewer::PageView;

class FrmScanMainPageViewsTest : public ShownWorkWindow {
protected:
    ~FrmScanMainPageViewsTest() override { PageView::setDragStarter(nullptr); }

    PageView* view(int i) { return viewer().ImgView(i); }

    void clickView(int i)
    {
        QTest::mouseClick(view(i), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        ASSERT_EQ(viewer().SelectedViewIndex(), i);
    }
    void clickViewerButton(const char* key)
    {
        auto* bar = find<QToolBar>("tlPage");
        QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction*>(QLatin1String(key))), Qt::LeftButton);
    }
    // Delete on the page on screen, answered "是".
    void deleteByKey()
    {
        env.prompts().answer(platform::Answer::Yes);
        pressOnFocus(Qt::Key_Delete);
        ASSERT_EQ(env.prompts().messages().size(), 1u);
        EXPECT_EQ(env.prompts().messages()[0].title, QStringLiteral("删除页"));
        env.prompts().clear();
    }
    // M asks for the page to move before; the dialog is cancelled.
    void cancelAMove()
    {
        bool asked = false;
        testenv::onNextModal<frmInput>([&asked](frmInput* d) {
            asked = true;
            testenv::clickOn(d, "cmdCancel");
        });
        pressOnFocus(Qt::Key_M);
        EXPECT_TRUE(asked);
    }
    // Drags view `from` by the mouse and drops it on view `to`, "拖动页" ticked.
    void drag(int from, int to)
    {
        auto* move = find<QCheckBox>("chkMovePage");
        if (!move->isChecked())
            QTest::mouseClick(move, Qt::LeftButton, Qt::NoModifier, QPoint(5, move->height() / 2));
        ASSERT_TRUE(move->isChecked());
        PageView::setDragStarter([this, to](PageView& source) {
            QMimeData mime;
            mime.setData(
                QStringLiteral("application/x-tessaroll-pageview"), QByteArray::number(source.index()));
            QDragEnterEvent enter(QPoint(20, 20), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view(to), &enter);
            QDropEvent drop(QPointF(20, 20), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view(to), &drop);
        });
        QTest::mousePress(view(from), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        QTest::mouseMove(view(from), QPoint(60, 30));
        // The drag takes the release: the view never sees it, and the
        // button counts as let go.
        QTestPrivate::qtestMouseButtons = Qt::NoButton;
        PageView::setDragStarter(nullptr);
    }

    QString folder() const { return batch + QStringLiteral("/D1"); }
    QStringList listed() const { return testenv::listedPages(folder()); }
    QStringList pageFiles() const { return testenv::pageFileNames(folder()); }
    // The drawn page (1..5) an image is; 0 for none, -1 for another image.
    static int drawnIn(const imaging::ImageControl& c)
    {
        if (!c.hasImage())
            return 0;
        const auto rows = testpages::rowsOf(c.handle());
        for (int n = 1; n <= 5; ++n)
            if (rows == testpages::rowsOf(imaging::fromQImage(viewertest::drawnPage(n, 1))))
                return n;
        return -1;
    }
    int drawnInFile(const QString& page) const
    {
        imaging::ImageControl c;
        c.load(folder() + QLatin1Char('/') + page + QStringLiteral(".tif"));
        return drawnIn(c);
    }
    int drawnInView(int i) { return drawnIn(view(i)->control()); }
    // Every page file still holds its own drawn page ("P4" page 4).
    void expectEveryFileHoldsItsPage() const
    {
        for (const QString& page : pageFiles())
            EXPECT_EQ(drawnInFile(page), page.mid(1).toInt()) << page.toStdString();
    }
};

TEST_F(FrmScanMainPageViewsTest, DeleteSpaceAndDragInTheOneAndFourPageViews)
{
    open();
    clickView(0);
    pressOnFocus(Qt::Key_PageDown);
    pressOnFocus(Qt::Key_PageDown);
    ASSERT_EQ(viewer().SelectedPageNum(), 3);

    // One page: page 3 deleted, the view shows the page that followed.
    deleteByKey();
    EXPECT_EQ(listed(), (QStringList { "P1", "P2", "P4", "P5" }));
    EXPECT_EQ(pageFiles(), (QStringList { "P1", "P2", "P4", "P5" }));
    EXPECT_EQ(viewer().SelectedPageNum(), 3);
    EXPECT_EQ(view(0)->tag(), QStringLiteral("3"));
    EXPECT_EQ(drawnInView(0), 4);
    EXPECT_EQ(panel(10), QStringLiteral("3/4"));

    // Space saves the page on screen over its own file and goes on.
    pressOnFocus(Qt::Key_Space);
    EXPECT_TRUE(env.prompts().messages().empty()) << testenv::describeCalls(env.prompts());
    expectEveryFileHoldsItsPage();
    EXPECT_EQ(viewer().SelectedPageNum(), 4);
    EXPECT_EQ(drawnInView(0), 5);

    // Four pages: pages 1 to 4 on screen; page 2 deleted by a click and Delete.
    clickViewerButton("FourPageView");
    clickView(1);
    deleteByKey();
    EXPECT_EQ(listed(), (QStringList { "P1", "P4", "P5" }));
    EXPECT_EQ(pageFiles(), (QStringList { "P1", "P4", "P5" }));
    EXPECT_EQ(viewer().SelectedPageNum(), 2);
    EXPECT_EQ(drawnInView(1), 4);
    EXPECT_EQ(drawnInView(2), 5);
    EXPECT_EQ(view(3)->tag(), QString());
    EXPECT_EQ(panel(10), QStringLiteral("2/3"));

    // A click selects the page of its view; Space saves it over its file.
    clickView(2);
    EXPECT_EQ(viewer().SelectedPageNum(), 3);
    clickView(1);
    pressOnFocus(Qt::Key_Space);
    EXPECT_TRUE(env.prompts().messages().empty()) << testenv::describeCalls(env.prompts());
    expectEveryFileHoldsItsPage();
    EXPECT_EQ(viewer().SelectedPageNum(), 3);

    // After a dialog, a drag still moves the page it names: the first view
    // onto the third.
    cancelAMove();
    drag(0, 2);
    EXPECT_TRUE(env.prompts().messages().empty()) << testenv::describeCalls(env.prompts());
    EXPECT_EQ(listed(), (QStringList { "P4", "P1", "P5" }));
    EXPECT_EQ(drawnInView(0), 4);
    EXPECT_EQ(drawnInView(1), 1);
    EXPECT_EQ(drawnInView(2), 5);
    expectEveryFileHoldsItsPage();
}

TEST_F(FrmScanMainPageViewsTest, ADialogThatClosesKeepsTheZoomAndThePages)
{
    open();
    clickViewerButton("FourPageView");
    clickView(2);
    auto* zoom = find<QComboBox>("cboZoom");
    QTest::mouseClick(zoom->lineEdit(), Qt::LeftButton);
    // The old text erased (Ctrl+A is the workspace's key here).
    pressOnFocus(Qt::Key_End);
    for (int i = 0; i < 12; ++i)
        pressOnFocus(Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("200"));
    pressOnFocus(Qt::Key_Return);
    ASSERT_FLOAT_EQ(viewer().ZoomFactor(), 2.0f);
    const QString shown = zoom->currentText();

    clickView(2);
    cancelAMove();
    EXPECT_FLOAT_EQ(viewer().ZoomFactor(), 2.0f);
    EXPECT_EQ(zoom->currentText(), shown);
    EXPECT_EQ(viewer().SelectedPageNum(), 3);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(view(i)->tag(), QString::number(i + 1)) << "view " << i;
        EXPECT_EQ(drawnInView(i), i + 1) << "view " << i;
    }
}

} // namespace
