/*
 * Unit tests for the export wizard's pages, each built on its own outside the wizard. Every test
 * loads values through SettingVariable or InitWizard, runs a build or check, and reads back the
 * page's public fields, its named child controls and the boxes recorded by the test environment's
 * prompts. The PagesTest fixture opens a batch before each test and clears the current batch path
 * afterwards, which is why the built names start with the batch name "b1". typeText sends each
 * character as a key press so that the page's own key filtering runs on it.
 */
#include "export/ExportBatch.h"
#include "export/mdlForm.h"
#include "export/ucCommitDocumentWizard1.h"
#include "export/ucCommitDocumentWizard2.h"
#include "export/ucCommitDocumentWizard3.h"
#include "export/ucCommitDocumentWizard4.h"
#include "platform/AppFolder.h"
#include "support/CaseName.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

using platform::Icon;

namespace {

// Finds the descendant by object name. A missing one records a non-fatal failure that names it and
// returns nullptr, so a caller that dereferences the result crashes right after that failure
// unless the name is right.
template <typename T = QWidget> T* child(QWidget* w, const QString& name)
{
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

void typeText(QWidget* target, const QString& text)
{
    // Each character becomes one synchronous KeyPress with key code 0 and the character as its
    // text; no KeyRelease is sent, so only handlers that read the press text see the typing.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
    }
}

// False both when the radio button is missing (already reported by child) and when it exists but
// is unticked.
bool ticked(QWidget* page, const QString& name)
{
    auto* o = child<QRadioButton>(page, name);
    return o && o->isChecked();
}

class PagesTest : public ::testing::Test {
protected:
    void SetUp() override { exporttest::openBatch(env); }
    // Clearing the batch path keeps the batch opened in SetUp from leaking into the next test.
    void TearDown() override { mdlGlobal::CurrentBatchPath.clear(); }
    testenv::TestEnv env;
};

TEST_F(PagesTest, FormatPageLoadsOnlyItsThreeValues)
{
    ucCommitDocumentWizard1 p1;
    // The name says only three formats load: 7 is outside them and ends as format 0 with option 0
    // ticked, while 2 is taken as is.
    p1.SettingVariable(7);
    EXPECT_EQ(p1.SaveFileType, 0);
    EXPECT_TRUE(ticked(&p1, "optSaveFileType(0)"));
    p1.SettingVariable(2);
    EXPECT_EQ(p1.SaveFileType, 2);
    EXPECT_TRUE(ticked(&p1, "optSaveFileType(2)"));
}

TEST_F(PagesTest, FileModePageFollowsTheFormatAndTheCompression)
{
    ucCommitDocumentWizard2 p2;
    // The three fields come back in argument order. Compression type 1 greys Frame4 yet still
    // leaves ratio option 2 ticked.
    p2.SettingVariable(1, 1, 2);
    EXPECT_EQ(p2.SaveType, 1);
    EXPECT_EQ(p2.CompressionType, 1);
    EXPECT_EQ(p2.CompressionRatios, 2);
    EXPECT_FALSE(child(&p2, "Frame4")->isEnabled()) << "不压缩 greys the ratios";
    EXPECT_TRUE(ticked(&p2, "optCompressionRatios(2)"));

    // File mode 1 forces SaveType to 0 and disables option 1. Mode 0 enables it again but does not
    // restore the earlier 1.
    p2.InitWizard(1);
    EXPECT_EQ(p2.SaveType, 0);
    EXPECT_TRUE(ticked(&p2, "optSaveType(0)"));
    EXPECT_FALSE(child(&p2, "optSaveType(1)")->isEnabled());
    p2.InitWizard(0);
    EXPECT_TRUE(child(&p2, "optSaveType(1)")->isEnabled());
    EXPECT_TRUE(ticked(&p2, "optSaveType(0)")) << "the choice stays";

    // SaveType was already 0 and CompressionType takes 0, but ratio 3 is refused: the ratio stays
    // 2 and a single error box with no icon, under the application title, reports it.
    p2.SettingVariable(4, 0, 3);
    EXPECT_EQ(p2.SaveType, 0);
    EXPECT_EQ(p2.CompressionType, 0);
    EXPECT_EQ(p2.CompressionRatios, 2) << "a ratio out of range changes nothing";
    // Holds every box since the fixture started, so a size of 1 also proves that the earlier calls
    // raised none.
    const auto boxes = env.prompts().messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, Icon::None);
    EXPECT_EQ(boxes[0].title, platform::appTitle());
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("初始化导出档案包参数出错! Error-")));
}

