/*
 * Drives frmNewDocumentID, the prompt for a new document number in the current batch. SetUp points
 * mdlGlobal at the test's application folder and creates batch folder b1 under BatchRootPath. ask
 * sets DefaultName, queues the script for the modal dialog, calls InitForm and returns sName.
 * boxTexts gathers every message the dialog raised and checks that each one is an exclamation box
 * titled with the application title. The refusal cases type a bad number, expect the dialog to
 * stay open, then enter a valid one.
 */
#include "scan/frmNewDocumentID.h"

#include "platform/AppFolder.h"
#include "store/mdlGlobal.h"
#include "support/CaseName.h"
#include "support/DialogDriver.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using platform::Icon;

namespace {

class frmNewDocumentIDTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mdlGlobal::InitGlobalVariable(env.appFolder());
        // The batch folder must exist, because taken numbers are looked up as its subfolders.
        mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + "/b1";
        QDir().mkpath(mdlGlobal::CurrentBatchPath);
    }

    // Runs the dialog as the workspace does, with the script acting on it.
    QString ask(const QString& proposed, std::function<void(QDialog&)> script)
    {
        frmNewDocumentID dlg;
        // DefaultName is set before InitForm so that the box opens already filled with it.
        dlg.DefaultName = proposed;
        testenv::onNextModal<QDialog>([script](QDialog* d) { script(*d); });
        dlg.InitForm("档案号", "请输入要扫描的档案号", false, true);
        return dlg.sName;
    }

    QStringList boxTexts()
    {
        QStringList texts;
        for (const platform::PromptCall& c : env.prompts().messages()) {
            EXPECT_EQ(c.icon, Icon::Exclamation);
            EXPECT_EQ(c.title, platform::appTitle());
            texts << c.text;
        }
        return texts;
    }

    testenv::TestEnv env;
};

} // namespace

TEST_F(frmNewDocumentIDTest, ShowsCaptionPromptAndProposedNumber)
{
    const QString got = ask("A-7", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("档案号"));
        EXPECT_EQ(d.findChild<QLabel*>("Label1")->text(), QStringLiteral("请输入要扫描的档案号"));
        auto* box = d.findChild<QLineEdit*>("txtInput");
        EXPECT_EQ(box->text(), QStringLiteral("A-7"));
        // Entries are limited to 60 characters, and the dialog is a tool window.
        EXPECT_EQ(box->maxLength(), 60);
        EXPECT_TRUE(d.windowFlags().testFlag(Qt::Tool));
        testenv::clickOn(&d, "cmdOK");
    });
    EXPECT_EQ(got, QStringLiteral("A-7"));
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(frmNewDocumentIDTest, AcceptsTheNumberWithoutSurroundingBlanks)
{
    EXPECT_EQ(ask("",
                  [](QDialog& d) {
                      // Surrounding blanks are trimmed before the number is returned.
                      testenv::typeInto(&d, "txtInput", "  2024-001  ");
                      testenv::clickOn(&d, "cmdOK");
                  }),
        QStringLiteral("2024-001"));
}

// One refusal case: the text typed, the single message expected, and whether the box is emptied
// after the refusal.
struct Refusal {
    const char* name;
    const char* typed;
    const char* box;
    bool emptied;
};

class frmNewDocumentIDRefusal : public frmNewDocumentIDTest,
                                public ::testing::WithParamInterface<Refusal> { };

TEST_P(frmNewDocumentIDRefusal, KeepsTheDialogOpen)
{
    // An existing document, spelled in another case on disk.
    testenv::writeBytes(mdlGlobal::CurrentBatchPath + "/abc/Doc.dat", "X$\r\n");
    // A snapshot of the application folder, used at the end to show that checking the name left no
    // trial file behind.
    const QStringList before
        = QDir(env.appFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QString got = ask("", [](QDialog& d) {
        testenv::typeInto(&d, "txtInput", QString::fromUtf8(GetParam().typed));
        testenv::clickOn(&d, "cmdOK");
        EXPECT_TRUE(d.isVisible()) << "a refusal keeps the dialog open";
        // Empty and invalid entries clear the box. Blanks-only input and a taken number keep the
        // typed text.
        EXPECT_EQ(d.findChild<QLineEdit*>("txtInput")->text().isEmpty(), GetParam().emptied);
        testenv::typeInto(&d, "txtInput", "fresh");
        testenv::clickOn(&d, "cmdOK");
    });
    EXPECT_EQ(got, QStringLiteral("fresh"));
    EXPECT_EQ(boxTexts(), QStringList { QString::fromUtf8(GetParam().box) });
    // The name test leaves no trial file in the application folder.
    EXPECT_EQ(
        QDir(env.appFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

// Besides empty input, the dialog refuses "?", a slash, "con.txt" and a trailing dot with the same
// message, and a taken number with its own message.
INSTANTIATE_TEST_SUITE_P(Cases, frmNewDocumentIDRefusal,
    ::testing::Values(Refusal { "Empty", "", "输入的值不能为空!", true },
        Refusal { "BlanksOnly", "   ", "输入的值不能为空!", false },
        Refusal { "Question", "a?b", "用户输入的字符串不合法!", true },
        Refusal { "Slash", "../x", "用户输入的字符串不合法!", true },
        Refusal { "DeviceName", "con.txt", "用户输入的字符串不合法!", true },
        Refusal { "TrailingDot", "abc.", "用户输入的字符串不合法!", true },
        Refusal { "Existing", "ABC", "当前新档案号已存在，请重新输入!", false }),
    testenv::rowsNamedBy(&Refusal::name));

TEST_F(frmNewDocumentIDTest, FolderWithoutDocDatDoesNotBlockTheNumber)
{
    // A folder with no Doc.dat inside does not count as a taken number, so "d9" is accepted
    // without any message.
    QDir().mkpath(mdlGlobal::CurrentBatchPath + "/d9");
    EXPECT_EQ(ask("d9", [](QDialog& d) { testenv::clickOn(&d, "cmdOK"); }), QStringLiteral("d9"));
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(frmNewDocumentIDTest, CancelCloseAndEscape)
{
    EXPECT_EQ(ask("A1", [](QDialog& d) { testenv::clickOn(&d, "cmdCancel"); }), QString());
    EXPECT_EQ(ask("A1", [](QDialog& d) { d.close(); }), QString());
    EXPECT_EQ(ask("A1",
                  [](QDialog& d) {
                      // Esc is sent straight to the dialog. It must neither cancel nor close it,
                      // so OK still returns the proposed "A1".
                      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                      QApplication::sendEvent(&d, &esc);
                      EXPECT_TRUE(d.isVisible()) << "Esc is not bound to 取消";
                      testenv::clickOn(&d, "cmdOK");
                  }),
        QStringLiteral("A1"));
}

TEST_F(frmNewDocumentIDTest, EnterPressesOK)
{
    EXPECT_EQ(ask("A2",
                  [](QDialog& d) {
                      auto* box = d.findChild<QLineEdit*>("txtInput");
                      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                      // Return pressed in the line edit acts as OK and returns the proposed "A2"
                      // unchanged.
                      QApplication::sendEvent(box, &enter);
                  }),
        QStringLiteral("A2"));
}
