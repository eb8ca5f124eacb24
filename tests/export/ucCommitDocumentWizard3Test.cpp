/*
 * Checks the naming page ucCommitDocumentWizard3 alone and inside the wizard. SettingVariable
 * loads the saved type, format and two separators, InitWizard gives the document list and the file
 * mode, and one of the Make or Create members builds NewDocumentNames from that state and from
 * what is chosen on the page. CheckRight validates the result and mirrors its message into
 * lblError, and a failed check keeps the wizard on the page. The cases cover the fixed help text,
 * keys the format box drops, types offered per file mode, each build, pasted control characters
 * and a full export.
 */
#include "export/ucCommitDocumentWizard3.h"

#include "WizardFixture.h"
#include "support/CaseName.h"
#include "support/WindowFocus.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using platform::Icon;

namespace {

using namespace wizardtest;

TEST_F(PagesTest, NamingPageHelpTextIsWordForWord)
{
    ucCommitDocumentWizard3 p3;
    // The help text must split into exactly eight lines; the second and fourth only need to be
    // blank after trimming, while the others must match character for character, trailing spaces
    // included.
    const QStringList lines = child<QPlainTextEdit>(&p3, "txtNameDesc")->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], QStringLiteral("1. 固定文字内容 (如AAA)"));
    EXPECT_TRUE(lines[1].trimmed().isEmpty());
    EXPECT_EQ(lines[2],
        QStringLiteral("2. 流水号格式符#### (表示0001,0002...) 注意：格式符#最多不能超过5个（#####）。"));
    EXPECT_TRUE(lines[3].trimmed().isEmpty());
    EXPECT_EQ(lines[4], QStringLiteral("3. 日期格式符"));
    EXPECT_EQ(lines[5],
        QStringLiteral("    YYYY - 代表当前日期的年份 (如 2009)   MM - 代表当前日期的月份 (如 01)"));
    EXPECT_EQ(lines[6],
        QStringLiteral("      DD - 代表当前日期的日期 (如 20)     hh - 代表当前日期的小时 (如 10) "));
    EXPECT_EQ(lines[7],
        QStringLiteral("      mm - 代表当前日期的分钟 (如 10)     ss - 代表当前日期的秒数 (如 10) "));
}

TEST_F(PagesTest, FormatBoxDropsRefusedKeysWithABox)
{
    ucCommitDocumentWizard3 p3;
    // Type 1 with an empty format and "-" for both separators; InitWizard with mode 0 leaves the
    // format box enabled.
    p3.SettingVariable(1, QString(), "-", "-");
    p3.InitWizard({ "A01", "A02" }, 0);
    auto* box = child<QLineEdit>(&p3, "txtReNameFormat");
    ASSERT_TRUE(box->isEnabled());
    box->setFocus(); // the page alone stands in no window to click or Tab in
    // The '?' is dropped as it is typed and one information box lists the refused symbols; the
    // rest, [A][#], reaches both the box and ReNameFormatString.
    typeText(box, QStringLiteral("[A?][#]"));
    EXPECT_EQ(box->text(), QStringLiteral("[A][#]"));
    EXPECT_EQ(p3.ReNameFormatString(), QStringLiteral("[A][#]"));
    const auto boxes = env.prompts().messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, Icon::Information);
    EXPECT_EQ(boxes[0].text,
        QStringLiteral("以下符号不能作为命名格式!\n~ ` ! @  $ % ^ & * : { } \\ / : * ? \" < > | "));
    QString message;
    EXPECT_TRUE(p3.CheckRight(message));
    // [A] is fixed text and [#] a one-digit serial, so the two documents become A1 and A2.
    EXPECT_EQ(p3.NewDocumentNames(), QStringList({ "A1", "A2" }));
}

TEST_F(PagesTest, NamingPageOffersTypesByFileMode)
{
    ucCommitDocumentWizard3 p3;
    p3.SettingVariable(0, QStringLiteral("档案包名称 + 文档名称 + 页码"), "_", "");
    // Mode 1 hides the page separator and its label, and the saved choice, which holds 页码, is then
    // not offered, so CheckRight fails with the choose-a-type message.
    p3.InitWizard({ "A01" }, 1);
    EXPECT_TRUE(child(&p3, "txtSp2")->isHidden());
    EXPECT_TRUE(child(&p3, "lblPage")->isHidden());
    QString message;
    EXPECT_FALSE(p3.CheckRight(message)) << "the saved type is not offered for one file per document";
    EXPECT_EQ(message, QStringLiteral("请选择一种[系统常规命名]类型!"));
    EXPECT_EQ(child<QLabel>(&p3, "lblError")->text(), message);

    // In mode 0 the same choice is offered, but its page separator was loaded empty, so the check
    // now asks for that separator.
    p3.InitWizard({ "A01" }, 0);
    EXPECT_FALSE(p3.CheckRight(message));
    EXPECT_EQ(message, QStringLiteral("请设置[文档名称]与[页码]的分割符!"));
}

