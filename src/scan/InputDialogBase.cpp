/*
 * Lays out a fixed-size one-line input dialog from twip coordinates and hands its two buttons to
 * the subclass's onOK and onCancel; subclasses fill it with setTexts, read it back with typedText
 * and reject an entry with refuse.
 */
#include "scan/InputDialogBase.h"

#include "platform/AppFolder.h"
#include "platform/Prompts.h"
#include "platform/TextTrim.h"
#include "platform/Twips.h"
#include "ui/NamedChild.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each of the four values is converted on its own, so a rect's width is rounded separately from
// its left edge.
QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(platform::twipsToWholePixels(left), platform::twipsToWholePixels(top),
        platform::twipsToWholePixels(width), platform::twipsToWholePixels(height));
}

} // namespace

InputDialogBase::InputDialogBase(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , Label1(new QLabel(this))
    , txtInput(new QLineEdit(this))
    , cmdOK(ui::okButton(this))
    , cmdCancel(ui::cancelButton(this))
{
    // Fixed, since every child is placed at an absolute position with no layout.
    setFixedSize(platform::twipsToWholePixels(5175), platform::twipsToWholePixels(1425));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(platform::twipsToWholePixels(120), platform::twipsToWholePixels(120));
    txtInput->setObjectName(QStringLiteral("txtInput"));
    txtInput->setGeometry(twipsRect(120, 480, 4935, 375));
    txtInput->setMaxLength(60);
    cmdOK->setGeometry(twipsRect(2880, 960, 975, 375));
    cmdCancel->setGeometry(twipsRect(4080, 960, 975, 375));
    // The lambdas reach the virtuals only on a click, after construction, so the subclass
    // overrides are the ones called.
    connect(cmdOK, &QPushButton::clicked, this, [this] { onOK(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { onCancel(); });
}

void InputDialogBase::setTexts(const QString& caption, const QString& prompt, const QString& value)
{
    setWindowTitle(caption);
    Label1->setText(prompt);
    Label1->adjustSize();
    txtInput->setText(value);
}

QString InputDialogBase::typedText() const
{
    return platform::trimSpaces(txtInput->text());
}

void InputDialogBase::refuse(const QString& text, bool clearText)
{
    platform::prompts().message(platform::Icon::Exclamation, platform::appTitle(), text);
    if (clearText)
        txtInput->clear();
    txtInput->setFocus();
}

void InputDialogBase::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept(); // "取消" is not bound to Esc
        return;
    }
    // Every key but Esc, Enter included, keeps QDialog's handling.
    QDialog::keyPressEvent(e);
}
