#pragma once
// A window made the operator's: shown, activated as a click on its title
// would, and the focus given to one of its controls, with the events that
// follow processed.
#include <QApplication>
#include <QWidget>

namespace testenv {

// The widget that has the focus afterwards (null when none has it).
inline QWidget* focusOn(QWidget* window, QWidget* target = nullptr)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    if (target)
        target->setFocus();
    QApplication::processEvents();
    return QApplication::focusWidget();
}

} // namespace testenv
