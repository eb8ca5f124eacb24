// The quality-check window as a whole: what it shows on opening, Esc, "退出 "
// and the close box, and where it lays the view.
#include "QualityTestSupport.h"

using platform::Answer;
using platform::Icon;
using qualitytest::QualityWindowTest;

namespace {

// ---- Opening ---------------------------------------------------------------

TEST_F(QualityWindowTest, OpensOnPageOneOfTheDocument)
{
    // With five pages the total label reads 5 and page one, P1.tif, is shown, so only the
    // previous-page button is disabled.
    open(5);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("修改和质检[快捷键：删除页=Delete]"));
    EXPECT_EQ(child<QLabel>("txtDocName")->text(), QStringLiteral("D1"));
    EXPECT_EQ(pageTotal(), QStringLiteral("总页数：5"));
    EXPECT_EQ(shownFile(), QStringLiteral("P1.tif"));
    EXPECT_EQ(pageBox()->text(), QStringLiteral("1"));
    EXPECT_FALSE(enabled("btnPrePage"));
    EXPECT_TRUE(enabled("btnNextPage"));
    // Each radio group starts on its first choice, and with these defaults the colour-change
    // button starts disabled.
    EXPECT_TRUE(child<QRadioButton>("opIPType(0)")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("optCur")->isChecked());
    EXPECT_FALSE(enabled("btnChangeColor"));
    EXPECT_TRUE(messages().empty());
}

// ---- Keys ------------------------------------------------------------------

TEST_F(QualityWindowTest, EscapeKeepsTheWindow)
{
    open(2);
    // Esc goes in as a key press, and the window must stay shown.
    key(Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
}

// ---- Exit and close ----------------------------------------------------------

TEST_F(QualityWindowTest, ExitAsksAndCancelKeepsTheChanges)
{
    open(3);
    // The rubber-band drag changes the view. Its image is kept to show that Cancel leaves the
    // change in place.
    band(QPoint(5, 5), QPoint(60, 60));
    const QImage cut = viewImage();
    // The answer is queued before the click, so the scripted prompts reply when the exit question
    // comes up.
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
    // After Ok the window hides, and the files still equal the state recorded at opening, so
    // exiting writes nothing.
    EXPECT_EQ(fileState(), before);
}

TEST_F(QualityWindowTest, CloseBoxClosesWithoutAsking)
{
    open(2);
    // Closing through the frame's close box, unlike the exit button, asks no question.
    clickCloseBox();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(messages().empty());
}

TEST_F(QualityWindowTest, ViewFillsTheWindowRightOfThePanel)
{
    open(2);
    // The window opens maximised, so it is restored first for resize to take effect at 1000x700.
    window->showNormal();
    window->resize(1000, 700);
    QApplication::processEvents();
    auto* panel = child<QWidget>("FrameScanner");
    EXPECT_EQ(panel->y(), 0);
    // The view starts where the panel ends and has its height. Being wider than 600 leaves it most
    // of the 1000 width.
    EXPECT_EQ(view()->x(), panel->x() + panel->width());
    EXPECT_GT(view()->width(), 600);
    EXPECT_EQ(view()->height(), panel->height());
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(255, 255, 192));
}

} // namespace
