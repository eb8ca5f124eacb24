/*
 * Tests the workspace's tool panels and key map against a RecordingTarget and, in the last
 * fixture, against the real viewer on a three-page document. Buttons are clicked after their tab
 * is chosen, and keys go in through UserControl_KeyDown, which zeroes the key argument when the
 * workspace consumes it. Each test then compares the recorder's string log, the prompt recorder's
 * boxes and calls, and the ini. The key table fixes which keys and Shift states run which command
 * and which pass to the viewer unchanged. Further tests cover edit mode, keys sent while busy,
 * hidden scan keys, and typing into the zoom box.
 */
#include "platform/MessagePump.h"
#include "scan/ScanView.h"
#include "scan/ToolTarget.h"
#include "store/mdlGlobal.h"
#include "store/mdlINI.h"
#include "support/CaseName.h"
#include "support/DialogDriver.h"
#include "support/OnNextModal.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the viewer commands that the panels and the key map call.
class RecordingTarget : public ToolTarget {
public:
    // Entries are appended in call order, one per command, and a test may clear them to look at a
    // later stretch only.
    std::vector<std::string> calls;
    // IO_ModifyPage returns this value; setting it false makes the edit launch count as failed.
    bool editorStarts = true;

    void IO_Rotate(int iRotate, bool bBatch) override
    {
        // The angle is logged unchanged, so IO_Rotate(-90,False) and IO_Rotate(90,False) stay
        // distinct.
        add("IO_Rotate(" + std::to_string(iRotate) + "," + flag(bBatch) + ")");
    }
    void IO_BackClear(bool b) override { add("IO_BackClear(" + flag(b) + ")"); }
    void IO_Despeckle(bool b) override { add("IO_Despeckle(" + flag(b) + ")"); }
    void IO_Deskew(bool b) override { add("IO_Deskew(" + flag(b) + ")"); }
    void IO_RemovalBlob(bool b) override { add("IO_RemovalBlob(" + flag(b) + ")"); }
    void IO_RemovalLine(bool b) override { add("IO_RemovalLine(" + flag(b) + ")"); }
    void IO_SoftenFont(bool b) override { add("IO_SoftenFont(" + flag(b) + ")"); }
    void IO_SharpenFont(bool b) override { add("IO_SharpenFont(" + flag(b) + ")"); }
    void IO_AdjustFontBlack(bool b) override { add("IO_AdjustFontBlack(" + flag(b) + ")"); }
    void IO_Background_Color(bool b) override { add("IO_Background_Color(" + flag(b) + ")"); }
    void IO_Brightness(bool b) override { add("IO_Brightness(" + flag(b) + ")"); }
    void IO_ToBW(bool b) override { add("IO_ToBW(" + flag(b) + ")"); }
    void IO_FlagSelectColor() override { add("IO_FlagSelectColor"); }
    void IO_SaveGotoNextPage() override { add("IO_SaveGotoNextPage"); }
    void IO_CancleProcess() override { add("IO_CancleProcess"); }
    void IO_SplitPage() override { add("IO_SplitPage"); }
    void IO_MergePage() override { add("IO_MergePage"); }
    bool IO_ModifyPage(const QString& exe) override
    {
        add("IO_ModifyPage(" + exe.toStdString() + ")");
        return editorStarts;
    }
    // KeyCode is logged but not zeroed, so a key that reaches the recorder stays non-zero for the
    // caller.
    void UserControl_KeyDown(int& KeyCode, int Shift) override
    {
        add("viewer(" + std::to_string(KeyCode) + "," + std::to_string(Shift) + ")");
    }

    // Gives the single entry, otherwise "calls: N", for example "calls: 2" after a doubled
    // command, which matches no expected string.
    std::string only() const
    {
        return calls.size() == 1 ? calls[0] : "calls: " + std::to_string(calls.size());
    }

private:
    static std::string flag(bool b) { return b ? "True" : "False"; }
    void add(const std::string& s) { calls.push_back(s); }
};

