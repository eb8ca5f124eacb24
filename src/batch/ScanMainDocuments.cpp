/*
 * Keeps the open batch's document rows in two stores held in step, the list widget's top-level
 * items and m_rows (name and page count), so that a row index means the same item in both; add,
 * remove and clear each change both together. A row's page count comes from loading its document,
 * is renewed by rowFor, and pageTotal overwrites the count of the document the viewer holds.
 * Clicks and keyboard moves of the current item reach the host as documentChosen, while select
 * raises m_selectingByCode so its own change is not reported. The pop-up menu's one action reaches
 * the host as refreshChosen.
 */
#include "batch/ScanMainDocuments.h"

#include "batch/DocumentList.h"
#include "platform/Twips.h"
#include "store/Document.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>

namespace {

// A document that fails to load counts 0 pages, so its row adds nothing to pageTotal until it is
// counted again.
int documentPageCount(const QString& name)
{
    Document d;
    if (!d.LoadDocument(name))
        return 0;
    return d.PageCount();
}

} // namespace

ScanMainDocuments::ScanMainDocuments(QWidget* window, Host& host)
    : m_host(host)
{
    m_list = new DocumentList(window);
    m_list->setObjectName(QStringLiteral("lstView"));
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({ QStringLiteral("档案（件）列表") });
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(0, platform::twipsToPixelsDown(3500));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // indexOfTopLevelItem gives the same index as m_rows because every change touches both stores
    // in the same order.
    connect(m_list, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem* item) { m_host.documentChosen(m_list->indexOfTopLevelItem(item)); });
    // A row chosen by the keyboard loads like a click; a mouse press is
    // followed by its click, and rows the code selects load themselves.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The item is null when the list is cleared or its last current row is removed; such a
        // change reports nothing.
        if (!m_selectingByCode && item && QApplication::mouseButtons() == Qt::NoButton)
            m_host.documentChosen(m_list->indexOfTopLevelItem(item));
    });

    m_popup = new QMenu(window);
    m_popup->setObjectName(QStringLiteral("mnuPopup"));
    QAction* refresh = m_popup->addAction(QStringLiteral("刷新"));
    refresh->setObjectName(QStringLiteral("mnuReflash"));
    connect(refresh, &QAction::triggered, this, [this] { m_host.refreshChosen(); });
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position is in viewport coordinates, so it is mapped from the viewport, not
    // from the list itself.
    connect(m_list, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { m_popup->popup(m_list->viewport()->mapToGlobal(pos)); });
}

QString ScanMainDocuments::name(int row) const
{
    // A row outside 0 .. count()-1, -1 included, gives a null string instead of touching the
    // vector.
    return row >= 0 && row < count() ? m_rows[std::size_t(row)].name : QString();
}

QStringList ScanMainDocuments::names() const
{
    QStringList r;
    r.reserve(count());
    for (const Row& row : m_rows)
        r << row.name;
    return r;
}

void ScanMainDocuments::clear()
{
    m_list->clear();
    m_rows.clear();
}

int ScanMainDocuments::add(const QString& name)
{
    return add(name, documentPageCount(name));
}

int ScanMainDocuments::add(const QString& name, int pages)
{
    // The item goes last among the top-level items and the Row last in m_rows, so both get the
    // same index; with two rows listed, the new row's number is 2.
    auto* item = new QTreeWidgetItem(m_list, QStringList { name });
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    m_rows.push_back({ name, pages });
    return count() - 1;
}

int ScanMainDocuments::rowFor(const QString& name)
{
    // A number that is already listed keeps its one row, which now counts
    // the pages of the document made anew.
    for (int i = 0; i < count(); ++i) {
        Row& row = m_rows[std::size_t(i)];
        // The match ignores case: "a01" finds a row "A01", which keeps its listed spelling, and
        // the page count is loaded again under that spelling.
        if (row.name.compare(name, Qt::CaseInsensitive) == 0) {
            row.pages = documentPageCount(row.name);
            return i;
        }
    }
    return add(name);
}

void ScanMainDocuments::remove(int row)
{
    if (row < 0 || row >= count())
        return;
    // takeTopLevelItem detaches the item and hands it over, so it is deleted here; the Row at the
    // same index is erased next to keep the stores aligned.
    delete m_list->takeTopLevelItem(row);
    m_rows.erase(m_rows.begin() + row);
}

int ScanMainDocuments::selected() const
{
    const auto items = m_list->selectedItems();
    // The list allows one selected item at most, so the first is the only one.
    return items.isEmpty() ? -1 : m_list->indexOfTopLevelItem(items.first());
}

void ScanMainDocuments::select(int row)
{
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    if (!item)
        return;
    // setCurrentItem emits currentItemChanged at once; with the flag up the handler skips the
    // host, and lowering it afterwards lets later keyboard moves report again.
    m_selectingByCode = true;
    m_list->setCurrentItem(item);
    item->setSelected(true);
    m_list->scrollToItem(item);
    m_selectingByCode = false;
}

int ScanMainDocuments::pageTotal(const Document* shown)
{
    // The document the viewer holds counts as the viewer holds it, under its
    // own row (not under the selected one, which a row click changes before
    // the document is loaded).
    bool loaded = false;
    // Only a document that reports itself loaded replaces a stored count. Rows A (3) and B (5)
    // with the shown B now at 7 pages: B becomes 7 and the total is 10; with no shown document the
    // total is 8.
    const int shownPages = shown ? shown->PageCount(&loaded) : 0;
    int total = 0;
    for (Row& row : m_rows) {
        if (loaded && row.name.compare(shown->DocName(), Qt::CaseInsensitive) == 0)
            row.pages = shownPages;
        total += row.pages;
    }
    return total;
}
