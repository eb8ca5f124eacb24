// The quality-check window as a whole: what it shows on opening, the input
// its commands drop, Esc, "退出 " and the close box, and its layout.
#include "QualityTestSupport.h"

#include "support/CaseName.h"
#include "support/DialogDriver.h"

using platform::Answer;
using platform::Icon;
using qualitytest::QualityWindowTest;

namespace {

// ---- Opening ---------------------------------------------------------------

TEST_F(QualityWindowTest, OpensOnPageOneOfTheDocument)
{
    open(5);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("修改和质检[快捷键：删除页=Delete]"));
    EXPECT_EQ(child<QLabel>("txtDocName")->text(), QStringLiteral("D1"));
    EXPECT_EQ(pageTotal(), QStringLiteral("总页数：5"));
    EXPECT_EQ(shownFile(), QStringLiteral("P1.tif"));
    EXPECT_EQ(pageBox()->text(), QStringLiteral("1"));
    EXPECT_FALSE(enabled("btnPrePage"));
    EXPECT_TRUE(enabled("btnNextPage"));
    EXPECT_TRUE(child<QRadioButton>("opIPType(0)")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("optCur")->isChecked());
    EXPECT_FALSE(enabled("btnChangeColor"));
    EXPECT_TRUE(messages().empty());
}

// ---- Input that comes in while a command runs ---------------------------------

// Keys the operator presses while a command runs are waiting when it ends:
// they are dropped, not run one after another.
struct LateKeysCase {
    const char* name;
    std::vector<std::pair<int, const char*>> keys; // pressed while the turn runs
};

class LateKeys : public QualityWindowTest, public ::testing::WithParamInterface<LateKeysCase> { };

TEST_P(LateKeys, AreDroppedAfterTheCommand)
{
    open(3, 8);
    child<QPushButton>("btnCancle")->setFocus();
    QWidget* focus = QApplication::focusWidget();
    for (const auto& [code, text] : GetParam().keys) {
        QCoreApplication::postEvent(
            focus, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, QString::fromLatin1(text)));
        QCoreApplication::postEvent(
            focus, new QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier, QString::fromLatin1(text)));
    }
    imaging::ImageControl once;
    once.load(pageFile(QStringLiteral("P1")));
    once.rotate(90);
    key(Qt::Key_Q, QStringLiteral("q"));
    QApplication::processEvents();
    EXPECT_EQ(viewImage(), imaging::toQImage(once.handle()).convertToFormat(QImage::Format_RGB32))
        << "one turn";
    EXPECT_EQ(shownFile(), QStringLiteral("P1.tif"));
    EXPECT_EQ(pageBox()->text(), QStringLiteral("1"));
    EXPECT_EQ(fileState(), before);
    EXPECT_EQ(pageTotal(), QStringLiteral("总页数：3"));
    EXPECT_TRUE(messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, LateKeys,
    ::testing::Values(LateKeysCase { "TwoMoreTurns", { { Qt::Key_Q, "q" }, { Qt::Key_Q, "q" } } },
        LateKeysCase { "SaveDeleteAndItsAnswer",
            { { Qt::Key_F, "f" }, { Qt::Key_Delete, "" }, { Qt::Key_Return, "\r" } } }),
    testenv::rowsNamedBy(&LateKeysCase::name));

