/*
 * Drives frmInput, the single-line text prompt, through its two entry points. askPage queues a
 * script for the next modal dialog and then calls InitForm or InitFormForValue. The answer is read
 * back from the dialog's public sName and IsCancel fields. TestEnv catches the message boxes the
 * dialog raises, and the tests check them afterwards.
 */
#include "scan/frmInput.h"

#include "support/DialogDriver.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

struct Result {
    QString sName;
    bool IsCancel;
};

// A null value selects InitForm. Any other value, even an empty one, selects InitFormForValue with
// that starting text. checkName is passed through to either call.
Result askPage(std::function<void(QDialog&)> script, const QString& value = QString(), bool checkName = false)
{
    frmInput dlg;
    testenv::onNextModal<QDialog>([script](QDialog* d) { script(*d); });
    if (value.isNull())
        dlg.InitForm("移动页", "请输入要插入到的页码", false, checkName, true);
    else
        dlg.InitFormForValue("移动页", "请输入要插入到的页码", value, false, checkName, true);
    return { dlg.sName, dlg.IsCancel };
}

} // namespace

TEST(frmInput, EmptyIsRefusedThenTheTypedTextAccepted)
{
    testenv::TestEnv env;
    const Result r = askPage([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("移动页"));
        EXPECT_EQ(d.findChild<QLabel*>("Label1")->text(), QStringLiteral("请输入要插入到的页码"));
        EXPECT_TRUE(d.findChild<QLineEdit*>("txtInput")->text().isEmpty());
        // Blanks alone count as empty: the dialog refuses them, stays open and records one
        // warning.
        testenv::typeInto(&d, "txtInput", "  ");
        testenv::clickOn(&d, "cmdOK");
        EXPECT_TRUE(d.isVisible());
        // Surrounding blanks are trimmed, so " 3 " yields "3".
        testenv::typeInto(&d, "txtInput", " 3 ");
        testenv::clickOn(&d, "cmdOK");
    });
    EXPECT_EQ(r.sName, QStringLiteral("3"));
    EXPECT_FALSE(r.IsCancel);
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_EQ(env.prompts().messages()[0].text, QStringLiteral("输入的值不能为空!"));
    EXPECT_EQ(env.prompts().messages()[0].icon, platform::Icon::Exclamation);
}

TEST(frmInput, CancelSetsIsCancelAndClosingLeavesTheNameEmpty)
{
    testenv::TestEnv env;
    Result r = askPage([](QDialog& d) {
        testenv::typeInto(&d, "txtInput", "5");
        testenv::clickOn(&d, "cmdCancel");
    });
    EXPECT_EQ(r.sName, QString());
    EXPECT_TRUE(r.IsCancel);
    // Closing the window leaves sName empty but, unlike Cancel, does not set IsCancel.
    r = askPage([](QDialog& d) { d.close(); });
    EXPECT_EQ(r.sName, QString());
    EXPECT_FALSE(r.IsCancel);
}

TEST(frmInput, ForValueStartsWithTheValueAndTestsNamesWhenAsked)
{
    testenv::TestEnv env;
    const Result r = askPage(
        [](QDialog& d) {
            EXPECT_EQ(d.findChild<QLineEdit*>("txtInput")->text(), QStringLiteral("a|b"));
            testenv::clickOn(&d, "cmdOK");
            // With name checking on, a refused name is cleared from the box and a warning is
            // shown.
            EXPECT_TRUE(d.findChild<QLineEdit*>("txtInput")->text().isEmpty())
                << "the refused name is cleared";
            testenv::typeInto(&d, "txtInput", "ab");
            testenv::clickOn(&d, "cmdOK");
        },
        "a|b", true);
    EXPECT_EQ(r.sName, QStringLiteral("ab"));
    ASSERT_EQ(env.prompts().messages().size(), 1u);
    EXPECT_EQ(env.prompts().messages()[0].text, QStringLiteral("用户输入的字符串不合法!"));
}
