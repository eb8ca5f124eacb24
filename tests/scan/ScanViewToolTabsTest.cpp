// The tool tabs of the workspace: the three panels, their buttons, the band
// options, the erase-colour swatch and the outside editor.
#include "ScanViewFixture.h"
#include "ScanViewToolsFixture.h"

#include "scan/ScanView.h"
#include "store/mdlGlobal.h"
#include "support/CaseName.h"
#include "support/DialogDriver.h"
#include "support/ForeignFailure.h"
#include "support/TestEnv.h"
#include "viewer/PageView.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using scantest::buttonText;
using scantest::chooseTab;
using scantest::clickButton;
using scantest::kEditingNotice;
using scantest::ScanViewTest;
using scantest::ScanViewToolsFixture;
using scantest::ScanViewToolsOnDocumentTest;
using scantest::ScanViewToolsTest;
using scantest::setEditor;

namespace {

// Each row pairs a band option index with the MouseOpType it must select and whether the
// change-colour button is enabled. The table follows op = option + 1, so option 3 expects 4, and
// only options 3 and 4 enable the button.
TEST_F(ScanViewTest, BandOptionsSetTheActionAndTheChangeButton)
{
    const struct {
        int option;
        long op;
        bool change;
    } cases[] = { { 0, 1, false }, { 1, 2, false }, { 2, 3, false }, { 3, 4, true }, { 4, 5, true } };
    showPanel();
    for (const auto& c : cases) {
        // The radio buttons are found by object name with the option index in parentheses, and the
        // index is streamed into each failure so a bad row names itself.
        click(qPrintable(QStringLiteral("optMouseSelect(%1)").arg(c.option)));
        EXPECT_EQ(view.imageView()->MouseOpType(), c.op) << c.option;
        EXPECT_EQ(enabled("btnChangeColor"), c.change) << c.option;
    }
}

TEST_F(ScanViewTest, TabsBringTheirPanelIntoViewAndDisableTheOthers)
{
    // The bar must hold exactly three tabs. Each label and tooltip is checked as literal text, and
    // tabs 1 and 2 share one tooltip.
    auto* bar = child<QTabBar>("tabIOBar");
    ASSERT_EQ(bar->count(), 3);
    EXPECT_EQ(bar->tabText(0), QStringLiteral("单页修图"));
    EXPECT_EQ(bar->tabToolTip(0), QStringLiteral("对当前页进行图像处理"));
    EXPECT_EQ(bar->tabText(1), QStringLiteral("批量修图"));
    EXPECT_EQ(bar->tabText(2), QStringLiteral("文件处理"));
    EXPECT_EQ(bar->tabToolTip(1), QStringLiteral("页文件处理"));
    EXPECT_EQ(bar->tabToolTip(2), QStringLiteral("页文件处理"));
    showPanel();
    // The order 0, 2, 1 covers a jump over the middle tab and a step back to it, not only forward
    // steps.
    for (int chosen : { 0, 2, 1 }) {
        chooseTab(view, chosen);
        for (int i = 0; i < 3; ++i) {
            QWidget* f = child(qPrintable(QStringLiteral("FrameIO(%1)").arg(i)));
            // Only the chosen panel is enabled and sits at x == 0. Every other panel is disabled
            // and placed elsewhere, so both checks turn with i == chosen.
            EXPECT_EQ(f->isEnabled(), i == chosen);
            EXPECT_EQ(f->x() == 0, i == chosen);
        }
    }
    // Every tool button is there under its name.
    for (const char* name : { "btnLeft90", "btnConverToBW", "btnSaveGotoNextPage", "btnCancle", "btnB_Left90",
             "btnB_SubBlack", "btnSplitPage", "btnMergePage", "btnModifyPage", "btnSelectEXE" })
        child<QPushButton>(name);
}

// One row per tool button: its object name, the tab index of the panel that holds it, and the
// exact string the recording target must log for one click.
struct ButtonCase {
    const char* button;
    int panel;
    const char* call;
};

// Joins the shared fixture with a value-parameterized gtest, so each row gets its own shown
// workspace and empty recorder.
class ScanViewToolButtonTest : public ScanViewToolsFixture, public ::testing::TestWithParam<ButtonCase> { };

TEST_P(ScanViewToolButtonTest, ButtonCallsItsCommand)
{
    const ButtonCase& c = GetParam();
    // The tab comes first because only the chosen panel is enabled, as the tabs test checks, and a
    // disabled Qt button emits no click.
    chooseTab(c.panel);
    clickButton(c.button);
    // only() gives the single logged call, or "calls: N" for none or several, so a missing or
    // doubled call fails and shows its count.
    EXPECT_EQ(target.only(), c.call);
    EXPECT_TRUE(env.prompts().messages().empty());
}

// Panel 0 holds the single-page tools with flag False, panel 1 the batch tools with flag True, and
// panel 2 the page-file tools. AddBlack and SubBlack both log IO_AdjustFontBlack with the same
// flag, so this table cannot tell them apart.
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

// rowsNamedBy names each instance after its button field, so button names must stay unique and
// valid as gtest names.
INSTANTIATE_TEST_SUITE_P(
    Panels, ScanViewToolButtonTest, ::testing::ValuesIn(kButtons), testenv::rowsNamedBy(&ButtonCase::button));

// A click on the edit button with a stored program starts editing. During editing all 38 buttons
// and 5 keys are refused with one notice and reach the target not at all, while the page-move key
// still opens its dialog. A second click ends editing and gives the tools back.
TEST_F(ScanViewToolsTest, WhileTheEditorHasThePageEveryToolRefusesUntilTheEditingEnds)
{
    setEditor(QStringLiteral("/opt/editor/edit"));
    chooseTab(2);
    clickButton("btnModifyPage");
    EXPECT_EQ(target.only(), "IO_ModifyPage(/opt/editor/edit)");
    EXPECT_EQ(buttonText(view, "btnModifyPage"), QStringLiteral("退出编辑"));
    EXPECT_TRUE(view.IsOutsideEditing());
    // Clearing the log here means that anything recorded from now on is a tool that got through
    // while editing.
    target.calls.clear();

    for (const ButtonCase& c : kButtons) {
        chooseTab(c.panel);
        clickButton(c.button);
    }
    // Each row is a key code and a Shift state. The code is passed by reference and must come back
    // as 0, which marks it as consumed.
    const int keys[][2] = { { 'Q', 0 }, { 'Q', 2 }, { 'A', 0 }, { 32, 0 }, { 'H', 0 } };
    for (const auto& k : keys) {
        int code = k[0];
        int shift = k[1];
        view.UserControl_KeyDown(code, shift);
        EXPECT_EQ(code, 0) << k[0];
    }
    EXPECT_TRUE(target.calls.empty()) << target.only();
    const auto boxes = env.prompts().messages();
    // There is one box per refused action: 38 button rows plus 5 keys gives 43.
    ASSERT_EQ(boxes.size(), std::size(kButtons) + std::size(keys));
    for (const auto& b : boxes) {
        EXPECT_EQ(b.text, kEditingNotice);
        EXPECT_EQ(b.title, QStringLiteral("提醒"));
        EXPECT_EQ(b.icon, platform::Icon::Information);
    }

    // The page move is no tool: M still asks for the page.
    QString asked;
    // The handler acts on the next modal QDialog, keeps its title and cancels it, so the key call
    // can return to the test.
    testenv::onNextModal<QDialog>([&asked](QDialog* d) {
        asked = d->windowTitle();
        testenv::clickOn(d, QStringLiteral("cmdCancel"));
    });
    int m = 'M';
    int none = 0;
    view.UserControl_KeyDown(m, none);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(asked, QStringLiteral("移动页"));

    // A second click on the same button ends editing and restores its label, and a tool then
    // reaches the target again.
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
    // With editorStarts false, the recorder's IO_ModifyPage returns false as a failed launch. No
    // program is stored, so the logged argument is empty.
    target.editorStarts = false;
    chooseTab(2);
    clickButton("btnModifyPage");
    EXPECT_EQ(target.only(), "IO_ModifyPage()");
    EXPECT_FALSE(view.IsOutsideEditing());
    EXPECT_EQ(buttonText(view, "btnModifyPage"), QStringLiteral("调用第三方软件编辑"));
    int q = 'Q';
    int none = 0;
    view.UserControl_KeyDown(q, none);
    // back() is needed because the log already holds the IO_ModifyPage entry ahead of the
    // rotation.
    EXPECT_EQ(target.calls.back(), "IO_Rotate(90,False)");
    EXPECT_TRUE(env.prompts().messages().empty());
}

// This fixture sets no recording target, so the workspace's own edit path runs. With no program
// stored it shows a critical box, stays out of editing, and the ini holds an empty ModifyPageExe
// line ending in CRLF.
TEST_F(ScanViewToolsOnDocumentTest, TheEditorWithoutAProgramShowsItsBoxAndStaysIdle)
{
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
    EXPECT_TRUE(ini.contains("ModifyPageExe=\r\n")) << ini.toStdString();
}

TEST_F(ScanViewToolsOnDocumentTest, EndingTheEditingShowsTheEditedPageAsTheEditorSavedIt)
{
    // The stub editor is a shell script with owner read, write and execute bits, kept at a path
    // containing a space. The launch must then appear as a single Program call whose only argument
    // is page 1's file.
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
    // Key code 190, named period here, moves to page 2 during editing, so ending the edit has to
    // bring page 1 back by itself.
    view.UserControl_KeyDown(period, none);
    ASSERT_EQ(view.SelectedPageNum(), 2);
    // The edited page 1 is written as an 80-pixel-wide bitonal Group 4 TIFF, wider than the
    // 60-pixel pages the fixture made.
    imaging::ImageControl edited;
    edited.assignHandle(imaging::PixHandle::create(80, 100, 1));
    edited.setSaveFileName(page1);
    edited.setSaveFileType(imaging::FileType::TiffBitonal);
    edited.setSaveCompression(imaging::Compression::Group4);
    edited.save();
    ASSERT_EQ(edited.lastError(), 0);

    // Ending editing reselects page 1, and a width of 80 shows the page now displayed is the file
    // the editor saved.
    clickButton(view, "btnModifyPage");
    EXPECT_FALSE(view.IsOutsideEditing());
    EXPECT_EQ(view.SelectedPageNum(), 1);
    EXPECT_EQ(width(), 80);
    EXPECT_TRUE(env.prompts().messages().empty());
}

TEST_F(ScanViewTest, TheEditorButtonStoresTheChosenProgramAtOnce)
{
    // An empty answer from the picker stores nothing. A chosen path is written to ModifyPageExe
    // under ScanView at once, and both clicks open the picker with the title checked below.
    showPanel();
    chooseTab(view, 2);
    env.prompts().answerFiles({});
    click("btnSelectEXE");
    EXPECT_FALSE(ini().contains(QLatin1String("ModifyPageExe")));
    ASSERT_EQ(env.prompts().calls().size(), 1u);
    EXPECT_EQ(env.prompts().calls()[0].title, QStringLiteral("图像编辑程序"));

    env.prompts().answerFiles({ QStringLiteral("/usr/bin/gimp") });
    click("btnSelectEXE");
    EXPECT_TRUE(ini().contains(QLatin1String("[ScanView]")));
    EXPECT_TRUE(ini().contains(QLatin1String("ModifyPageExe=/usr/bin/gimp"))) << ini().toStdString();
    EXPECT_FALSE(env.prompts().hadUnexpected());
}

// A failure of any kind while the program is chosen is told in the setting's
// own box; nothing is stored.
TEST_F(ScanViewTest, AForeignFailureWhileChoosingTheEditorIsToldInItsOwnBox)
{
    showPanel();
    chooseTab(view, 2);
    {
        // The failure object makes the picker with this title throw. Its scope is closed before
        // the boxes and the ini are read.
        testenv::ForeignFailureAt fail(
            env.prompts(), testenv::ForeignFailureAt::Call::Picker, QStringLiteral("图像编辑程序"));
        click("btnSelectEXE");
        EXPECT_TRUE(fail.thrown());
    }
    const auto boxes = env.prompts().messages();
    ASSERT_EQ(boxes.size(), 1u) << testenv::describeCalls(env.prompts());
    EXPECT_EQ(boxes[0].icon, platform::Icon::Critical);
    EXPECT_EQ(boxes[0].title, QStringLiteral("提醒"));
    // The box text is the setting's own prefix, then "Err:", then the caught failure's text.
    EXPECT_EQ(boxes[0].text, QStringLiteral("设置图像编辑程序时出错 Err:未知错误"));
    EXPECT_FALSE(ini().contains(QLatin1String("ModifyPageExe")));
}

TEST_F(ScanViewTest, TheSwatchShowsTheStoredEraseColour)
{
    // Before any sample is picked, the swatch holds no image.
    EXPECT_FALSE(view.ImgReplace()->control().hasImage());
    openBatchWithDocument(1);
    showPanel();
    view.LoadImage(QStringLiteral("D1"));

    // A new sample picked in the viewer shows in the swatch: "更换", then a
    // band drawn over the page with the right button.
    click("btnChangeColor");
    // The drag points are fractions of the image rectangle in view, from 20% across and down to
    // 60% across and 50% down, so the band lies on the page whatever the zoom.
    viewer::PageView* page = view.imageView()->ImgView(0);
    const QRectF image = page->viewport().imageRectInView();
    const QPoint from = (image.topLeft() + QPointF(image.width() * 0.2, image.height() * 0.2)).toPoint();
    const QPoint to = (image.topLeft() + QPointF(image.width() * 0.6, image.height() * 0.5)).toPoint();
    QTest::mousePress(page, Qt::RightButton, {}, from);
    // The midpoint move gives the viewer a drag between press and release, not a jump.
    QTest::mouseMove(page, (from + to) / 2);
    QTest::mouseMove(page, to);
    QTest::mouseRelease(page, Qt::RightButton, {}, to);
    EXPECT_TRUE(view.ImgReplace()->control().hasImage());
    imaging::ImageControl stored;
    // The sample is saved as ReplaceColor.tif in the environment's folder, and a positive width
    // shows a real image was written.
    stored.load(env.path(QStringLiteral("ReplaceColor.tif")));
    ASSERT_GT(stored.width(), 0);

    // A workspace made later starts with the stored sample.
    ScanView later;
    EXPECT_TRUE(later.ImgReplace()->control().hasImage());
    // The new workspace's swatch has the stored file's width, so it took the saved sample when it
    // was built.
    EXPECT_EQ(later.ImgReplace()->control().width(), stored.width());
}

} // namespace