TEST_F(PagesTest, NamingPageHelpTextIsWordForWord)
{
    ucCommitDocumentWizard3 p3;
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
    // Type 1 is the user-format type, as the NamingBuilds rows show. Two documents in file mode 0
    // leave the format box enabled.
    p3.SettingVariable(1, QString(), "-", "-");
    p3.InitWizard({ "A01", "A02" }, 0);
    auto* box = child<QLineEdit>(&p3, "txtReNameFormat");
    ASSERT_TRUE(box->isEnabled());
    box->setFocus();
    // The '?' is one of the refused characters: it never reaches the box and raises one
    // Information box listing the refused symbols, while the other six characters pass.
    typeText(box, QStringLiteral("[A?][#]"));
    EXPECT_EQ(box->text(), QStringLiteral("[A][#]"));
    EXPECT_EQ(p3.ReNameFormatString(), QStringLiteral("[A][#]"));
    const auto boxes = env.prompts().messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, Icon::Information);
    EXPECT_EQ(boxes[0].text,
        QStringLiteral("以下符号不能作为命名格式!\n~ ` ! @  $ % ^ & * : { } \\ / : * ? \" < > | "));
    QString message;
    // With [A][#], A01 and A02 give A1 and A2: the literal A followed by a one-digit sequence
    // number.
    EXPECT_TRUE(p3.CheckRight(message));
    EXPECT_EQ(p3.NewDocumentNames(), QStringList({ "A1", "A2" }));
}

// One row for the key filter: a printable name for the row, the key to pass, and whether the
// filter drops it.
struct KeyCase {
    const char* name;
    char16_t key;
    bool dropped;
};

class KeyFilter : public PagesTest, public ::testing::WithParamInterface<KeyCase> { };

TEST_P(KeyFilter, DropsTheNineteenCharactersOnly)
{
    const KeyCase& c = GetParam();
    // A dropped key returns 0 and shows exactly one box; a kept key comes back as its own code
    // with no box.
    EXPECT_EQ(mdlForm::CheckInvalidNameChar(c.key, "m"), c.dropped ? 0 : int(c.key));
    EXPECT_EQ(env.prompts().messages().size(), c.dropped ? 1u : 0u);
}

// Nineteen rows are dropped. The five kept ones include '#' and '[', which the naming formats use,
// and a CJK character.
INSTANTIATE_TEST_SUITE_P(Keys, KeyFilter,
    ::testing::Values(KeyCase { "Tilde", u'~', true }, KeyCase { "Grave", u'`', true },
        KeyCase { "Bang", u'!', true }, KeyCase { "At", u'@', true }, KeyCase { "Dollar", u'$', true },
        KeyCase { "Percent", u'%', true }, KeyCase { "Caret", u'^', true }, KeyCase { "Amp", u'&', true },
        KeyCase { "Star", u'*', true }, KeyCase { "Colon", u':', true }, KeyCase { "BraceOpen", u'{', true },
        KeyCase { "BraceClose", u'}', true }, KeyCase { "Backslash", u'\\', true },
        KeyCase { "Slash", u'/', true }, KeyCase { "Quote", u'"', true }, KeyCase { "Less", u'<', true },
        KeyCase { "Greater", u'>', true }, KeyCase { "Bar", u'|', true }, KeyCase { "Question", u'?', true },
        KeyCase { "Hash", u'#', false }, KeyCase { "Bracket", u'[', false }, KeyCase { "Comma", u',', false },
        KeyCase { "Dash", u'-', false }, KeyCase { "Chinese", u'合', false }),
    testenv::rowsNamedBy(&KeyCase::name));

// In file mode 1 the page and second-separator controls are hidden, and the saved three-part type
// is not offered, so CheckRight fails. The same message is shown in lblError.
TEST_F(PagesTest, NamingPageOffersTypesByFileMode)
{
    ucCommitDocumentWizard3 p3;
    p3.SettingVariable(0, QStringLiteral("档案包名称 + 文档名称 + 页码"), "_", "");
    p3.InitWizard({ "A01" }, 1);
    EXPECT_TRUE(child(&p3, "txtSp2")->isHidden());
    EXPECT_TRUE(child(&p3, "lblPage")->isHidden());
    QString message;
    EXPECT_FALSE(p3.CheckRight(message)) << "the saved type is not offered for one file per document";
    EXPECT_EQ(message, QStringLiteral("请选择一种[系统常规命名]类型!"));
    EXPECT_EQ(child<QLabel>(&p3, "lblError")->text(), message);

    // Mode 0 offers the type, but the empty second separator is refused.
    p3.InitWizard({ "A01" }, 0);
    EXPECT_FALSE(p3.CheckRight(message));
    EXPECT_EQ(message, QStringLiteral("请设置[文档名称]与[页码]的分割符!"));
}

