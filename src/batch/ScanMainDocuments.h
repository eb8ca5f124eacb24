#pragma once
// ScanMainDocuments: the documents of the open batch as the batch work
// window lists them. It owns the rows, each an archive number with the page
// count its page list had when it was listed, and shows them in the
// one-column list lstView (a DocumentList) with its pop-up menu mnuPopup.
// Rows are names, never paths, and are counted from 0.
//
// A row the operator clicks, or reaches with the keyboard, is told to the
// host (Host::documentChosen); rows the window selects itself (select) are
// not. The menu's "刷新" is told as Host::refreshChosen.
#include <QObject>
#include <QString>

#include <vector>

class DocumentList;
class QMenu;
class QWidget;
class Document;

class ScanMainDocuments : public QObject {
public:
    class Host {
    public:
        virtual void documentChosen(int row) = 0;
        virtual void refreshChosen() = 0;

    protected:
        ~Host() = default;
    };

    ScanMainDocuments(QWidget* window, Host& host);

    DocumentList* widget() const { return m_list; }

    int count() const { return int(m_rows.size()); }
    // The archive number of row ("" outside the list).
    QString name(int row) const;
    QStringList names() const;
    void clear();
    // A row at the end with its page count (or the count of the pages its
    // document loads with); its number.
    int add(const QString& name, int pages);
    int add(const QString& name);
    // The row of that archive number (found without regard to case), which
    // now counts the pages of the document as it stands; added at the end
    // when the list has none.
    int rowFor(const QString& name);
    void remove(int row);
    // The selected row, -1 for none.
    int selected() const;
    // Makes row the current and selected one and scrolls to it, without
    // telling the host.
    void select(int row);
    // The pages of every row; the document the viewer holds (loaded) counts
    // as it stands now, under its own row.
    int pageTotal(const Document* shown);

private:
    struct Row {
        QString name;
        int pages = 0;
    };

    DocumentList* m_list = nullptr;
    QMenu* m_popup = nullptr;
    Host& m_host;
    std::vector<Row> m_rows;
    bool m_selectingByCode = false;
};