// Each build of the naming page on its own: the list's choice (or the user
// format) is set as the operator sets it, the build runs, and the names come
// out in list order.
struct NamingBuildCase {
    const char* name;
    // The member called on the page after setup, through a pointer to member.
    void (ucCommitDocumentWizard3::*build)();
    // Passed to SettingVariable: 0 in the system-type rows, 1 in the user-format rows.
    int reNameType;
    const char* listChoice; // "" for none
    const char* format;
    QStringList names; // empty: nothing built
};

// Lets googletest print a failing row by its name instead of its bytes.
void PrintTo(const NamingBuildCase& row, std::ostream* os)
{
    *os << row.name;
}

class NamingBuilds : public PagesTest, public ::testing::WithParamInterface<NamingBuildCase> { };

TEST_P(NamingBuilds, BuildTheNamesOfTheirType)
{
    const NamingBuildCase& c = GetParam();
    ucCommitDocumentWizard3 p3;
    // The first separator "_" joins batch and document names (b1_A01) and the second "-" ends a
    // name before its page number, which the build leaves off (A01-).
    p3.SettingVariable(c.reNameType, QString(), "_", "-");
    p3.InitWizard({ "A01", "A02" }, 0);
    if (*c.listChoice) {
        ASSERT_TRUE(chooseByKeys(child<QComboBox>(&p3, "cboRenameType"), QString::fromUtf8(c.listChoice)));
    }
    if (*c.format)
        testenv::typeInto(&p3, QStringLiteral("txtReNameFormat"), QString::fromUtf8(c.format));
    (p3.*c.build)();
    EXPECT_EQ(p3.NewDocumentNames(), c.names);
}

using P3 = ucCommitDocumentWizard3;

// A row with empty names expects that build to give none, as with no list choice or the format
// "A[B". For " [X]-[##] " the format is trimmed, [X] gives X, the "-" between pieces stays and
// [##] counts 01, 02.
INSTANTIATE_TEST_SUITE_P(Members, NamingBuilds,
    ::testing::Values(NamingBuildCase { "BatchAndDocument", &P3::CreateNewDocNamesFor档案包加文档名, 0, "",
                          "", { "b1_A01", "b1_A02" } },
        NamingBuildCase {
            "DocumentAndPage", &P3::CreateNewDocNamesFor文档名加页码, 0, "", "", { "A01-", "A02-" } },
        NamingBuildCase { "BatchDocumentAndPage", &P3::CreateNewDocNamesFor档案包加文档名加页码, 0, "", "",
            { "b1_A01-", "b1_A02-" } },
        NamingBuildCase {
            "SystemFollowsTheList", &P3::MakeNewDocumentNamesForSystem, 0, "文档名称", "", { "A01", "A02" } },
        NamingBuildCase { "SystemWithoutAChoice", &P3::MakeNewDocumentNamesForSystem, 0, "", "", {} },
        NamingBuildCase { "UserFormat", &P3::MakeNewDocumentNamesForUserDefinition, 1, "", " [X]-[##] ",
            { "X-01", "X-02" } },
        NamingBuildCase {
            "UserFormatTooShort", &P3::MakeNewDocumentNamesForUserDefinition, 1, "", "A[B", {} },
        NamingBuildCase { "ChoiceFollowsSystemType", &P3::MakeNewDocumentNames, 0,
            "档案包名称 + 文档名称 + 页码", "", { "b1_A01-", "b1_A02-" } },
        NamingBuildCase { "ChoiceFollowsUserType", &P3::MakeNewDocumentNames, 1, "", "[#]", { "1", "2" } }),
    testenv::rowsNamedBy(&NamingBuildCase::name));

TEST_F(PagesTest, UserFormatBuildKeepsTheTrimmedFormat)
{
    ucCommitDocumentWizard3 p3;
    p3.SettingVariable(1, QString(), "-", "-");
    p3.InitWizard({ "A01" }, 0);
    testenv::typeInto(&p3, QStringLiteral("txtReNameFormat"), QStringLiteral("  [A][#]  "));
    // The user build trims the format and stores the trimmed text, which ReNameFormatString then
    // returns.
    p3.MakeNewDocumentNamesForUserDefinition();
    EXPECT_EQ(p3.ReNameFormatString(), QStringLiteral("[A][#]"));
}

// A tab or a line break pasted into the naming page's boxes stays in the
// text; the check refuses it with its own text.
struct PastedText {
    const char* what;
    const char* box;
    QString text;
};

