/*
 * Binds a document to the viewer and keeps the selected page, the page box and the page views in
 * step. LoadImage clears everything, loads the document, fills the box and selects a page.
 * SelectPage sets the box, fills the views the mode shows through PageGrouping, then highlights,
 * updates the paging buttons and tells the host. m_cboPageTag is "N" around program changes of the
 * box so its activation handler ignores them. Later paging, clicks and the save check read the
 * views' tags to learn which page each view shows.
 */
#include "viewer/ViewerPaging.h"

#include "platform/Prompts.h"
#include "platform/TypedNumber.h"
#include "platform/VirtualKey.h"
#include "store/mdlGlobal.h"
#include "store/mdlLog.h"
#include "ui/CommandTrap.h"
#include "viewer/ImageViewLog.h"
#include "viewer/PageGrouping.h"
#include "viewer/PageView.h"
#include "viewer/PageViews.h"
#include "viewer/ViewLayout.h"
#include "viewer/ViewerToolbar.h"
#include "viewer/Viewport.h"

#include <QComboBox>
#include <QKeyEvent>

namespace viewer {

namespace {

constexpr int kVkReturn = 13;

} // namespace

ViewerPaging::ViewerPaging(PageViews& views, ViewerToolbar& toolbar, Host& host)
    : m_views(views)
    , m_toolbar(toolbar)
    , m_host(host)
    , m_cboPage(toolbar.pageBox())
{
    connect(m_cboPage, &QComboBox::activated, this, [this](int index) {
        // The guard skips activations during program changes and activations with no entry.
        if (m_cboPageTag == QLatin1String("N") || index < 0)
            return;
        pageBoxChosen(m_cboPage->currentText());
    });
    m_cboPage->installEventFilter(this);
}

// Enter in the page box selects the page typed.
bool ViewerPaging::eventFilter(QObject* watched, QEvent* event)
{
    // Only Return in the page box is taken here. Other keys and other objects go to the base
    // filter.
    if (event->type() == QEvent::KeyPress && watched == m_cboPage) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (platform::virtualKey(k->key(), k->modifiers() & Qt::KeypadModifier) == kVkReturn) {
            loggedTrap(QStringLiteral("cboPage_KeyDown-Err:")).run([this] {
                pageBoxChosen(m_cboPage->currentText());
            });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

int ViewerPaging::viewsShown() const
{
    return ViewLayout::viewsShown(m_host.viewMode());
}

void ViewerPaging::LoadImage(const QString& sDocName, int iSelectedPageNum)
{
    platform::WaitCursor wait;
    ClearAll();
    // The new document replaces the old one before loading. If loading fails it stays bound, with
    // the views empty and the toolbar disabled by ClearAll.
    m_document = std::make_shared<::Document>();
    if (!m_document->LoadDocument(sDocName))
        return;
    const int count = PageCount();
    m_cboPageTag = QStringLiteral("N");
    fillPageBox(count);
    m_cboPageTag.clear();
    if (count < 1) {
        // A document without pages: nothing selected, the views empty and
        // the toolbar disabled.
        viewerLog(QStringLiteral("LoadImage-档案【%1】没有页").arg(sDocName));
        return;
    }
    // A requested page outside 1..count falls back to 1. With 12 pages, a request for 0 or for 15
    // selects page 1.
    SelectPage(iSelectedPageNum >= 1 && iSelectedPageNum <= count ? iSelectedPageNum : 1);
    m_toolbar.setEnabled(true);
}

void ViewerPaging::fillPageBox(int count)
{
    // The box lists 1..count. Only the entries that differ change: a page
    // added to a long document adds one entry, not the whole list again.
    const auto holdsNumbers = [this] {
        const int n = m_cboPage->count();
        // Only the ends are checked. A box holding 1..10 with count 12 gets 11 and 12 added, and
        // with count 7 loses 8..10. A box starting with "5" is cleared and rebuilt.
        return n == 0
            || (m_cboPage->itemText(0) == QLatin1String("1")
                && m_cboPage->itemText(n - 1) == QString::number(n));
    };
    if (!holdsNumbers())
        m_cboPage->clear();
    while (m_cboPage->count() > count)
        m_cboPage->removeItem(m_cboPage->count() - 1);
    if (m_cboPage->count() < count) {
        QStringList more;
        more.reserve(count - m_cboPage->count());
        for (int i = m_cboPage->count() + 1; i <= count; ++i)
            more << QString::number(i);
        m_cboPage->addItems(more);
    }
}

void ViewerPaging::refillPageBox()
{
    m_cboPageTag = QStringLiteral("N");
    fillPageBox(PageCount());
    m_cboPageTag.clear();
}

int ViewerPaging::listedPages() const
{
    return m_cboPage->count();
}

void ViewerPaging::setPageBoxText(int n)
{
    m_cboPageTag = QStringLiteral("N");
    const QString text = QString::number(n);
    // Entry n - 1 holds n; the search is for a box that does not.
    const int at = n >= 1 && n <= m_cboPage->count() && m_cboPage->itemText(n - 1) == text
        ? n - 1
        : m_cboPage->findText(text);
    m_cboPage->setCurrentIndex(at);
    m_cboPageTag.clear();
}

void ViewerPaging::pageBoxChosen(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return;
    bool ok = false;
    text.toDouble(&ok);
    if (!ok) {
        platform::prompts().message(
            platform::Icon::Information, QStringLiteral("ImageView"), QStringLiteral("输入的不是有效页数!"));
        return;
    }
    const std::optional<qint16> n = platform::typedNumber16(text);
    if (!n) {
        viewerLog(QStringLiteral("cboPage_KeyDown-Err:溢出"));
        return;
    }
    SelectPage(*n);
}

void ViewerPaging::SelectPage(int iPageNum)
{
    platform::WaitCursor wait;
    const int count = PageCount();
    // With no pages, every view is emptied, including views outside the mode.
    if (count < 1) {
        m_selectedPageNum = -1;
        for (PageView* v : m_views.all())
            emptyView(*v);
        m_toolbar.setEnabled(false);
        return;
    }
    ui::CommandTrap trap;
    trap.showBox = false;
    trap.log = [](const QString& description) {
        mdlLog::WriteLog(QStringLiteral("SelectPage-") + description, imageViewSource(), true);
    };
    // If a failure strikes inside setPageBoxText, the "N" tag would stay set. restore clears it so
    // later operator choices are not ignored.
    trap.restore = [this] { m_cboPageTag.clear(); };
    // A selection that failed raises no event.
    const bool selected = trap.run([&] {
        const int n = PageGrouping::clampPage(iPageNum, count);
        setPageBoxText(n);
        // In two-page mode the group is anchored at the page box text that setPageBoxText just
        // set, not at n directly.
        if (viewsShown() == 1)
            ShowOnePageView(n);
        else
            showPageGroup(m_host.viewMode() == ViewLayout::kTwoPages ? m_cboPage->currentText().toInt() : n);
        m_selectedPageNum = n;
        m_views.highlight();
        updatePagingButtons();
    });
    if (selected)
        m_host.pageSelected();
}

void ViewerPaging::updatePagingButtons()
{
    // Back depends on view 0's page. Next depends on the last shown view's page against the number
    // of entries in the box.
    const int last = viewsShown() - 1;
    m_toolbar.setPagingEnabled(PageGrouping::preEnabled(m_views[0].tag()),
        PageGrouping::nextEnabled(m_views[last].tag(), m_cboPage->count()));
}

void ViewerPaging::ShowOnePageView(int n)
{
    // The last argument tells PageGrouping whether the box has no current entry. When fill reports
    // no change, view 0 is left as it is.
    const GroupFill f = PageGrouping::fill(1, n, PageCount(), m_cboPage->currentIndex() < 0);
    if (!f.changes)
        return;
    LoadImagePage(m_views[0], n);
    m_views.setSelectedIndex(0);
    m_host.showZoomText();
}

// The two-, four- and eight-page fills.
void ViewerPaging::showPageGroup(int n)
{
    const int mode = m_host.viewMode();
    const GroupFill f = PageGrouping::fill(mode, n, PageCount(), m_cboPage->currentIndex() < 0);
    if (f.changes) {
        for (int i = 0; i < mode; ++i) {
            if (f.pages[i] > 0)
                LoadImagePage(m_views[i], f.pages[i]);
            else
                emptyView(m_views[i]);
        }
    }
    // The selected view is set even when the views were not refilled.
    if (f.selectedViewIndex)
        m_views.setSelectedIndex(*f.selectedViewIndex);
    m_host.showZoomText();
}

void ViewerPaging::LoadImagePage(PageView& view, int n)
{
    // Unloading first means a failed load leaves the view empty rather than showing the previous
    // page.
    view.unload();
    const QString path = mdlGlobal::GetPagePath(m_document->DocName(), m_document->GetPage(n));
    // The tag names the page even when its file fails to load, so paging
    // goes on from it and no writer takes the empty view for another page.
    view.setTag(QString::number(n));
    if (path.isEmpty()) {
        // No batch open or no such page: an empty name would only unload.
        viewerLog(QStringLiteral("LoadImagePage Err：-页文件路径为空"));
        return;
    }
    if (view.load(path) != 0) {
        viewerLog(QStringLiteral("LoadImagePage Err：-") + view.control().lastErrorText());
        return;
    }
    // Only a load that returns 0 records the shown page and fits the whole page.
    view.setShownPage(n);
    view.zoomToFit(Viewport::kFitWholePage);
}

void ViewerPaging::emptyView(PageView& view)
{
    view.unload();
    view.setTag(QString());
}

void ViewerPaging::NextPage()
{
    const std::optional<int> target = PageGrouping::nextTarget(
        m_host.viewMode(), m_views[0].tag(), m_cboPage->currentText(), m_cboPage->count());
    if (target)
        SelectPage(*target);
}

void ViewerPaging::PrePage()
{
    const std::optional<int> target = PageGrouping::preTarget(
        m_host.viewMode(), m_views[0].tag(), m_cboPage->currentIndex(), m_cboPage->count());
    if (target)
        SelectPage(*target);
}

void ViewerPaging::ClearAll()
{
    m_selectedPageNum = -1;
    m_host.relayout();
    m_host.viewsCleared();
    for (PageView* v : m_views.all())
        emptyView(*v);
    m_toolbar.setEnabled(false);
}

void ViewerPaging::CloseDocument()
{
    ClearAll();
    m_document.reset();
    m_cboPageTag = QStringLiteral("N");
    m_cboPage->clear();
    m_cboPageTag.clear();
}

int ViewerPaging::PageCount() const
{
    // Both failures return 0 and log, so callers treat a missing document or page list as a
    // document without pages.
    if (!m_document) {
        viewerLog(QStringLiteral("PageCount-Err:没有绑定文档"));
        return 0;
    }
    bool ok = false;
    const int n = m_document->PageCount(&ok);
    if (!ok) {
        viewerLog(QStringLiteral("PageCount-Err:文档没有页列表"));
        return 0;
    }
    return n;
}

QString ViewerPaging::selectedPagePath() const
{
    // The path is empty when nothing is selected, which is page -1 after ClearAll, or when no
    // document is bound.
    if (!m_document || m_selectedPageNum < 1)
        return QString();
    return mdlGlobal::GetPagePath(m_document->DocName(), m_document->GetPage(m_selectedPageNum));
}

bool ViewerPaging::selectedViewShowsSelectedPage() const
{
    const PageView* v = m_views.selected();
    if (!v || !v->control().hasImage() || m_selectedPageNum < 1 || !m_document)
        return false;
    // The tag must equal the number's text exactly. For page 4, only the tag "4" passes.
    if (v->tag() != QString::number(m_selectedPageNum))
        return false;
    // The picture must come from the very file the page names now: a view
    // whose picture stems from another page's file (a delete or a drop that
    // shifted the pictures wrongly) never writes over this page.
    const QString path = selectedPagePath();
    return !path.isEmpty() && v->pageFile() == path;
}

void ViewerPaging::selectView(int i)
{
    m_views.setSelectedIndex(i);
    const int n = PageGrouping::tagNumber(m_views[i].tag());
    // Only a tag naming a page within 1..PageCount() changes the selected page and the box. The
    // selected view and the highlight follow i either way.
    if (n >= 1 && n <= PageCount()) {
        setPageBoxText(n);
        m_selectedPageNum = n;
    }
    m_views.highlight();
}

void ViewerPaging::showSelection(int viewIndex, int page)
{
    m_views.setSelectedIndex(viewIndex);
    // Unlike selectView, the page is taken as given with no range check, and the paging buttons
    // are updated as well.
    m_selectedPageNum = page;
    setPageBoxText(page);
    m_views.highlight();
    updatePagingButtons();
}

} // namespace viewer
