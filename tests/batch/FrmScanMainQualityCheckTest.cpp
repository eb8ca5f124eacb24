// The batch work window's quality check: the toolbar's "ImageProcess" opens
// the selected document in the quality-check window, modal and maximised,
// and on return the workspace shows the document as it now stands on disk.
#include "WorkWindowDriver.h"
#include "batch/FrmScanMain.h"
#include "imaging/PixImage.h"
#include "quality/frmImageProcess.h"
#include "scan/ScanView.h"
#include "support/DialogDriver.h"
#include "support/OnNextModal.h"
#include "support/WindowSystemInput.h"
#include "viewer/ImageView.h"
#include "viewer/PageView.h"
#include "viewer/ViewerTestDocument.h"
#include "viewer/frmSplitNum.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Cuts the page in the window's view down to image pixels (5, 5)-(60, 60):
// a band drawn with the mouse from one corner to the other.
void cut(QWidget* window)
{
    auto* img = window->findChild<viewer::PageView*>(QStringLiteral("Img"));
    ASSERT_NE(img, nullptr);
    // The window gives the operator no zoom: at actual size the band's corners are whole image pixels.
    img->setZoom(1);
    const QPointF o = img->viewport().imageRectInView().topLeft();
    const QPoint origin(int(std::ceil(o.x())), int(std::ceil(o.y())));
    QTest::mousePress(img, Qt::LeftButton, Qt::NoModifier, origin + QPoint(5, 5));
    QTest::mouseMove(img, origin + QPoint(60, 60));
    QTest::mouseRelease(img, Qt::LeftButton, Qt::NoModifier, origin + QPoint(60, 60));
}

class FrmScanMainQualityCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewertest::openBatch(env);
        viewertest::makeDocument(QStringLiteral("D1"), 3);
        viewertest::makeDocument(QStringLiteral("D2"), 2);
        const QString batch = mdlGlobal::CurrentBatchPath;
        window = std::make_unique<FrmScanMain>();
        mdlGlobal::CurrentBatchPath = batch;
        window->OpenBatch();
    }
    QAction* button(const char* key) const
    {
        return window->findChild<QToolBar*>(QStringLiteral("tlMain"))
            ->findChild<QAction*>(QLatin1String(key));
    }
    imaging::ImageControl& shownPage() const
    {
        return window->findChild<viewer::ImageView*>()->ImgView(0)->control();
    }

    testenv::TestEnv env;
    std::unique_ptr<FrmScanMain> window;
};

TEST_F(FrmScanMainQualityCheckTest, ChecksTheSelectedDocumentAndShowsWhatWasSaved)
{
    auto* list = window->findChild<QTreeWidget*>(QStringLiteral("lstView"));
    ASSERT_EQ(list->topLevelItemCount(), 2);
    window->show();
    testenv::clickRow(window.get(), QStringLiteral("lstView"), 1);
    ASSERT_EQ(list->currentItem()->text(0), QStringLiteral("D2"));
    bool seen = false;
    testenv::onNextModal([&](QWidget* w) {
        seen = true;
        EXPECT_EQ(w->objectName(), QStringLiteral("frmImageProcess"));
        EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("txtDocName"))->text(), QStringLiteral("D2"));
        cut(w);
        testenv::clickOn(w, "btnSaveGotoNextPage");
        env.prompts().answer(platform::Answer::Ok);
        testenv::clickOn(w, "btnExit");
    });
    batchtest::clickToolbar(window.get(), "ImageProcess");
    EXPECT_TRUE(seen);
    // The workspace read the document again: page 1 is the saved cut.
    EXPECT_EQ(shownPage().width(), 55);
    EXPECT_EQ(shownPage().height(), 55);
    EXPECT_TRUE(button("ImageProcess")->isEnabled());
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Panel(13)"))->text(), QString());
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_EQ(env.prompts().messages()[0].text, QStringLiteral("确认退出图像处理界面？"));
}

TEST_F(FrmScanMainQualityCheckTest, ChangesNotSavedAreDroppedOnClosing)
{
    testenv::onNextModal([&](QWidget* w) {
        cut(w);
        w->close();
    });
    batchtest::clickToolbar(window.get(), "ImageProcess");
    EXPECT_EQ(shownPage().width(), 120);
    EXPECT_TRUE(env.prompts().messages().empty());
}

// A click on a panel button, Delete and Enter, made while a split runs and
// handed over by the window system only after it has ended: none of it is
// taken (the delete question would otherwise come and the Enter answer it).
// What the operator does after the split is taken as usual.
TEST_F(FrmScanMainQualityCheckTest, InputMadeDuringASplitAndDeliveredAfterItIsDropped)
{
    auto* list = window->findChild<QTreeWidget*>(QStringLiteral("lstView"));
    window->show();
    testenv::clickRow(window.get(), QStringLiteral("lstView"), 0);
    ASSERT_EQ(list->currentItem()->text(0), QStringLiteral("D1"));
    const QString doc = mdlGlobal::CurrentBatchPath + QStringLiteral("/D1");
    QString afterSplit;
    testenv::onNextModal([&](QWidget* w) {
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnNextPage")), Qt::LeftButton);
        auto* turn = w->findChild<QPushButton*>(QStringLiteral("btnLeft90"));
        auto* img = w->findChild<viewer::PageView*>(QStringLiteral("Img"));
        int press = 0;
        int release = 0;
        int del = 0;
        int enter = 0;
        testenv::onNextModal<frmSplitNum>([&](frmSplitNum* split) {
            QTest::mouseClick(split->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
            // The operator goes on while the split runs.
            press = testenv::madeNow();
            release = testenv::madeNow();
            del = testenv::madeNow();
            enter = testenv::madeNow();
        });
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btnSplitPage")), Qt::LeftButton);
        afterSplit = QString::fromUtf8(testenv::readBytes(doc + QStringLiteral("/Doc.dat")));
        const QImage piece = imaging::toQImage(img->control().handle());
        QWidget* focus = QApplication::focusWidget();
        // Handed over now, after the split.
        testenv::windowSystemClick(turn, press, release);
        testenv::postWindowSystemKey(w, Qt::Key_Delete, QString(), del);
        testenv::postWindowSystemKey(w, Qt::Key_Return, QStringLiteral("\r"), enter);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), focus) << "the dropped click moved the focus";
        EXPECT_EQ(imaging::toQImage(img->control().handle()), piece) << "the page was turned";
        EXPECT_TRUE(env.prompts().messages().empty());
        // A Delete made now asks.
        env.prompts().answer(platform::Answer::No);
        testenv::postWindowSystemKey(w, Qt::Key_Delete, QString(), testenv::madeNow());
        QApplication::processEvents();
        w->close();
    });
    batchtest::clickToolbar(window.get(), "ImageProcess");
    const QStringList pages = afterSplit.split(QLatin1Char('$'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 4) << afterSplit.toStdString();
    EXPECT_EQ(QString::fromUtf8(testenv::readBytes(doc + QStringLiteral("/Doc.dat"))), afterSplit);
    for (const QString& page : pages)
        EXPECT_TRUE(QFileInfo::exists(doc + QLatin1Char('/') + page + QStringLiteral(".tif")))
            << page.toStdString();
    const auto m = env.prompts().messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, QStringLiteral("确认删除当前选定的页?"));
}

} // namespace
