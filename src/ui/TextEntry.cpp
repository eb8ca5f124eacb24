/*
 * Decides by the widget's Qt class whether typed keys belong to it: read-only line and text
 * editors and non-editable combo boxes do not take text, while every spin box does.
 */
#include "ui/TextEntry.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {

bool takesTypedText(const QWidget* w)
{
    if (!w)
        return false;
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return !edit->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable();
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return !plain->isReadOnly();
    // A widget of none of these classes, such as a button, gives false.
    return qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

} // namespace ui
