#pragma once
// Drives a dialog as an operator does: typing into a box, clicking a button
// or an option, ticking list rows with the space bar.
#include "support/OnNextModal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace testenv {

template <typename W> W* child(QWidget* dialog, const QString& name)
{
    W* w = dialog->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

inline void clickOn(QWidget* dialog, const QString& name)
{
    if (auto* b = child<QAbstractButton>(dialog, name))
        QTest::mouseClick(b, Qt::LeftButton);
}

inline void clickOn(QWidget* dialog, const char* name)
{
    clickOn(dialog, QString::fromLatin1(name));
}

// Clicks an option or a check box on its mark: one that stands in a wide
// row takes a click only on its mark and caption, not across the row.
inline void clickOption(QWidget* dialog, const QString& name)
{
    if (auto* b = child<QAbstractButton>(dialog, name))
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(std::min(8, b->width() / 2), b->height() / 2));
}

// Replaces a box's text by typing, as after selecting all of it.
inline void typeInto(QWidget* dialog, const QString& name, const QString& text)
{
    auto* box = child<QLineEdit>(dialog, name);
    if (!box)
        return;
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// Answers a dialog: clicks option when given (none: as it opened), then
// button, or the close box when no button is given.
inline void answerWith(QWidget* dialog, const QString& option, const char* button)
{
    if (!option.isEmpty())
        clickOn(dialog, option);
    if (button)
        clickOn(dialog, QString::fromLatin1(button));
    else
        dialog->close();
}

// Selects row `row` of a list or tree with a click on it, scrolled into
// view first.
inline void clickRow(QWidget* dialog, const QString& list, int row)
{
    auto* v = child<QAbstractItemView>(dialog, list);
    if (!v)
        return;
    const QModelIndex index = v->model()->index(row, 0, v->rootIndex());
    EXPECT_TRUE(index.isValid()) << list.toStdString() << " row " << row;
    v->scrollTo(index);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(index).center());
}

// Toggles row `row` of a check-box list with the space bar.
inline void toggleRow(QWidget* dialog, const QString& list, int row)
{
    auto* l = child<QListWidget>(dialog, list);
    if (!l)
        return;
    l->setFocus();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    QTest::keyClick(l, Qt::Key_Space);
}

inline QList<int> tickedRows(QWidget* dialog, const QString& list)
{
    QList<int> rows;
    if (auto* l = child<QListWidget>(dialog, list))
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->checkState() == Qt::Checked)
                rows << l->item(i)->text().toInt();
    return rows;
}

} // namespace testenv