// A click on "删除" made while a batch runs is gone when the batch ends: no
// question comes for the page the batch left on screen.
TEST_F(QualityWindowTest, ClickDuringABatchIsDropped)
{
    open(4);
    click("opIPType(1)");
    auto* deleteButton = child<QPushButton>("btnDeletePage");
    testenv::onNextModal([deleteButton](QWidget* w) {
        testenv::clickOn(w, QStringLiteral("btnNoSelect"));
        testenv::toggleRow(w, QStringLiteral("lstPageCount"), 1);
        testenv::toggleRow(w, QStringLiteral("lstPageCount"), 2);
        testenv::clickOn(w, QStringLiteral("btnOK"));
        // Pressed once the page dialog has gone, while the pages are worked on.
        const QPointF at = QRectF(deleteButton->rect()).center();
        for (const QEvent::Type t : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease })
            QCoreApplication::postEvent(deleteButton,
                new QMouseEvent(t, at, deleteButton->mapToGlobal(at), Qt::LeftButton,
                    t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
    });
    click("btnLeft90");
    QApplication::processEvents();
    EXPECT_EQ(shownFile(), QStringLiteral("P3.tif"));
    EXPECT_EQ(docList(), QStringLiteral("P1$P2$P3$P4$"));
    EXPECT_EQ(pageTotal(), QStringLiteral("总页数：4"));
    EXPECT_TRUE(messages().empty());
}

TEST_F(QualityWindowTest, EscapeKeepsTheWindow)
{
    open(2);
    key(Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
}

// ---- Save and next, undo, exit ---------------------------------------------

TEST_F(QualityWindowTest, SaveAndNextWritesTheViewOverItsFileAndMovesOn)
{
    open(3);
    band(QPoint(5, 5), QPoint(60, 60)); // a cut: only the view changes
    EXPECT_EQ(fileState(), before);
    const QImage cut = viewImage();
    click("btnSaveGotoNextPage");
    EXPECT_EQ(fileImage(pageFile(QStringLiteral("P1"))), cut);
    EXPECT_EQ(shownFile(), QStringLiteral("P2.tif"));
    EXPECT_EQ(pageBox()->text(), QStringLiteral("2"));
    EXPECT_TRUE(enabled("btnPrePage"));
    auto after = fileState();
    after.remove(QStringLiteral("P1.tif"));
    auto old = before;
    old.remove(QStringLiteral("P1.tif"));
    EXPECT_EQ(after, old);
}

TEST_F(QualityWindowTest, SaveAndNextOnTheLastPageSavesAndStays)
{
    open(2);
    typeIntoPageBox(QStringLiteral("2"), true);
    band(QPoint(5, 5), QPoint(60, 60));
    const QImage cut = viewImage();
    click("btnSaveGotoNextPage");
    EXPECT_EQ(lastText(), QStringLiteral("已经是最后一页!"));
    EXPECT_EQ(messages().back().icon, Icon::Information);
    EXPECT_EQ(fileImage(pageFile(QStringLiteral("P2"))), cut);
    EXPECT_EQ(viewImage(), cut);
}

TEST_F(QualityWindowTest, FailedSaveKeepsThePageAndItsChanges)
{
    open(3);
    band(QPoint(5, 5), QPoint(60, 60));
    const QImage cut = viewImage();
    platform::fs::failAlways(platform::fs::Op::Write);
    click("btnSaveGotoNextPage");
    platform::fs::clearFaults();
    EXPECT_EQ(lastText(), QStringLiteral("保存失败，请重试!"));
    EXPECT_EQ(messages().back().title, QStringLiteral("提醒"));
    EXPECT_EQ(messages().back().icon, Icon::Critical);
    EXPECT_EQ(viewImage(), cut);
    EXPECT_EQ(pageBox()->text(), QStringLiteral("1"));
    EXPECT_EQ(fileState(), before);
}

TEST_F(QualityWindowTest, UndoReloadsThePageFile)
{
    open(3);
    band(QPoint(5, 5), QPoint(60, 60));
    key(Qt::Key_H, QStringLiteral("h"));
    EXPECT_EQ(viewImage(), fileImage(pageFile(QStringLiteral("P1"))));
    EXPECT_EQ(fileState(), before);
}

TEST_F(QualityWindowTest, ExitAsksAndCancelKeepsTheChanges)
{
    open(3);
    band(QPoint(5, 5), QPoint(60, 60));
    const QImage cut = viewImage();
    env.prompts().answer(Answer::Cancel);
    click("btnExit");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, QStringLiteral("确认退出图像处理界面？"));
    EXPECT_EQ(messages()[0].icon, Icon::Information);
    EXPECT_EQ(messages()[0].title, QStringLiteral("提醒"));
    EXPECT_EQ(messages()[0].buttons, platform::Buttons::OkCancel);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(viewImage(), cut);
    env.prompts().answer(Answer::Ok);
    click("btnExit");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(fileState(), before);
}

TEST_F(QualityWindowTest, CloseBoxClosesWithoutAsking)
{
    open(2);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(messages().empty());
}

TEST_F(QualityWindowTest, ViewFillsTheWindowRightOfThePanel)
{
    open(2);
    window->showNormal();
    window->resize(1000, 700);
    QApplication::processEvents();
    auto* panel = child<QWidget>("FrameScanner");
    EXPECT_EQ(panel->y(), 0);
    EXPECT_EQ(view()->x(), panel->x() + panel->width());
    EXPECT_GT(view()->width(), 600);
    EXPECT_EQ(view()->height(), panel->height());
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(255, 255, 192));
}

} // namespace
