// Controls built as every window builds them: their text, their control
// name, and which of them Enter presses.
#include "ui/NamedChild.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// An input dialog as the windows compose one: a field, a plain button, then
// the OK and Cancel pair.
class InputDialog : public QDialog {
public:
    // Builds the widgets in the order label, field, plain button, OK, Cancel. Qt's default tab
    // order follows creation, so Tab from txtID reaches cmdBrowse, then cmdOK, then cmdCancel,
    // which the Tab loop in EnterOnTheFocus relies on.
    InputDialog()
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(ui::namedChild<QLabel>(QStringLiteral("档案号"), QStringLiteral("lblID"), this));
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("txtID"));
        layout->addWidget(edit);
        browse = ui::plainButton(QStringLiteral("浏览"), QStringLiteral("cmdBrowse"), this);
        ok = ui::okButton(this);
        cancel = ui::cancelButton(this);
        for (QPushButton* b : { browse, ok, cancel })
            layout->addWidget(b);
        // OK accepts and Cancel rejects, while the plain button only bumps browsed, so a test can
        // tell a press of it apart from a close of the dialog.
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(browse, &QPushButton::clicked, this, [this] { ++browsed; });
    }
    QLineEdit* edit;
    QPushButton* browse;
    QPushButton* ok;
    QPushButton* cancel;
    // Stays 0 unless the plain button was pressed; each press adds one.
    int browsed = 0;
};

// findChild by name returns the very pointer, which shows that namedChild both named the widget
// and gave it the parent; for a QGroupBox the text lands in the title.
TEST(NamedChild, CarriesItsTextAndControlNameAndBelongsToItsParent)
{
    QWidget parent;
    auto* label = ui::namedChild<QLabel>(QStringLiteral("页数"), QStringLiteral("lblPages"), &parent);
    auto* group = ui::namedChild<QGroupBox>(QStringLiteral("扫描"), QStringLiteral("fraScan"), &parent);
    EXPECT_EQ(label->text(), QStringLiteral("页数"));
    EXPECT_EQ(group->title(), QStringLiteral("扫描"));
    EXPECT_EQ(parent.findChild<QLabel*>(QStringLiteral("lblPages")), label);
    EXPECT_EQ(parent.findChild<QGroupBox*>(QStringLiteral("fraScan")), group);
}

TEST(NamedChild, TheOkAndCancelPairHaveTheirTextsAndNames)
{
    InputDialog d;
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("cmdOK")), d.ok);
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("cmdCancel")), d.cancel);
    EXPECT_EQ(d.ok->text(), QStringLiteral("确定"));
    EXPECT_EQ(d.cancel->text(), QStringLiteral("取消"));
}

// The window must be active with the focus in the field before typing, or the keys would not reach
// the field; Return there must accept the dialog without touching the plain button.
TEST(NamedChild, EnterInTheFieldPressesOk)
{
    InputDialog d;
    d.show();
    d.activateWindow();
    d.edit->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::keyClicks(d.edit, QStringLiteral("A001"));
    QTest::keyClick(d.edit, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.browsed, 0);
}

// The first dialog lives in its own scope, so it is destroyed before the second one is shown and
// cannot take the focus or the keys meant for the second.
TEST(NamedChild, SpaceOnAFocusedButtonPressesThatButtonAlone)
{
    {
        InputDialog d;
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.browse->setFocus();
        QTest::keyClick(d.browse, Qt::Key_Space);
        EXPECT_EQ(d.browsed, 1);
        EXPECT_TRUE(d.isVisible()) << "the plain button is not OK";
    }
    InputDialog d;
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.cancel->setFocus();
    QTest::keyClick(d.cancel, Qt::Key_Space);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());
}

// Enter with the focus on a button presses that button, never the default
// one: Tab to "取消" and Enter cancels.
struct EnterCase {
    const char* name;
    // Object name of the widget that Tab must reach from the field before the key is sent.
    const char* focus;
    Qt::Key key;
    QDialog::DialogCode result;
    bool visible;
    int browsed;
};

class EnterOnTheFocus : public ::testing::TestWithParam<EnterCase> { };

TEST_P(EnterOnTheFocus, PressesTheFocusedButtonAlone)
{
    const EnterCase& c = GetParam();
    InputDialog d;
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.edit->setFocus();
    // Tab from the field to the control the case starts from, as a person does.
    for (int i = 0; i < 5 && QApplication::focusWidget()->objectName() != QLatin1String(c.focus); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The Tab loop gives up after five presses, so a focus chain that never reaches c.focus fails
    // here instead of looping.
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.focus));
    // Qt::Key_Enter is the keypad key, which arrives with KeypadModifier, so the case sends it the
    // same way; Return goes without a modifier.
    QTest::keyClick(
        QApplication::focusWidget(), c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // For PlainButtonReturn the expected Rejected means only that nothing accepted: result() keeps
    // its starting value, and visible and browsed show the dialog is still open.
    EXPECT_EQ(d.result(), c.result);
    EXPECT_EQ(d.isVisible(), c.visible);
    EXPECT_EQ(d.browsed, c.browsed);
}

// Rows are named by their name field, so a failure reads as
// Focus/EnterOnTheFocus.PressesTheFocusedButtonAlone/CancelReturn.
INSTANTIATE_TEST_SUITE_P(Focus, EnterOnTheFocus,
    ::testing::Values(EnterCase { "FieldReturn", "txtID", Qt::Key_Return, QDialog::Accepted, false, 0 },
        EnterCase { "CancelReturn", "cmdCancel", Qt::Key_Return, QDialog::Rejected, false, 0 },
        EnterCase { "CancelKeypadEnter", "cmdCancel", Qt::Key_Enter, QDialog::Rejected, false, 0 },
        EnterCase { "PlainButtonReturn", "cmdBrowse", Qt::Key_Return, QDialog::Rejected, true, 1 },
        EnterCase { "OkReturn", "cmdOK", Qt::Key_Return, QDialog::Accepted, false, 0 }),
    [](const ::testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.name); });

// OK alone carries the default flag; Cancel and the plain button have neither the default nor the
// auto-default flag, so taking the focus does not make them the default.
TEST(NamedChild, OnlyOkIsTheDefaultButton)
{
    InputDialog d;
    EXPECT_TRUE(d.ok->isDefault());
    EXPECT_FALSE(d.cancel->isDefault());
    EXPECT_FALSE(d.cancel->autoDefault());
    EXPECT_FALSE(d.browse->isDefault());
    EXPECT_FALSE(d.browse->autoDefault());
}

} // namespace
