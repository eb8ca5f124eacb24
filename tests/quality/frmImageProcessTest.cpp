#include "QualityTestSupport.h"

#include "platform/AppFolder.h"
#include "store/mdlGlobal.h"
#include "support/CaseName.h"
#include "support/DialogDriver.h"

#include <QTest>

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

TEST_F(QualityWindowTest, OnePageDocumentKeepsNextEnabledAndSaysItIsTheLast)
{
    open(1);
    EXPECT_TRUE(enabled("btnNextPage"));
    click("btnNextPage");
    EXPECT_EQ(lastText(), QStringLiteral("当前页已经是最后一页！"));
    EXPECT_EQ(shownFile(), QStringLiteral("P1.tif"));
}

TEST_F(QualityWindowTest, MissingPageListGivesTheOpeningFailure)
{
    viewertest::openBatch(env);
    QDir().mkpath(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1"));
    openWindow(QStringLiteral("D1"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.startsWith(QStringLiteral("初始化文档图像批量处理窗体时失败 [错误-")));
    EXPECT_EQ(messages()[0].title, platform::appTitle());
    EXPECT_EQ(messages()[0].icon, Icon::None);
    // Nothing can be written without a page.
    key(Qt::Key_F, QStringLiteral("f"));
    EXPECT_EQ(lastText(), QStringLiteral("保存失败，请重试!"));
    EXPECT_EQ(fileState(), before);
}

TEST_F(QualityWindowTest, EmptyPageListShowsNoPageAndWritesNothing)
{
    viewertest::openBatch(env);
    testenv::writeBytes(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/Doc.dat"), QByteArray());
    openWindow(QStringLiteral("D1"));
    EXPECT_EQ(pageTotal(), QStringLiteral("总页数：0"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.startsWith(QStringLiteral("显示图像时出错 [错误-")));
    EXPECT_FALSE(img().hasImage());
    key(Qt::Key_F, QStringLiteral("f"));
    EXPECT_EQ(lastText(), QStringLiteral("保存失败，请重试!"));
    EXPECT_EQ(fileState(), before);
}

// A page file that is missing: the window says so, and neither save-and-next
// nor a band writes the previous page's image over anything.
TEST_F(QualityWindowTest, MissingPageFileIsToldAndNeverWritten)
{
    viewertest::openBatch(env);
    viewertest::makeDocument(QStringLiteral("D1"), 3);
    QFile::remove(mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P2.tif"));
    openWindow(QStringLiteral("D1"));
    click("btnNextPage");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].text.startsWith(QStringLiteral("显示图像时出错 [错误-")));
    EXPECT_FALSE(img().hasImage());
    EXPECT_EQ(pageBox()->text(), QStringLiteral("2"));
    click("btnSaveGotoNextPage");
    EXPECT_EQ(lastText(), QStringLiteral("保存失败，请重试!"));
    EXPECT_EQ(messages().back().icon, Icon::Critical);
    EXPECT_EQ(fileState(), before);
}

// ---- Navigation ------------------------------------------------------------

struct NavCase {
    const char* name;
    // Steps: "t<text>" types into the page box, "e<text>" types and presses
    // Enter, "n"/"p" click next/previous, ">"/"<" press the keys.
    std::vector<std::string> steps;
    const char* shown;
    const char* box;
    bool prev, next;
    const char* lastMessage; // "" for none
};

class Navigation : public QualityWindowTest, public ::testing::WithParamInterface<NavCase> { };

TEST_P(Navigation, ShowsThePageAndSetsTheButtons)
{
    open(5);
    for (const std::string& s : GetParam().steps) {
        const QString arg = QString::fromStdString(s.substr(1));
        switch (s[0]) {
        case 't':
            typeIntoPageBox(arg, false);
            break;
        case 'e':
            typeIntoPageBox(arg, true);
            break;
        case 'n':
            click("btnNextPage");
            break;
        case 'p':
            click("btnPrePage");
            break;
        case '>':
            key(Qt::Key_Greater, QStringLiteral(">"), Qt::ShiftModifier);
            break;
        case '<':
            key(Qt::Key_Comma, QStringLiteral(","));
            break;
        }
    }
    EXPECT_EQ(shownFile(), QString::fromLatin1(GetParam().shown));
    EXPECT_EQ(pageBox()->text(), QString::fromLatin1(GetParam().box));
    EXPECT_EQ(enabled("btnPrePage"), GetParam().prev);
    EXPECT_EQ(enabled("btnNextPage"), GetParam().next);
    EXPECT_EQ(lastText(), QString::fromUtf8(GetParam().lastMessage));
    EXPECT_EQ(fileState(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, Navigation,
    ::testing::Values(NavCase { "First", {}, "P1.tif", "1", false, true, "" },
        NavCase { "EnterThree", { "e3" }, "P3.tif", "3", true, true, "" },
        NavCase { "EnterZeroGivesTheFirst", { "e3", "e0" }, "P1.tif", "1", false, true, "" },
        NavCase { "EnterNinetyNineGivesTheLast", { "e99" }, "P5.tif", "5", true, false, "" },
        NavCase { "EnterNotANumber", { "eak" }, "P1.tif", "ak", false, true, "输入的不是有效页数!" },
        NavCase { "EnterOverflowIsLoggedOnly", { "e99999" }, "P1.tif", "99999", false, true, "" },
        NavCase { "NextCountsFromTheTypedBox", { "t3", "n" }, "P4.tif", "4", true, true, "" },
        NavCase { "PreviousCountsFromTheView", { "e2", "t4", "p" }, "P1.tif", "1", false, true, "" },
        NavCase { "PreviousAtTheFirst", { "<" }, "P1.tif", "1", false, true, "当前页已经是第一页！" },
        NavCase { "NextAtTheLastKeepsNextEnabled", { "e4", "n", "n" }, "P5.tif", "5", true, true,
            "当前页已经是最后一页！" },
        NavCase { "NextOfANonNumberCountsFromZero", { "e3", "tk", "n" }, "P1.tif", "1", true, true, "" },
        NavCase { "KeysPage", { ">", ">", "<" }, "P2.tif", "2", true, true, "" }),
    testenv::rowsNamedBy(&NavCase::name));

TEST_F(QualityWindowTest, NoticesCarryTheirIconsAndTitles)
{
    open(2);
    key(Qt::Key_Less, QStringLiteral("<"), Qt::ShiftModifier);
    typeIntoPageBox(QStringLiteral("k"), true);
    const auto m = messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].icon, Icon::Information);
    EXPECT_EQ(m[0].title, QStringLiteral("提醒"));
    EXPECT_EQ(m[1].icon, Icon::Information);
    EXPECT_EQ(m[1].title, QStringLiteral("ImageView"));
}

// ---- Keys ------------------------------------------------------------------

// Letters run their buttons from any control but the page box and are
// consumed there; function keys and the keypad run nothing.
TEST_F(QualityWindowTest, KeysOutsideThePageBoxRunTheirButtons)
{
    open(5);
    child<QPushButton>("btnCancle")->setFocus();
    key(Qt::Key_F, QStringLiteral("F"), Qt::ShiftModifier); // saves page 1, shows page 2
    EXPECT_EQ(shownFile(), QStringLiteral("P2.tif"));
    EXPECT_EQ(pageBox()->text(), QStringLiteral("2"));
    key(Qt::Key_F2);
    key(Qt::Key_F5);
    key(Qt::Key_6, QStringLiteral("6"), Qt::KeypadModifier);
    EXPECT_EQ(shownFile(), QStringLiteral("P2.tif"));
    EXPECT_EQ(pageBox()->text(), QStringLiteral("2"));
    EXPECT_TRUE(messages().empty());
}

// The key map sees the keys typed into the page box before the box: a letter
// it names runs its command there too, Delete deletes the page (it asks);
// what the map does not name (other letters, digits, Backspace, Home, End,
// the arrows) is typed and edited in the box; Enter goes to the page typed.
TEST_F(QualityWindowTest, TheKeyMapActsInThePageBoxAndLeavesItTheRest)
{
    open(5, 8);
    pageBox()->setFocus();
    pageBox()->setText(QString());
    key(Qt::Key_A, QStringLiteral("a"));
    key(Qt::Key_K, QStringLiteral("k"));
    key(Qt::Key_Home);
    key(Qt::Key_3, QStringLiteral("3"));
    key(Qt::Key_End);
    key(Qt::Key_Left);
    key(Qt::Key_Backspace);
    key(Qt::Key_Right);
    key(Qt::Key_Backspace);
    EXPECT_EQ(pageBox()->text(), QStringLiteral("3"));
    const QImage page = viewImage();
    key(Qt::Key_Q, QStringLiteral("q"));
    EXPECT_EQ(viewImage().size(), page.size().transposed()) << "Q turned the page";
    key(Qt::Key_H, QStringLiteral("h"));
    EXPECT_EQ(viewImage(), page) << "H undid the turn";
    env.prompts().answer(Answer::No);
    key(Qt::Key_Delete);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, QStringLiteral("确认删除当前选定的页?"));
    EXPECT_EQ(pageBox()->text(), QStringLiteral("3"));
    EXPECT_EQ(QApplication::focusWidget(), pageBox());
    EXPECT_EQ(fileState(), before);
    key(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(shownFile(), QStringLiteral("P3.tif"));
}

// A button clicked keeps the focus, but no key reaches it: Space and Enter
// click nothing there (a turn is not repeated, the delete question not asked
// again).
TEST_F(QualityWindowTest, SpaceAndEnterOnAClickedButtonClickNothing)
{
    open(3, 8);
    const QImage page = viewImage();
    auto* turn = child<QPushButton>("btnLeft90");
    QTest::mouseClick(turn, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), turn);
    const QImage once = viewImage();
    EXPECT_EQ(once.size(), page.size().transposed());
    for (const Qt::Key k : { Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter })
        QTest::keyClick(turn, k);
    EXPECT_EQ(viewImage(), once) << "one turn only";
    env.prompts().answer(Answer::No);
    auto* deletePage = child<QPushButton>("btnDeletePage");
    QTest::mouseClick(deletePage, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), deletePage);
    for (const Qt::Key k : { Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter })
        QTest::keyClick(deletePage, k);
    ASSERT_EQ(messages().size(), 1u) << "asked once";
    EXPECT_EQ(fileState(), before);
    EXPECT_EQ(pageTotal(), QStringLiteral("总页数：3"));
    // The option buttons take no keys either: the mode stays.
    auto* single = child<QRadioButton>("opIPType(0)");
    single->setFocus();
    for (const Qt::Key k : { Qt::Key_Right, Qt::Key_Down, Qt::Key_Space })
        QTest::keyClick(single, k);
    EXPECT_TRUE(single->isChecked());
    EXPECT_TRUE(enabled("btnSaveGotoNextPage"));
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

TEST_F(QualityWindowTest, SaveAndUndoKeysActInBatchModeToo)
{
    open(3);
    click("opIPType(1)");
    EXPECT_FALSE(enabled("btnSaveGotoNextPage"));
    EXPECT_FALSE(enabled("btnCancle"));
    EXPECT_FALSE(enabled("FrameDrop"));
    key(Qt::Key_F, QStringLiteral("f"));
    EXPECT_EQ(shownFile(), QStringLiteral("P2.tif"));
    click("opIPType(0)");
    EXPECT_TRUE(enabled("btnSaveGotoNextPage"));
    EXPECT_TRUE(enabled("btnCancle"));
    EXPECT_TRUE(enabled("FrameDrop"));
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