class NamingPagePaste : public WizardTest, public ::testing::WithParamInterface<PastedText> { };

TEST_P(NamingPagePaste, WithAControlCharacterIsRefused)
{
    threeDocuments();
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01", "A02", "A03" };
    testenv::focusOn(&w);
    clickOn(&w, "cmdNext");
    clickOn(&w, "cmdNext");
    QWidget* page3 = child(&w, pageName(3));
    auto* cbo = child<QComboBox>(page3, "cboRenameType");
    ASSERT_TRUE(tabTo(cbo));
    keyClick(cbo, Qt::Key_Down);
    keyClick(cbo, Qt::Key_Down); // "文档名称 + 页码"
    ASSERT_EQ(cbo->currentText(), QStringLiteral("文档名称 + 页码"));
    // The format box is only enabled under the user type, so that row ticks optReNameType(1)
    // first.
    if (QString::fromUtf8(GetParam().box) == "txtReNameFormat")
        clickOn(page3, "optReNameType(1)");
    auto* box = child<QLineEdit>(page3, GetParam().box);
    QTest::mouseClick(box, Qt::LeftButton);
    // Ctrl+A selects the box's whole text so the paste replaces it and the box holds exactly the
    // pasted string.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(GetParam().text);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_EQ(focus, box);
    // The paste is sent as a key event straight to the focused widget, which the assert above
    // proves is the box.
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::sendEvent(focus, &paste);
    ASSERT_EQ(box->text(), GetParam().text) << "the paste keeps the character";
    // Next runs the check, which refuses the name built with the control character and keeps the
    // wizard on step 3.
    clickOn(&w, "cmdNext");
    EXPECT_EQ(w.CurrentStep(), 3);
    EXPECT_EQ(child<QLabel>(page3, "lblError")->text(),
        QStringLiteral("命名格式出错![生成的文档名不是合法的文件名。]"));
    w.close();
}

INSTANTIATE_TEST_SUITE_P(Boxes, NamingPagePaste,
    ::testing::Values(PastedText { "page separator ending in a tab", "txtSp2", QStringLiteral("-\t") },
        PastedText { "page separator ending in a line feed", "txtSp2", QStringLiteral("-\n") },
        PastedText { "format with a line feed piece", "txtReNameFormat", QStringLiteral("[X][#][\n]") }),
    testenv::rowsNamedBy(&PastedText::what));

// Inside the wizard: "用户定义命名" clicked opens the format box, the format
// typed there names the documents (each page file adds its number) and is
// saved with the export; the system option closes the box again.
TEST_F(WizardTest, UserFormatTypedOnThePageNamesTheExport)
{
    saveGoodSettings();
    exporttest::makeDocument("A01", 1);
    exporttest::makeDocument("A02", 1);
    frmCommitDocumentWizard w;
    w.aryDocs = { "A01", "A02" };
    w.show();
    clickOn(&w, "cmdNext");
    clickOn(&w, "cmdNext");
    ASSERT_EQ(w.CurrentStep(), 3);
    QWidget* page3 = child(&w, pageName(3));
    auto* format = child<QLineEdit>(page3, "txtReNameFormat");
    EXPECT_FALSE(format->isEnabled());
    testenv::clickOption(page3, QStringLiteral("optReNameType(1)"));
    ASSERT_TRUE(format->isEnabled());
    testenv::typeInto(page3, QStringLiteral("txtReNameFormat"), QStringLiteral("[X][##]"));
    testenv::clickOption(page3, QStringLiteral("optReNameType(0)"));
    EXPECT_FALSE(format->isEnabled());
    testenv::clickOption(page3, QStringLiteral("optReNameType(1)"));
    EXPECT_EQ(format->text(), QStringLiteral("[X][##]")) << "the format typed stays";

    clickOn(&w, "cmdNext");
    ASSERT_EQ(w.CurrentStep(), 4);
    EXPECT_EQ(
        child<ucCommitDocumentWizard3>(&w, pageName(3))->NewDocumentNames(), QStringList({ "X01", "X02" }));
    clickOn(&w, "cmdFinish");
    EXPECT_TRUE(w.IsCommitSuccess);
    // Each page file is the built name plus its page number, so X01 with one page gives X011.tif,
    // beside the statistics .csv.
    EXPECT_EQ(exporttest::files(out), QStringList({ "X011.tif", "X021.tif", "扫描工作量统计.csv" }));
    EXPECT_EQ(exporttest::readCommit("ReNameType"), "1");
    EXPECT_EQ(exporttest::readCommit("ReNameFormat"), QStringLiteral("[X][##]"));
}

} // namespace
