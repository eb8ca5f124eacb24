#pragma once
// Whether a control of a shown window can be read whole, as an operator sees
// it: shown, inside every one of its parents (a scrolled panel is scrolled to
// it first, as the operator would), under no sibling laid over it, and wide
// and high enough for its whole text in its own font (the text measured
// against the part of the control that holds it).
#include <QSize>
#include <QString>
#include <QStringList>

#include <ostream>
#include <string>
#include <vector>

class QWidget;

namespace testenv {

// "" when the control reads whole, else what keeps it from being read.
QString unreadable(QWidget* control);

// For each of the named controls under root (object names; a toolbar
// action's name stands for its button): "name: problem" for every one that
// does not read whole or is missing (as text GoogleTest prints).
std::vector<std::string> unreadableControls(QWidget* root, const QStringList& names);

// The object names of the controls with a text under root that are meant to
// show at the moment (not hidden by the program itself): buttons, labels,
// group boxes, text boxes and lists.
QStringList shownControlNames(QWidget* root);

// A size a window is read at; an empty size stands for the window's own.
struct WindowSize {
    const char* name;
    QSize size;
};
void PrintTo(const WindowSize& row, std::ostream* os);
// The window's own size, and the windows maximised on 1366 × 768 and on
// 1440 × 900 screens (less their title bars and panels).
std::vector<WindowSize> commonWindowSizes();
// Shows the window, not maximised, at that size and lets it lay out.
void showAt(QWidget* window, QSize size);

} // namespace testenv
