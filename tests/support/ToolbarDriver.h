#pragma once
// Presses a toolbar's buttons as an operator does: a left click in the middle
// of the button the toolbar shows for an action. A check button changes its
// state with that same click. A button no operator could click (none shown,
// hidden, in the toolbar's overflow menu, disabled, outside the window's
// visible part or covered by another widget) fails the test with the reason
// and is not pressed. Widgets side: for the widget tests only.
#include <QAction>
#include <QString>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace testenv {

// The button `bar` shows for `action`; null when it shows none.
inline QToolButton* toolButtonFor(QToolBar* bar, QAction* action)
{
    if (!bar || !action)
        return nullptr;
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
        return b;
    for (QToolButton* b : bar->findChildren<QToolButton*>())
        if (b->defaultAction() == action)
            return b;
    return nullptr;
}

// The toolbar that holds `action`; null when none does.
inline QToolBar* toolbarOf(QAction* action)
{
    if (!action)
        return nullptr;
    for (QObject* o : action->associatedObjects())
        if (auto* bar = qobject_cast<QToolBar*>(o))
            return bar;
    return nullptr;
}

// A name for an object in a failure message.
inline std::string nameForFailure(const QObject* o)
{
    if (!o)
        return "(none)";
    return o->objectName().isEmpty() ? std::string("(unnamed)") : o->objectName().toStdString();
}

// Why an operator could not click the button `bar` shows for `action`;
// empty when one could.
inline QString whyNotClickable(QToolBar* bar, QAction* action, QToolButton* button)
{
    if (!action->isVisible())
        return QStringLiteral("the action is hidden");
    if (!button)
        return QStringLiteral("the toolbar shows no button for it");
    if (!bar->isVisible())
        return QStringLiteral("the toolbar is not shown");
    if (!button->isVisible()) {
        const auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        return more && more->isVisible() ? QStringLiteral("it is in the toolbar's overflow menu")
                                         : QStringLiteral("its button is hidden");
    }
    if (!button->isEnabled())
        return QStringLiteral("its button is disabled");
    const QPoint middle = button->rect().center();
    if (!button->visibleRegion().contains(middle))
        return QStringLiteral("the middle of its button lies outside the visible part of the window");
    QWidget* window = button->window();
    if (window->childAt(button->mapTo(window, middle)) != button)
        return QStringLiteral("another widget covers the middle of its button");
    return QString();
}

// Clicks the button `bar` shows for `action`. False, with a failure of the
// test, when no operator could click it.
inline bool clickToolButton(QToolBar* bar, QAction* action)
{
    if (!bar || !action) {
        ADD_FAILURE() << "no " << (bar ? "action" : "toolbar") << " to click a button of";
        return false;
    }
    QToolButton* button = toolButtonFor(bar, action);
    const QString why = whyNotClickable(bar, action, button);
    if (!why.isEmpty()) {
        ADD_FAILURE() << "toolbar " << nameForFailure(bar) << ": action " << nameForFailure(action)
                      << " cannot be clicked: " << why.toStdString();
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    return true;
}

// Clicks the button of `action` on the toolbar that holds it.
inline bool clickToolButton(QAction* action)
{
    QToolBar* bar = toolbarOf(action);
    if (!bar) {
        ADD_FAILURE() << "action " << nameForFailure(action) << " is on no toolbar";
        return false;
    }
    return clickToolButton(bar, action);
}

// Clicks the button of the action of `bar` named `actionName`.
inline bool clickToolButton(QToolBar* bar, const QString& actionName)
{
    QAction* action = nullptr;
    if (bar)
        for (QAction* a : bar->actions())
            if (a->objectName() == actionName)
                action = a;
    if (!action) {
        ADD_FAILURE() << "toolbar " << nameForFailure(bar) << " has no action " << actionName.toStdString();
        return false;
    }
    return clickToolButton(bar, action);
}

} // namespace testenv
