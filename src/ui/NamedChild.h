#pragma once
// Controls built the way every window builds them: with their text and
// their control name (the objectName the tests and the layout look for).
#include <QString>
#include <QWidget>

class QPushButton;

namespace ui {

// A child of parent of type W (a label, a group box, a button, ...) built
// from its text, carrying name as its objectName.
template <typename W> W* namedChild(const QString& text, const QString& name, QWidget* parent)
{
    auto* w = new W(text, parent);
    w->setObjectName(name);
    return w;
}

// A push button that Enter presses only when it has the focus (never the
// dialog's default button, and Enter on it never reaches the default one).
QPushButton* plainButton(const QString& text, const QString& name, QWidget* parent);

// The pair every input dialog ends with: "确定" (cmdOK, the default button,
// pressed by Enter) and "取消" (cmdCancel, never the default).
QPushButton* okButton(QWidget* parent);
QPushButton* cancelButton(QWidget* parent);

} // namespace ui