// Finds a descendant of the view by type and object name. A miss adds a non-fatal failure with the
// name and returns nullptr.
template <class T = QWidget> T* child(const ScanView& view, const char* name)
{
    auto* w = view.findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// A click on the tab, as the operator brings a panel into view.
void chooseTab(const ScanView& view, int index)
{
    // Clicks the middle of the tab's rectangle. An ASSERT failure here returns only from this
    // helper, and the calling test goes on.
    auto* bar = child<QTabBar>(view, "tabIOBar");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    ASSERT_EQ(bar->currentIndex(), index);
}

void clickButton(const ScanView& view, const char* name)
{
    // Clicks the button's centre through normal mouse handling, so a disabled button gives no
    // signal.
    auto* b = child<QPushButton>(view, name);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

QString buttonText(const ScanView& view, const char* name)
{
    return child<QPushButton>(view, name)->text();
}

void setEditor(const QString& program)
{
    // Stores the program under ScanView/ModifyPageExe in the ini, which the edit button's command
    // then receives.
    mdlINI::WriteINI(
        mdlGlobal::IniFilePath, QStringLiteral("ScanView"), QStringLiteral("ModifyPageExe"), program);
}

// The text every refused action must show during editing.
const QString kEditingNotice = QStringLiteral("目前正在使用PhotoShop编辑图像，请等退出PhotoShop后再操作！");

class ScanViewToolsFixture {
protected:
    // The members env, target and view already exist when this body runs. Global setup follows,
    // and the target is attached only after the view is sized and shown with the scan profile on.
    ScanViewToolsFixture()
    {
        mdlGlobal::InitGlobalVariable(env.appFolder());
        view.resize(1200, 900);
        view.setShowScanProfile(true);
        view.show();
        view.setToolTarget(&target);
    }
    // Clears the view's target pointer before the view, then the target, are destroyed.
    ~ScanViewToolsFixture() { view.setToolTarget(nullptr); }

    void chooseTab(int index) { ::chooseTab(view, index); }
    void clickButton(const char* name) { ::clickButton(view, name); }

    testenv::TestEnv env;
    RecordingTarget target;
    ScanView view;
};

// A button's object name, the tab of its panel, and the one call a click must log.
struct ButtonCase {
    const char* button;
    int panel;
    const char* call;
};

// Each table row runs in a fresh fixture, so logs and prompts start empty.
class ScanViewToolButtonTest : public ScanViewToolsFixture, public ::testing::TestWithParam<ButtonCase> { };

TEST_P(ScanViewToolButtonTest, ButtonCallsItsCommand)
{
    const ButtonCase& c = GetParam();
    // Only the chosen panel is enabled, so the tab must be selected before its button can emit a
    // click.
    chooseTab(c.panel);
    clickButton(c.button);
    // Exactly one call must be logged; only() turns zero or several into "calls: N".
    EXPECT_EQ(target.only(), c.call);
    EXPECT_TRUE(env.prompts().messages().empty());
}

// Tab 0 rows log flag False, tab 1 rows log True, and tab 2 rows take no flag. AddBlack and
// SubBlack log the same string in both panels.
const ButtonCase kButtons[] = {
    { "btnLeft90", 0, "IO_Rotate(90,False)" },
    { "btnRight90", 0, "IO_Rotate(-90,False)" },
    { "btnRotate180", 0, "IO_Rotate(180,False)" },
    { "btn1Rotate", 0, "IO_Rotate(1,False)" },
    { "btnRotate1", 0, "IO_Rotate(-1,False)" },
    { "btnBackClear", 0, "IO_BackClear(False)" },
    { "btnDespeckle", 0, "IO_Despeckle(False)" },
    { "btnAutoDeskew", 0, "IO_Deskew(False)" },
    { "btnBlobRemoval", 0, "IO_RemovalBlob(False)" },
    { "btnLineRemoval", 0, "IO_RemovalLine(False)" },
    { "btnSoftenFont", 0, "IO_SoftenFont(False)" },
    { "btnSharpenFont", 0, "IO_SharpenFont(False)" },
    { "btnAddBlack", 0, "IO_AdjustFontBlack(False)" },
    { "btnSubBlack", 0, "IO_AdjustFontBlack(False)" },
    { "btnBackground", 0, "IO_Background_Color(False)" },
    { "btnAddBrightness", 0, "IO_Brightness(False)" },
    { "btnConverToBW", 0, "IO_ToBW(False)" },
    { "btnChangeColor", 0, "IO_FlagSelectColor" },
    { "btnSaveGotoNextPage", 0, "IO_SaveGotoNextPage" },
    { "btnCancle", 0, "IO_CancleProcess" },
    { "btnB_Left90", 1, "IO_Rotate(90,True)" },
    { "btnB_Right90", 1, "IO_Rotate(-90,True)" },
    { "btnB_Rotate180", 1, "IO_Rotate(180,True)" },
    { "btnB_1Rotate", 1, "IO_Rotate(1,True)" },
    { "btnB_Rotate1", 1, "IO_Rotate(-1,True)" },
    { "btnB_BackClear", 1, "IO_BackClear(True)" },
    { "btnB_Despeckle", 1, "IO_Despeckle(True)" },
    { "btnB_AutoDeskew", 1, "IO_Deskew(True)" },
    { "btnB_BlobRemoval", 1, "IO_RemovalBlob(True)" },
    { "btnB_LineRemoval", 1, "IO_RemovalLine(True)" },
    { "btnB_Background", 1, "IO_Background_Color(True)" },
    { "btnB_AddBrightness", 1, "IO_Brightness(True)" },
    { "btnB_SoftenFont", 1, "IO_SoftenFont(True)" },
    { "btnB_SharpenFont", 1, "IO_SharpenFont(True)" },
    { "btnB_AddBlack", 1, "IO_AdjustFontBlack(True)" },
    { "btnB_SubBlack", 1, "IO_AdjustFontBlack(True)" },
    { "btnSplitPage", 2, "IO_SplitPage" },
    { "btnMergePage", 2, "IO_MergePage" },
};

// Instances are named after the button field, which therefore must be unique and a valid gtest
// name.
INSTANTIATE_TEST_SUITE_P(
    Panels, ScanViewToolButtonTest, ::testing::ValuesIn(kButtons), testenv::rowsNamedBy(&ButtonCase::button));

// A key row: name is the gtest instance name, code and shift are what is sent, call is the one log
// entry expected, and consumed says whether the code must come back as 0.
struct KeyCase {
    const char* name;
    int code;
    int shift;
    const char* call; // what reaches the viewer; "" for nothing
    bool consumed;
};

// Each key row gets its own fixture and empty recorder.
class ScanViewKeyTest : public ScanViewToolsFixture, public ::testing::TestWithParam<KeyCase> { };

// The host's way in: whatever panel is in view, the key presses its button.
TEST_P(ScanViewKeyTest, KeyCallsItsCommandFromAnyPanel)
{
    const KeyCase& c = GetParam();
    // Every key is sent with the page-file tab in view, so the map is shown to work while neither
    // tool panel is showing.
    chooseTab(2);
    int code = c.code;
    int shift = c.shift;
    view.UserControl_KeyDown(code, shift);
    // With nothing logged the check compares against "", the table's mark for nothing; otherwise
    // only() requires exactly one entry.
    EXPECT_EQ(target.calls.empty() ? std::string() : target.only(), c.call);
    EXPECT_EQ(code == 0, c.consumed);
}

// Shift follows the row names: 1 is Shift, 2 Ctrl, 3 Ctrl+Shift and 4 Alt. On Q, only Shift 2
// gives the batch rotation, while 3 and 4 fall back to the single-page form. Delete, Comma, D and
// Ctrl+D have no command here and reach the viewer as sent, so they are not consumed.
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

// Instances are named after the name field.
INSTANTIATE_TEST_SUITE_P(
    Keys, ScanViewKeyTest, ::testing::ValuesIn(kKeys), testenv::rowsNamedBy(&KeyCase::name));

class ScanViewToolsTest : public ScanViewToolsFixture, public ::testing::Test { };

TEST_F(ScanViewToolsTest, ScanKeysWithTheScanPanelHiddenAreSwallowed)
{
    // With the scan profile hidden, each listed code must come back as 0 and reach neither the
    // target nor any prompt.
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
    // The window is activated and focus moved into the image view. Events are then processed so
    // focus has settled before the check.
    view.activateWindow();
    view.imageView()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(view.isAncestorOf(QApplication::focusWidget()));
    // Real key events are used instead of UserControl_KeyDown, so the route from the focused
    // control to the key map is covered. Ctrl+Q logs the batch rotation and W the single-page
    // right turn.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W);
    // The Ctrl key itself is passed on to the viewer, as any key without a
    // command of the workspace.
    const std::vector<std::string> expected
        = { "viewer(17,2)", "IO_Rotate(90,True)", "IO_Rotate(-90,False)" };
    EXPECT_EQ(target.calls, expected);
}

TEST_F(ScanViewToolsTest, WhileTheEditorHasThePageEveryToolRefusesUntilTheEditingEnds)
{
    // Editing starts with a stored program. Then all 38 buttons and 5 keys must be refused with
    // the notice, M must still open its dialog, and a second click on the edit button must end
    // editing.
    setEditor(QStringLiteral("/opt/editor/edit"));
    chooseTab(2);
    clickButton("btnModifyPage");
    EXPECT_EQ(target.only(), "IO_ModifyPage(/opt/editor/edit)");
    EXPECT_EQ(buttonText(view, "btnModifyPage"), QStringLiteral("退出编辑"));
    EXPECT_TRUE(view.IsOutsideEditing());
    // After this, the log should stay empty while editing runs.
    target.calls.clear();

    for (const ButtonCase& c : kButtons) {
        chooseTab(c.panel);
        clickButton(c.button);
    }
    // Each pair is a key code and Shift state; each must come back as 0, consumed by the refusal.
    const int keys[][2] = { { 'Q', 0 }, { 'Q', 2 }, { 'A', 0 }, { 32, 0 }, { 'H', 0 } };
    for (const auto& k : keys) {
        int code = k[0];
        int shift = k[1];
        view.UserControl_KeyDown(code, shift);
        EXPECT_EQ(code, 0) << k[0];
    }
    EXPECT_TRUE(target.calls.empty()) << target.only();
    const auto boxes = env.prompts().messages();
    // One box per refusal: 38 buttons plus 5 keys makes 43.
    ASSERT_EQ(boxes.size(), std::size(kButtons) + std::size(keys));
    for (const auto& b : boxes) {
        EXPECT_EQ(b.text, kEditingNotice);
        EXPECT_EQ(b.title, QStringLiteral("提醒"));
        EXPECT_EQ(b.icon, platform::Icon::Information);
    }

    // The page move is no tool: M still asks for the page.
    QString asked;
    // Takes the next modal QDialog, keeps its title and cancels it so the key call returns.
    testenv::onNextModal<QDialog>([&asked](QDialog* d) {
        asked = d->windowTitle();
        testenv::clickOn(d, QStringLiteral("cmdCancel"));
    });
    int m = 'M';
    int none = 0;
    view.UserControl_KeyDown(m, none);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(asked, QStringLiteral("移动页"));

    // The second click ends editing, after which a tool reaches the target again.
    chooseTab(2);
    clickButton("btnModifyPage");
    EXPECT_FALSE(view.IsOutsideEditing());
    EXPECT_EQ(buttonText(view, "btnModifyPage"), QStringLiteral("调用第三方软件编辑"));
    chooseTab(0);
    clickButton("btnLeft90");
    EXPECT_EQ(target.only(), "IO_Rotate(90,False)");
}

TEST_F(ScanViewToolsTest, AnEditorThatDidNotStartLeavesTheToolsWorking)
{
    // A failed start, shown by the false return, must leave the workspace out of editing with its
    // label unchanged. No program is stored, so the logged argument is empty.
    target.editorStarts = false;
    chooseTab(2);
    clickButton("btnModifyPage");
    EXPECT_EQ(target.only(), "IO_ModifyPage()");
    EXPECT_FALSE(view.IsOutsideEditing());
    EXPECT_EQ(buttonText(view, "btnModifyPage"), QStringLiteral("调用第三方软件编辑"));
    int q = 'Q';
    int none = 0;
    view.UserControl_KeyDown(q, none);
    // The log holds the IO_ModifyPage entry first, so the last entry is read.
    EXPECT_EQ(target.calls.back(), "IO_Rotate(90,False)");
    EXPECT_TRUE(env.prompts().messages().empty());
}

// Inside the BusyGuard scope, each key comes back as 0, both the keys with a command and the ones
// without. Processing events after the scope ends shows that none was queued to run later.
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

// The real viewer: Q turns the page on screen, Ctrl+Q asks for the pages.
class ScanViewToolsOnDocumentTest : public ::testing::Test {
protected:
    // Writes three 60x100 Group 4 pages and their Doc.dat list under b1/D1, then shows the
    // workspace and loads D1 with page 1 selected.
    ScanViewToolsOnDocumentTest()
    {
        mdlGlobal::InitGlobalVariable(env.appFolder());
        mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
        const QString folder = mdlGlobal::CurrentBatchPath + QStringLiteral("/D1");
        QDir().mkpath(folder);
        QByteArray list;
        for (int i = 1; i <= 3; ++i) {
            list += "P" + QByteArray::number(i) + "$";
            imaging::ImageControl page;
            page.assignHandle(imaging::PixHandle::create(60, 100, 1));
            page.setSaveFileName(folder + QStringLiteral("/P%1.tif").arg(i));
            page.setSaveFileType(imaging::FileType::TiffBitonal);
            page.setSaveCompression(imaging::Compression::Group4);
            page.save();
        }
        testenv::writeBytes(folder + QStringLiteral("/Doc.dat"), list);
        view.resize(1200, 900);
        view.show();
        view.LoadImage(QStringLiteral("D1"));
    }
    // Width of the page on screen; it reads 100 after a quarter turn of the 60-wide page.
    std::optional<int> width() const { return view.imageView()->ImageWidth(); }

    testenv::TestEnv env;
    ScanView view;
};

TEST_F(ScanViewToolsOnDocumentTest, TheKeyboardAloneTurnsThePageAndUndoes)
{
    // Q turns the 60x100 page so the width reads 100, and H brings it back to 60 with no box
    // shown.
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
    // Takes whichever modal widget opens next, keeps its object name and closes it, so the key
    // call can return.
    testenv::onNextModal([&seen](QWidget* w) {
        seen = w->objectName();
        w->close();
    });
    int key = 'Q';
    // Shift 2 is Ctrl, the batch form of the rotate key.
    int shift = 2;
    view.UserControl_KeyDown(key, shift);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(seen, QStringLiteral("frmPageArea"));
}

// The key map sees the keys typed into the zoom box before the box: a letter
// it names runs its tool there too; digits and the editing keys reach the box.
TEST_F(ScanViewToolsOnDocumentTest, TheKeyMapActsInTheZoomBoxAndLeavesItTheRest)
{
    // The window must be active before the click can give the zoom box keyboard focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    auto* zoom = view.findChild<QComboBox*>(QStringLiteral("cboZoom"));
    ASSERT_NE(zoom, nullptr);
    QTest::mouseClick(zoom->lineEdit(), Qt::LeftButton);
    // Focus belongs to the combo box itself, not to its line edit.
    ASSERT_EQ(QApplication::focusWidget(), zoom);
    zoom->lineEdit()->clear();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("q"));
    EXPECT_EQ(width(), 100) << "Q turned the page";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("h"));
    EXPECT_EQ(width(), 60) << "H undid the turn";
    // The text "150" comes about like this: "1d5" is typed in full because d has no command here.
    // Left puts the cursor between d and 5, Backspace deletes d to give "15", then End and "0"
    // make "150".
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1d5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0"));
    EXPECT_EQ(zoom->lineEdit()->text(), QStringLiteral("150"));
    EXPECT_EQ(QApplication::focusWidget(), zoom);
    // Neither the tool keys nor the typing may raise a prompt.
    EXPECT_TRUE(env.prompts().calls().empty()) << testenv::describeCalls(env.prompts());
}

