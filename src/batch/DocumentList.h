#pragma once
// DocumentList: the batch work window's document list lstView, a one-column
// report list of archive numbers. It does no keyboard search: a letter typed
// while it has the focus must not jump to another document (and drop the
// corrections on screen); the window's key map has every key first, and a
// key it does not know does nothing here.
#include <QTreeWidget>

class DocumentList : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;

    void keyboardSearch(const QString& search) override;
};
