// Which focused widgets take typed text, so that the letter keys of a
// window's key map are left to them.
#include "ui/TextEntry.h"

#include "support/CaseName.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// make builds a fresh widget with no parent for each run; the test owns it.
struct EntryCase {
    const char* name;
    std::function<QWidget*()> make;
    bool takesText;
};

class TakesTypedText : public ::testing::TestWithParam<EntryCase> { };

TEST_P(TakesTypedText, OnlyWhereTheOperatorCanType)
{
    // The unique_ptr deletes the widget at the end of the test.
    const std::unique_ptr<QWidget> w(GetParam().make());
    EXPECT_EQ(ui::takesTypedText(w.get()), GetParam().takesText);
}

// Returns a factory, so the widget is built only when the test runs; W is any widget with
// setReadOnly, and on=true must make it refuse typed text.
template <typename W> std::function<QWidget*()> readOnly(bool on)
{
    return [on] {
        auto* w = new W;
        w->setReadOnly(on);
        return w;
    };
}

// An editable combo box has a line edit to type into, while a plain one only selects, so the table
// expects true and false.
std::function<QWidget*()> combo(bool editable)
{
    return [editable] {
        auto* c = new QComboBox;
        c->setEditable(editable);
        return c;
    };
}

// Spin boxes and editable text widgets take text; read-only editors, a plain combo box, a button,
// a check box, a list and a label do not.
INSTANTIATE_TEST_SUITE_P(Widgets, TakesTypedText,
    ::testing::Values(EntryCase { "LineEdit", readOnly<QLineEdit>(false), true },
        EntryCase { "ReadOnlyLineEdit", readOnly<QLineEdit>(true), false },
        EntryCase { "EditableComboBox", combo(true), true },
        EntryCase { "PlainComboBox", combo(false), false },
        EntryCase { "TextEdit", readOnly<QTextEdit>(false), true },
        EntryCase { "ReadOnlyTextEdit", readOnly<QTextEdit>(true), false },
        EntryCase { "PlainTextEdit", readOnly<QPlainTextEdit>(false), true },
        EntryCase { "ReadOnlyPlainTextEdit", readOnly<QPlainTextEdit>(true), false },
        EntryCase { "SpinBox", [] { return new QSpinBox; }, true },
        EntryCase { "DoubleSpinBox", [] { return new QDoubleSpinBox; }, true },
        EntryCase { "Button", [] { return new QPushButton(QStringLiteral("确定")); }, false },
        EntryCase { "CheckBox", [] { return new QCheckBox; }, false },
        EntryCase { "List", [] { return new QListWidget; }, false },
        EntryCase { "Label", [] { return new QLabel; }, false }),
    testenv::rowsNamedBy(&EntryCase::name));

// A null focus widget counts as one that takes no text.
TEST(TakesTypedText, NoWidgetTakesNothing)
{
    EXPECT_FALSE(ui::takesTypedText(nullptr));
}

} // namespace
