/*
 * Tests for the new-batch dialog that type a name, press its buttons and script the answers to its
 * message boxes through env.prompts(). Each test then checks the recorded boxes, whether the
 * dialog is still visible, CreateSuccess, mdlGlobal::CurrentBatchPath and the folders under the
 * batch root. The NewBatch fixture first sets the globals from the test's app folder, creates the
 * root and shows the dialog. Rejected names run from one table, and separate tests cover the name
 * question, a failed creation, an existing batch, cancelling and the layout of the help texts.
 */
#include "batch/frmNewBatch.h"

#include "BatchTestSupport.h"
#include "platform/FileSystem.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "support/TestEnv.h"
#include "support/WindowFocus.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using batchtest::child;
using batchtest::tree;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using testenv::clickOn;

namespace {

// The table below expects kName for empty or blank input and kInvalid for every other rejected
// name; kExists is the question asked when the batch folder is already there.
const QString kName = QStringLiteral("档案包名称不能为空，请重新录入！");
const QString kInvalid = QStringLiteral("档案包名称不合法，请重新录入！");
const QString kExists
    = QStringLiteral("档案包已存在，是否删除已有的档案包？如果不删除，则保留原来档案包中的内容！");

class NewBatch : public ::testing::Test {
protected:
    NewBatch()
    {
        // The root is copied before CreateFolderTree and written back after it, so root() returns
        // the path that was actually created whatever the call leaves in the global.
        mdlGlobal::InitGlobalVariable(env.appFolder());
        QString root = mdlGlobal::BatchRootPath;
        mdlFolderAndFile::CreateFolderTree(root);
        mdlGlobal::BatchRootPath = root;
        // The dialog must be shown because the tests use isVisible() to tell a dialog that closed
        // from one that stayed open.
        dlg.show();
    }

    // Types name and presses "确定".
    void submit(const QString& name)
    {
        testenv::typeInto(&dlg, QStringLiteral("txtNewBatchName"), name);
        clickOn(&dlg, "cmdOK");
    }
    QString root() const { return mdlGlobal::BatchRootPath; }
    // The text is built from the trimmed name: "  Box 07  " is asked about as "Box 07".
    QString question(const QString& name) const
    {
        return name + QStringLiteral("：名称可能有问题，请仔细检查！确认没问题，请按【是】。");
    }

    testenv::TestEnv env;
    frmNewBatch dlg;
};

struct Refusal {
    const char* name;
    QString typed;
    QString text;
};

class NewBatchRefusal : public NewBatch, public ::testing::WithParamInterface<Refusal> { };

// Every rejected name gives exactly one OK-only box with no icon. Nothing is created, the global
// path keeps "/before", and the field keeps the text as typed so the operator can correct it.
TEST_P(NewBatchRefusal, RefusesWithoutIconAndStaysOpenWithTheNameKept)
{
    mdlGlobal::CurrentBatchPath = QStringLiteral("/before");
    submit(GetParam().typed);
    const auto msgs = env.prompts().messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].text, GetParam().text);
    EXPECT_EQ(msgs[0].title, QStringLiteral("创建档案包"));
    EXPECT_EQ(msgs[0].icon, Icon::None);
    EXPECT_EQ(msgs[0].buttons, Buttons::Ok);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.CreateSuccess);
    EXPECT_EQ(child<QLineEdit>(&dlg, "txtNewBatchName")->text(), GetParam().typed);
    EXPECT_EQ(mdlGlobal::CurrentBatchPath, QStringLiteral("/before"));
    EXPECT_TRUE(tree(root()).isEmpty());
    // Only the batch root exists under the app folder, so a rejected name leaves no stray folder
    // anywhere.
    EXPECT_EQ(tree(env.appFolder()), QStringList { QStringLiteral("batchs/") });
}

INSTANTIATE_TEST_SUITE_P(Names, NewBatchRefusal,
    ::testing::Values(Refusal { "Empty", QString(), kName },
        Refusal { "Blanks", QStringLiteral("   "), kName },
        Refusal { "DotDot", QStringLiteral(".."), kInvalid },
        Refusal { "Slash", QStringLiteral("a/b"), kInvalid },
        Refusal { "Backslash", QStringLiteral("a\\b"), kInvalid },
        Refusal { "Device", QStringLiteral("con.txt"), kInvalid },
        Refusal { "Question", QStringLiteral("a?"), kInvalid },
        Refusal { "TrailingDot", QStringLiteral("abc."), kInvalid }),
    [](const ::testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

TEST_F(NewBatch, NoToTheNameQuestionKeepsTheDialogOpen)
{
    // No to the name question stops before any folder is made, and it is the only box shown.
    env.prompts().answer(Answer::No);
    submit(QStringLiteral("b1"));
    const auto msgs = env.prompts().messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].text, question(QStringLiteral("b1")));
    EXPECT_EQ(msgs[0].title, QStringLiteral("提醒"));
    EXPECT_EQ(msgs[0].icon, Icon::None);
    EXPECT_EQ(msgs[0].buttons, Buttons::YesNo);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.CreateSuccess);
    EXPECT_TRUE(tree(root()).isEmpty());
}

