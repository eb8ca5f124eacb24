// The keys of the quality-check window, driven in the window: the key map
// from any control and from the page box, what reaches a focused text box or
// button, and the keys of a mode that disables their buttons.
#include "QualityTestSupport.h"

#include "support/DialogDriver.h"

#include <QTest>

using platform::Answer;
using qualitytest::QualityWindowTest;

namespace {

// Letters run their buttons from any control but the page box and are
// consumed there; function keys and the keypad run nothing.
TEST_F(QualityWindowTest, KeysOutsideThePageBoxRunTheirButtons)
{
    open(5);
    tabTo("btnCancle");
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
    clearPageBox();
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
    click("btnLeft90");
    ASSERT_EQ(QApplication::focusWidget(), turn);
    const QImage once = viewImage();
    EXPECT_EQ(once.size(), page.size().transposed());
    for (const Qt::Key k : { Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter })
        QTest::keyClick(turn, k);
    EXPECT_EQ(viewImage(), once) << "one turn only";
    env.prompts().answer(Answer::No);
    auto* deletePage = child<QPushButton>("btnDeletePage");
    click("btnDeletePage");
    ASSERT_EQ(QApplication::focusWidget(), deletePage);
    for (const Qt::Key k : { Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter })
        QTest::keyClick(deletePage, k);
    ASSERT_EQ(messages().size(), 1u) << "asked once";
    EXPECT_EQ(fileState(), before);
    EXPECT_EQ(pageTotal(), QStringLiteral("总页数：3"));
    // The option buttons take no keys either: the mode stays.
    auto* single = child<QRadioButton>("opIPType(0)");
    tabTo("opIPType(0)");
    for (const Qt::Key k : { Qt::Key_Right, Qt::Key_Down, Qt::Key_Space })
        QTest::keyClick(single, k);
    EXPECT_TRUE(single->isChecked());
    EXPECT_TRUE(enabled("btnSaveGotoNextPage"));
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

// The keypad's digits are typed into the page box like the others (the key
// map leaves the keypad alone), and the keypad's Enter goes to the page.
TEST_F(QualityWindowTest, KeypadDigitsAndEnterInThePageBoxGoToThePage)
{
    open(5);
    click("txtCurPage");
    ASSERT_EQ(QApplication::focusWidget(), pageBox());
    key(Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    key(Qt::Key_4, QStringLiteral("4"), Qt::KeypadModifier);
    EXPECT_EQ(pageBox()->text(), QStringLiteral("4"));
    EXPECT_EQ(shownFile(), QStringLiteral("P1.tif"));
    key(Qt::Key_Enter, QStringLiteral("\r"), Qt::KeypadModifier);
    EXPECT_EQ(shownFile(), QStringLiteral("P4.tif"));
    EXPECT_EQ(pageBox()->text(), QStringLiteral("4"));
    EXPECT_TRUE(enabled("btnPrePage"));
    EXPECT_TRUE(messages().empty());
}

// The key map is the window's own: in a dialog the window opens, the keys
// are the dialog's. Letters the map names, Delete and the comma are typed
// into the split dialog's box, and nothing runs in the window.
TEST_F(QualityWindowTest, TheKeysOfTheWindowsDialogsAreTheDialogs)
{
    open(3, 8);
    const QImage page = viewImage();
    QString typed;
    testenv::onNextModal([&typed](QWidget* w) {
        testenv::typeInto(w, QStringLiteral("txtSplitNum"), QStringLiteral("qf,3"));
        auto* box = testenv::child<QLineEdit>(w, QStringLiteral("txtSplitNum"));
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_Delete);
        typed = box->text();
        testenv::clickOn(w, QStringLiteral("btnCancle"));
    });
    click("btnSplitPage");
    EXPECT_EQ(typed, QStringLiteral("f,3"));
    EXPECT_EQ(viewImage(), page);
    EXPECT_EQ(shownFile(), QStringLiteral("P1.tif"));
    EXPECT_EQ(pageTotal(), QStringLiteral("总页数：3"));
    EXPECT_EQ(fileState(), before);
    EXPECT_TRUE(messages().empty());
}

} // namespace
