#pragma once
// The batch work window driven as an operator drives it: its toolbar
// (tlMain) by a click on the middle of a button, an entry of a button's
// drop-down by a click on the button's arrow and one on the entry, and the
// document list's context menu by asking for it on the list and clicking
// the entry. The operator sees the window they click in: a window the test
// has not shown yet is shown first, as the program shows it (maximised). A
// button or an entry no operator could click fails the test with the reason
// and is not pressed.
#include "support/ToolbarDriver.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace batchtest {

inline QToolBar* workToolbar(QWidget* window)
{
    return window->findChild<QToolBar*>(QStringLiteral("tlMain"));
}

// Shows a window not shown yet as the program shows it, with the events
// that follow (its layout on the screen) processed.
inline void showAsTheProgramDoes(QWidget* window)
{
    if (window->isVisible())
        return;
    window->show();
    QApplication::processEvents();
}

// Clicks the work window's toolbar button `key`. False, with a failure of
// the test, when no operator could click it.
inline bool clickToolbar(QWidget* window, const char* key)
{
    showAsTheProgramDoes(window);
    return testenv::clickToolButton(workToolbar(window), QString::fromLatin1(key));
}

// The middle of the arrow of a button that opens its menu from there.
inline QPoint menuArrowMiddle(QToolButton* button)
{
    QStyleOptionToolButton option;
    option.initFrom(button);
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    option.features = QStyleOptionToolButton::HasMenu | QStyleOptionToolButton::MenuButtonPopup;
    option.toolButtonStyle = button->toolButtonStyle();
    option.iconSize = button->iconSize();
    option.text = button->text();
    option.icon = button->icon();
    return button->style()
        ->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, button)
        .center();
}

// Chooses `entry` from the drop-down of the work window's toolbar button
// `key`: the click on the button's arrow opens the menu, the click on the
// entry, once the menu is up, chooses it. False, with a failure of the test,
// when no operator could.
inline bool chooseFromToolbarMenu(QWidget* window, const char* key, const char* entry)
{
    showAsTheProgramDoes(window);
    QToolBar* bar = workToolbar(window);
    QAction* action = bar ? bar->findChild<QAction*>(QLatin1String(key)) : nullptr;
    if (!action) {
        ADD_FAILURE() << "the work window's toolbar has no button " << key;
        return false;
    }
    QToolButton* button = testenv::toolButtonFor(bar, action);
    const QString why = testenv::whyNotClickable(bar, action, button);
    if (!why.isEmpty()) {
        ADD_FAILURE() << "button " << key << " cannot be clicked: " << why.toStdString();
        return false;
    }
    QMenu* menu = action->menu();
    QAction* choice = menu ? menu->findChild<QAction*>(QLatin1String(entry)) : nullptr;
    if (!choice || button->popupMode() != QToolButton::MenuButtonPopup) {
        ADD_FAILURE() << "button " << key << " has no drop-down entry " << entry;
        return false;
    }
    const QPoint arrow = menuArrowMiddle(button);
    if (!button->visibleRegion().contains(arrow)
        || button->window()->childAt(button->mapTo(button->window(), arrow)) != button) {
        ADD_FAILURE() << "the arrow of button " << key << " cannot be clicked";
        return false;
    }
    // The menu runs its own loop: the entry is clicked from a timer inside it.
    auto chosen = std::make_shared<bool>(false);
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    QPointer<QTimer> timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        if (QApplication::activePopupWidget() == menu && menu->isVisible()) {
            timer->stop();
            timer->deleteLater();
            *chosen = true;
            if (!choice->isVisible() || !choice->isEnabled()) {
                ADD_FAILURE() << "entry " << entry << " of button " << key << " cannot be clicked";
                menu->close();
                return;
            }
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(choice).center());
        } else if (since->hasExpired(5000)) {
            timer->stop();
            timer->deleteLater();
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        }
    });
    timer->start();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, arrow);
    // A menu that came up without a loop of its own is chosen from here.
    while (!*chosen && timer && timer->isActive())
        QApplication::processEvents();
    if (!*chosen) {
        ADD_FAILURE() << "the click on the arrow of button " << key << " opened no menu";
        return false;
    }
    return true;
}

// Walks the focus of target's window with Tab to target, as the operator
// reaches a control from the keyboard. False, with a failure of the test,
// when Tab does not reach it.
inline bool tabTo(QWidget* target)
{
    for (int i = 0; i < 100 && target->window()->focusWidget() != target; ++i) {
        QWidget* focus = target->window()->focusWidget();
        QTest::keyClick(focus ? focus : target->window(), Qt::Key_Tab);
    }
    if (target->window()->focusWidget() != target) {
        ADD_FAILURE() << "Tab does not reach " << testenv::nameForFailure(target);
        return false;
    }
    return true;
}

// Takes the selection off the document list's (lstView) selected row: a
// click on that row with Ctrl held, which leaves no row selected. False,
// with a failure of the test, when no row was selected or one still is.
inline bool unselectDocumentRow(QWidget* window)
{
    showAsTheProgramDoes(window);
    auto* list = window->findChild<QTreeWidget*>(QStringLiteral("lstView"));
    const QList<QTreeWidgetItem*> selected = list ? list->selectedItems() : QList<QTreeWidgetItem*>();
    if (selected.isEmpty()) {
        ADD_FAILURE() << "the document list has no selected row to unselect";
        return false;
    }
    list->scrollToItem(selected.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
        list->visualItemRect(selected.first()).center());
    if (!list->selectedItems().isEmpty()) {
        ADD_FAILURE() << "a click with Ctrl on the selected row left it selected";
        return false;
    }
    return true;
}

// Chooses `entry` from the context menu of the document list (lstView): the
// menu asked for near the top left of the list, as a right click there asks,
// and the entry clicked once the menu is up.
inline bool chooseFromListMenu(QWidget* window, const char* entry)
{
    showAsTheProgramDoes(window);
    auto* list = window->findChild<QTreeWidget*>(QStringLiteral("lstView"));
    auto* menu = window->findChild<QMenu*>(QStringLiteral("mnuPopup"));
    QAction* choice = menu ? menu->findChild<QAction*>(QLatin1String(entry)) : nullptr;
    if (!list || !choice) {
        ADD_FAILURE() << "the document list has no context menu entry " << entry;
        return false;
    }
    QWidget* rows = list->viewport();
    const QPoint at(5, 5);
    QContextMenuEvent asked(QContextMenuEvent::Mouse, at, rows->mapToGlobal(at));
    QApplication::sendEvent(rows, &asked);
    if (!QTest::qWaitForWindowExposed(menu)) {
        ADD_FAILURE() << "the document list showed no context menu";
        return false;
    }
    if (!choice->isVisible() || !choice->isEnabled()) {
        ADD_FAILURE() << "entry " << entry << " of the document list's menu cannot be clicked";
        menu->close();
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(choice).center());
    return true;
}

} // namespace batchtest