TEST_F(ScanViewToolsOnDocumentTest, TheEditorWithoutAProgramShowsItsBoxAndStaysIdle)
{
    // This fixture has no recording target, so the workspace's own edit path runs and, with no
    // program stored, shows the critical box.
    chooseTab(view, 2);
    clickButton(view, "btnModifyPage");
    const auto boxes = env.prompts().messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("调用PS编辑时出错！请检查电脑是否安装了Photoshop软件！"));
    EXPECT_EQ(boxes[0].icon, platform::Icon::Critical);
    EXPECT_FALSE(view.IsOutsideEditing());
    EXPECT_EQ(buttonText(view, "btnModifyPage"), QStringLiteral("调用第三方软件编辑"));
    const QByteArray ini = testenv::readBytes(mdlGlobal::IniFilePath);
    EXPECT_TRUE(ini.contains("[ScanView]")) << ini.toStdString();
    // After the failed edit, the ini must hold an empty ModifyPageExe line ending in CRLF.
    EXPECT_TRUE(ini.contains("ModifyPageExe=\r\n")) << ini.toStdString();
}

TEST_F(ScanViewToolsOnDocumentTest, EndingTheEditingShowsTheEditedPageAsTheEditorSavedIt)
{
    // A runnable shell stub at a path with a space. The launch must show as one Program call with
    // page 1's file as its only argument.
    const QString editor = env.path(QStringLiteral("editor/edit image"));
    testenv::writeBytes(editor, "#!/bin/sh\n");
    QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setEditor(editor);
    const QString page1 = mdlGlobal::CurrentBatchPath + QStringLiteral("/D1/P1.tif");

    chooseTab(view, 2);
    clickButton(view, "btnModifyPage");
    ASSERT_TRUE(view.IsOutsideEditing());
    const auto& calls = env.prompts().calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, platform::PromptCall::Kind::Program);
    EXPECT_EQ(calls[0].text, editor);
    EXPECT_EQ(calls[0].arguments, QStringList { page1 });

    // The operator pages on while the editor saves a wider page 1.
    int period = 190;
    int none = 0;
    // Code 190 moves to page 2 while editing runs, so ending the edit has to return to page 1.
    view.UserControl_KeyDown(period, none);
    ASSERT_EQ(view.SelectedPageNum(), 2);
    imaging::ImageControl edited;
    // The editor's result is an 80-pixel-wide page, wider than the 60-pixel original, so the
    // reload can be seen.
    edited.assignHandle(imaging::PixHandle::create(80, 100, 1));
    edited.setSaveFileName(page1);
    edited.setSaveFileType(imaging::FileType::TiffBitonal);
    edited.setSaveCompression(imaging::Compression::Group4);
    edited.save();
    ASSERT_EQ(edited.lastError(), 0);

    // The second click ends editing, reselects page 1 and shows the saved 80-pixel page with no
    // box.
    clickButton(view, "btnModifyPage");
    EXPECT_FALSE(view.IsOutsideEditing());
    EXPECT_EQ(view.SelectedPageNum(), 1);
    EXPECT_EQ(width(), 80);
    EXPECT_TRUE(env.prompts().messages().empty());
}

} // namespace