// Each build of the naming page on its own: the list's choice (or the user
// format) is set as the operator sets it, the build runs, and the names come
// out in list order.
struct NamingBuildCase {
    // Row name, printed by PrintTo and used to name the test.
    const char* name;
    // Pointer to the build under test, called on a freshly set-up page.
    void (ucCommitDocumentWizard3::*build)();
    // Passed to SettingVariable; 0 selects the system list, 1 the user format.
    int reNameType;
    const char* listChoice; // "" for none
    const char* format;
    QStringList names; // empty: nothing built
};

// Lets gtest print only the row's name instead of dumping the struct's bytes.
void PrintTo(const NamingBuildCase& row, std::ostream* os)
{
    *os << row.name;
}

class NamingBuilds : public PagesTest, public ::testing::WithParamInterface<NamingBuildCase> { };

TEST_P(NamingBuilds, BuildTheNamesOfTheirType)
{
    const NamingBuildCase& c = GetParam();
    ucCommitDocumentWizard3 p3;
    p3.SettingVariable(c.reNameType, QString(), "_", "-");
    p3.InitWizard({ "A01", "A02" }, 0);
    // An empty C string skips a step. findText returns -1 for an absent entry, which leaves the
    // list without a selection.
    if (*c.listChoice) {
        auto* list = child<QComboBox>(&p3, "cboRenameType");
        list->setCurrentIndex(list->findText(QString::fromUtf8(c.listChoice)));
    }
    if (*c.format)
        child<QLineEdit>(&p3, "txtReNameFormat")->setText(QString::fromUtf8(c.format));
    (p3.*c.build)();
    EXPECT_EQ(p3.NewDocumentNames(), c.names);
}

using P3 = ucCommitDocumentWizard3;

// With separators "_" and "-": the batch and the document are joined by "_" into "b1_A01", and the
// page form ends in "-" with nothing after it. The format " [X]-[##] " is trimmed, X is kept
// literally and ## counts with two digits, giving X-01 and X-02. "A[B" and a system build with no
// list choice give no names.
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

// The build stores the trimmed format, so what ReNameFormatString returns is what the names were
// built from.
TEST_F(PagesTest, UserFormatBuildKeepsTheTrimmedFormat)
{
    ucCommitDocumentWizard3 p3;
    p3.SettingVariable(1, QString(), "-", "-");
    p3.InitWizard({ "A01" }, 0);
    child<QLineEdit>(&p3, "txtReNameFormat")->setText(QStringLiteral("  [A][#]  "));
    p3.MakeNewDocumentNamesForUserDefinition();
    EXPECT_EQ(p3.ReNameFormatString(), QStringLiteral("[A][#]"));
}

TEST_F(PagesTest, FolderPageKeepsItsFolderWhenThePickerIsCancelled)
{
    ucCommitDocumentWizard4 p4;
    // A fresh page shows appFolder + "/Commit/" in the box while SavePath is still empty, so
    // CheckRight refuses.
    p4.SettingVariable(0, QString(), false);
    EXPECT_EQ(child<QLineEdit>(&p4, "txtSavePath")->text(), env.appFolder() + "/Commit/");
    EXPECT_TRUE(p4.SavePath.isEmpty());
    EXPECT_FALSE(p4.CheckRight());
    // The picked folder is stored with a trailing slash. An empty answer stands for a cancelled
    // picker and keeps both the field and the box as they were.
    env.prompts().answerFolder(env.path("Out"));
    p4.cmdSelectPath_Click();
    EXPECT_EQ(p4.SavePath, env.path("Out/"));
    env.prompts().answerFolder(QString()); // cancelled
    p4.cmdSelectPath_Click();
    EXPECT_EQ(p4.SavePath, env.path("Out/"));
    EXPECT_EQ(child<QLineEdit>(&p4, "txtSavePath")->text(), env.path("Out/"));
    EXPECT_TRUE(p4.CheckRight());
    // The second recorded prompt call is the picker, opened under this title.
    ASSERT_EQ(env.prompts().calls()[1].title, QStringLiteral("档案包导出路径"));

    // Only the first argument is loaded on a second call: the path and the flag stay as they were.
    p4.SettingVariable(3, QStringLiteral("/x/"), true);
    EXPECT_EQ(p4.SubFolderType, 3);
    EXPECT_EQ(p4.SavePath, env.path("Out/")) << "nothing else is loaded";
    EXPECT_FALSE(p4.IsCreateBatchName);
}

} // namespace