TEST_F(NewBatch, NewNameIsTrimmedAndCreatedInLowerCase)
{
    env.prompts().answer(Answer::Yes);
    submit(QStringLiteral("  Box 07  "));
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_EQ(env.prompts().messages()[0].text, question(QStringLiteral("Box 07")));
    EXPECT_FALSE(env.prompts().hadUnexpected());
    EXPECT_TRUE(dlg.CreateSuccess);
    EXPECT_FALSE(dlg.isVisible());
    // The folder and path use the trimmed name in lower case: "  Box 07  " becomes root()+"/box
    // 07".
    EXPECT_EQ(mdlGlobal::CurrentBatchPath, root() + QStringLiteral("/box 07"));
    EXPECT_EQ(tree(root()), QStringList { QStringLiteral("box 07/") });
}

TEST_F(NewBatch, FailedCreationShowsBothBoxesAndStaysOpen)
{
    // Every MakeDir fails, so after Yes there are three boxes: the name question, the critical
    // folder failure and the box titled with the app folder. The global path ends up empty.
    platform::fs::failAlways(platform::fs::Op::MakeDir, QStringLiteral("磁盘已满"));
    env.prompts().answer(Answer::Yes);
    submit(QStringLiteral("b1"));
    const auto msgs = env.prompts().messages();
    ASSERT_EQ(msgs.size(), 3u);
    EXPECT_EQ(msgs[1].title, QStringLiteral("提醒"));
    EXPECT_EQ(msgs[1].icon, Icon::Critical);
    EXPECT_TRUE(msgs[1].text.startsWith(QStringLiteral("创建文件夹失败： ")));
    EXPECT_EQ(msgs[2].text, QStringLiteral("不能根据用户录入的值创建档案包，请重新输入!"));
    EXPECT_EQ(msgs[2].title, env.appFolder());
    EXPECT_EQ(msgs[2].icon, Icon::Critical);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.CreateSuccess);
    EXPECT_TRUE(mdlGlobal::CurrentBatchPath.isEmpty());
}

// An existing batch "b1" holding one document; the operator types "B1".
class ExistingBatch : public NewBatch {
protected:
    // The Yes set here answers the name question (msgs[0]); each test then sets its own answer for
    // the existing-batch question (msgs[1]).
    ExistingBatch()
    {
        testenv::writeBytes(root() + QStringLiteral("/b1/A001/Doc.dat"), "P1$");
        testenv::writeBytes(root() + QStringLiteral("/b1/A001/P1.tif"), "page");
        env.prompts().answer(Answer::Yes);
    }
    void expectExistingQuestion()
    {
        const auto msgs = env.prompts().messages();
        ASSERT_GE(msgs.size(), 2u);
        EXPECT_EQ(msgs[1].text, kExists);
        EXPECT_EQ(msgs[1].title, QStringLiteral("创建档案包"));
        EXPECT_EQ(msgs[1].icon, Icon::None);
        EXPECT_EQ(msgs[1].buttons, Buttons::YesNoCancel);
    }
    // Listing of the root when the existing batch is left untouched; folders end in "/".
    const QStringList kept { QStringLiteral("b1/"), QStringLiteral("b1/A001/"),
        QStringLiteral("b1/A001/Doc.dat"), QStringLiteral("b1/A001/P1.tif") };
};

TEST_F(ExistingBatch, YesLeavesAnEmptyBatchOfTheSameName)
{
    env.prompts().answer(Answer::Yes);
    submit(QStringLiteral("B1"));
    expectExistingQuestion();
    EXPECT_EQ(env.prompts().messages().size(), 2u);
    EXPECT_TRUE(dlg.CreateSuccess);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(mdlGlobal::CurrentBatchPath, root() + QStringLiteral("/b1"));
    // Yes deletes the old batch and re-creates it empty, using the lower-case name "b1" even
    // though "B1" was typed.
    EXPECT_EQ(tree(root()), QStringList { QStringLiteral("b1/") });
}

TEST_F(ExistingBatch, NoKeepsTheDocumentsAndTheNameAsTyped)
{
    env.prompts().answer(Answer::No);
    submit(QStringLiteral("B1"));
    expectExistingQuestion();
    EXPECT_TRUE(dlg.CreateSuccess);
    EXPECT_FALSE(dlg.isVisible());
    // No keeps the old contents, and the path uses "B1" exactly as typed.
    EXPECT_EQ(mdlGlobal::CurrentBatchPath, root() + QStringLiteral("/B1"));
    EXPECT_EQ(tree(root()), kept);
}

TEST_F(ExistingBatch, CancelReturnsToTheNameAndKeepsTheDocuments)
{
    mdlGlobal::CurrentBatchPath = QStringLiteral("/before");
    env.prompts().answer(Answer::Cancel);
    submit(QStringLiteral("B1"));
    expectExistingQuestion();
    EXPECT_FALSE(dlg.CreateSuccess);
    EXPECT_TRUE(dlg.isVisible());
    // Cancel clears the global path even though it held "/before"; rejected names leave it
    // unchanged.
    EXPECT_TRUE(mdlGlobal::CurrentBatchPath.isEmpty());
    EXPECT_EQ(child<QLineEdit>(&dlg, "txtNewBatchName")->text(), QStringLiteral("B1"));
    EXPECT_EQ(tree(root()), kept);
}

