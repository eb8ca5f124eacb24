// The workspace's key map in the window: the keys press the scan and tool
// buttons or reach the viewer, from the host's call and from the keyboard.
#include "ScanViewToolsFixture.h"

#include "platform/MessagePump.h"
#include "scan/ScanView.h"
#include "support/CaseName.h"
#include "support/OnNextModal.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using scantest::ScanViewToolsFixture;
using scantest::ScanViewToolsOnDocumentTest;
using scantest::ScanViewToolsTest;

namespace {

struct KeyCase {
    const char* name;
    int code;
    int shift;
    const char* call; // what reaches the viewer; "" for nothing
    bool consumed;
};

class ScanViewKeyTest : public ScanViewToolsFixture, public ::testing::TestWithParam<KeyCase> { };

// The host's way in: whatever panel is in view, the key presses its button.
TEST_P(ScanViewKeyTest, KeyCallsItsCommandFromAnyPanel)
{
    const KeyCase& c = GetParam();
    chooseTab(2);
    int code = c.code;
    int shift = c.shift;
    view.UserControl_KeyDown(code, shift);
    EXPECT_EQ(target.calls.empty() ? std::string() : target.only(), c.call);
    EXPECT_EQ(code == 0, c.consumed);
}

const KeyCase kKeys[] = {
    { "Q", 'Q', 0, "IO_Rotate(90,False)", true },
    { "CtrlQ", 'Q', 2, "IO_Rotate(90,True)", true },
    { "CtrlShiftQ", 'Q', 3, "IO_Rotate(90,False)", true },
    { "AltQ", 'Q', 4, "IO_Rotate(90,False)", true },
    { "CtrlT", 'T', 2, "IO_Rotate(-1,True)", true },
    { "CtrlZ", 'Z', 2, "IO_BackClear(True)", true },
    { "A", 'A', 0, "IO_Background_Color(False)", true },
    { "Space", 32, 0, "IO_SaveGotoNextPage", true },
    { "ShiftSpace", 32, 1, "IO_SaveGotoNextPage", true },
    { "H", 'H', 0, "IO_CancleProcess", true },
    { "CtrlH", 'H', 2, "IO_CancleProcess", true },
    { "Delete", 46, 0, "viewer(46,0)", false },
    { "Comma", 188, 0, "viewer(188,0)", false },
    { "D", 'D', 0, "viewer(68,0)", false },
    { "CtrlD", 'D', 2, "viewer(68,2)", false },
};

INSTANTIATE_TEST_SUITE_P(
    Keys, ScanViewKeyTest, ::testing::ValuesIn(kKeys), testenv::rowsNamedBy(&KeyCase::name));

TEST_F(ScanViewToolsTest, ScanKeysWithTheScanPanelHiddenAreSwallowed)
{
    view.setShowScanProfile(false);
    for (int code : { 113, 114, 116, 117, 118, 119 }) {
        int key = code;
        int shift = 0;
        view.UserControl_KeyDown(key, shift);
        EXPECT_EQ(key, 0) << code;
    }
    EXPECT_TRUE(target.calls.empty());
    EXPECT_TRUE(env.prompts().calls().empty());
}

TEST_F(ScanViewToolsTest, KeysPressedInsideTheControlReachItsKeyMapFirst)
{
    view.activateWindow();
    view.imageView()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(view.isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W);
    // The Ctrl key itself is passed on to the viewer, as any key without a
    // command of the workspace.
    const std::vector<std::string> expected
        = { "viewer(17,2)", "IO_Rotate(90,True)", "IO_Rotate(-90,False)" };
    EXPECT_EQ(target.calls, expected);
}

// A key typed into a window beside the workspace (another field of the host
// window, say) is that field's: the key map leaves it alone.
TEST_F(ScanViewToolsTest, KeysTypedOutsideTheControlAreNotItsToTake)
{
    QLineEdit other;
    other.setObjectName(QStringLiteral("txtOutside"));
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QTest::mouseClick(&other, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), &other);
    QTest::keyClicks(&other, QStringLiteral("qh a"));
    EXPECT_EQ(other.text(), QStringLiteral("qh a"));
    EXPECT_TRUE(target.calls.empty()) << target.only();
    EXPECT_TRUE(env.prompts().calls().empty());
}

TEST_F(ScanViewToolsTest, KeysWhileACommandRunsAreDroppedNotQueued)
{
    {
        platform::BusyGuard busy;
        for (int code : { int('Q'), 32, 46, 113 }) {
            int key = code;
            int shift = 0;
            view.UserControl_KeyDown(key, shift);
            EXPECT_EQ(key, 0) << code;
        }
    }
    QApplication::processEvents();
    EXPECT_TRUE(target.calls.empty());
}

TEST_F(ScanViewToolsOnDocumentTest, TheKeyboardAloneTurnsThePageAndUndoes)
{
    ASSERT_EQ(view.SelectedPageNum(), 1);
    ASSERT_EQ(width(), 60);
    int key = 'Q';
    int shift = 0;
    view.UserControl_KeyDown(key, shift);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(width(), 100);
    key = 'H';
    view.UserControl_KeyDown(key, shift);
    EXPECT_EQ(width(), 60);
    EXPECT_TRUE(env.prompts().messages().empty());
}

TEST_F(ScanViewToolsOnDocumentTest, CtrlQWithTheSinglePagePanelInViewAsksForThePages)
{
    QString seen;
    testenv::onNextModal([&seen](QWidget* w) {
        seen = w->objectName();
        w->close();
    });
    int key = 'Q';
    int shift = 2;
    view.UserControl_KeyDown(key, shift);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(seen, QStringLiteral("frmPageArea"));
}

// The key map sees the keys typed into the zoom box before the box: a letter
// it names runs its tool there too; digits and the editing keys reach the box.
TEST_F(ScanViewToolsOnDocumentTest, TheKeyMapActsInTheZoomBoxAndLeavesItTheRest)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    auto* zoom = view.findChild<QComboBox*>(QStringLiteral("cboZoom"));
    ASSERT_NE(zoom, nullptr);
    QTest::mouseClick(zoom->lineEdit(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), zoom);
    zoom->lineEdit()->clear();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("q"));
    EXPECT_EQ(width(), 100) << "Q turned the page";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("h"));
    EXPECT_EQ(width(), 60) << "H undid the turn";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1d5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0"));
    EXPECT_EQ(zoom->lineEdit()->text(), QStringLiteral("150"));
    EXPECT_EQ(QApplication::focusWidget(), zoom);
    EXPECT_TRUE(env.prompts().calls().empty()) << testenv::describeCalls(env.prompts());
}

} // namespace
