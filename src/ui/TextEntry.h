#pragma once
// Whether a widget takes typed text: a line edit, an editable combo box, a
// spin box or a text editor. The windows that map letter keys to commands
// leave the keys typed into such a field to the field.
class QWidget;

namespace ui {

bool takesTypedText(const QWidget* w);

} // namespace ui