TEST_F(ExistingBatch, YesWhoseDeleteFailsStopsWithItsBox)
{
    // With every Remove failing, the old batch stays whole and a third, critical box ends the
    // attempt without success.
    platform::fs::failAlways(platform::fs::Op::Remove);
    env.prompts().answer(Answer::Yes);
    submit(QStringLiteral("B1"));
    expectExistingQuestion();
    const auto msgs = env.prompts().messages();
    ASSERT_EQ(msgs.size(), 3u);
    EXPECT_EQ(msgs[2].text, QStringLiteral("删除原档案包后，重新创建档案包出错!"));
    EXPECT_EQ(msgs[2].title, env.appFolder());
    EXPECT_EQ(msgs[2].icon, Icon::Critical);
    EXPECT_FALSE(dlg.CreateSuccess);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(mdlGlobal::CurrentBatchPath.isEmpty());
    EXPECT_EQ(tree(root()), kept);
}

TEST(NewBatchDialog, ShowsTheDefaultNameAndCancelChangesNothing)
{
    testenv::TestEnv env;
    mdlGlobal::InitGlobalVariable(env.appFolder());
    mdlGlobal::CurrentBatchPath = QStringLiteral("/before");
    frmNewBatch dlg;
    dlg.DefaultName = QStringLiteral("扫描件");
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("创建档案包"));
    dlg.show();
    EXPECT_EQ(child<QLineEdit>(&dlg, "txtNewBatchName")->text(), QStringLiteral("扫描件"));
    // OK is the default button, so EnterOnCancel must first move the focus to 取消 before it presses
    // Return.
    EXPECT_TRUE(child<QPushButton>(&dlg, "cmdOK")->isDefault());
    clickOn(&dlg, "cmdCancel");
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(dlg.CreateSuccess);
    EXPECT_EQ(mdlGlobal::CurrentBatchPath, QStringLiteral("/before"));
    EXPECT_TRUE(env.prompts().calls().empty());
}

// A name typed, then Tab to "取消" and Enter: the dialog closes as cancelled,
// no question comes and no batch is made.
TEST_F(NewBatch, EnterOnCancelCancels)
{
    mdlGlobal::CurrentBatchPath = QStringLiteral("/before");
    auto* box = child<QLineEdit>(&dlg, "txtNewBatchName");
    ASSERT_EQ(testenv::focusOn(&dlg, box), box);
    QTest::keyClicks(box, QStringLiteral("b1"));
    // Up to five Tabs are pressed to reach 取消; the assertion on the next line fails if the tab
    // order never gets there.
    for (int i = 0; i < 5 && QApplication::focusWidget() != child<QWidget>(&dlg, "cmdCancel"); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), child<QWidget>(&dlg, "cmdCancel"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(dlg.CreateSuccess);
    EXPECT_EQ(mdlGlobal::CurrentBatchPath, QStringLiteral("/before"));
    EXPECT_TRUE(env.prompts().calls().empty());
    EXPECT_TRUE(tree(root()).isEmpty());
}

} // namespace

// The help texts are read whole: every line of each shows inside its label,
// and no label runs into the next control.
TEST_F(NewBatch, TheHelpTextsShowEveryLine)
{
    QList<QWidget*> order;
    for (const char* name : { "lblExplain", "lblExplain1", "lblExplain2", "lblExplain3", "cmdOK" })
        order << child<QWidget>(&dlg, name);
    // The loop stops one entry short because cmdOK only marks the lower limit for the last label.
    for (int i = 0; i + 1 < order.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(order[i]);
        ASSERT_NE(label, nullptr);
        const QFontMetrics fm(label->font());
        // The line count is the number of newlines plus one, so "a\nb" counts as 2.
        const int lines = int(label->text().count(QLatin1Char('\n'))) + 1;
        // The 10000×10000 box is large enough that nothing is clipped, so the width is that of the
        // widest line.
        const QRect text = fm.boundingRect(QRect(0, 0, 10000, 10000), int(label->alignment()), label->text());
        // The needed height is lineSpacing × lines minus leading, because no leading follows the
        // last line: spacing 17, leading 1 and 3 lines need 50.
        EXPECT_GE(label->contentsRect().height(), fm.lineSpacing() * lines - fm.leading())
            << label->objectName().toStdString();
        EXPECT_GE(label->contentsRect().width(), text.width()) << label->objectName().toStdString();
        // The widgets are listed top to bottom, so each label's bottom must not pass the top of
        // the next widget.
        EXPECT_LE(order[i]->geometry().bottom(), order[i + 1]->geometry().top())
            << label->objectName().toStdString();
        EXPECT_TRUE(dlg.rect().contains(order[i]->geometry())) << label->objectName().toStdString();
    }
}
