// Paging: binding a document, the page box, selecting a page and filling
// the shown views with it and its group, paging by groups.
#include "viewer/ImageView.h"

#include "platform/Prompts.h"
#include "platform/TypedNumber.h"
#include "store/mdlGlobal.h"
#include "store/mdlLog.h"
#include "viewer/ImageViewLog.h"
#include "viewer/PageGrouping.h"
#include "viewer/PageView.h"
#include "viewer/ViewLayout.h"
#include "viewer/ViewerToolbar.h"
#include "viewer/Viewport.h"

#include <QComboBox>

namespace viewer {

namespace {

const QColor kSelectedBack(192, 192, 255);
const QColor kOtherBack(192, 192, 192);

} // namespace

void ImageView::LoadImage(const QString& sDocName, int iSelectedPageNum)
{
    platform::WaitCursor wait;
    ClearAll();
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
    SelectPage(iSelectedPageNum >= 1 && iSelectedPageNum <= count ? iSelectedPageNum : 1);
    m_tlPage->setEnabled(true);
}

void ImageView::fillPageBox(int count)
{
    // The box lists 1..count. Only the entries that differ change: a page
    // added to a long document adds one entry, not the whole list again.
    const auto holdsNumbers = [this] {
        const int n = m_cboPage->count();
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

void ImageView::setPageBoxText(int n)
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

void ImageView::pageBoxChosen(const QString& typed)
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

void ImageView::SelectPage(int iPageNum)
{
    platform::WaitCursor wait;
    const int count = PageCount();
    if (count < 1) {
        m_selectedPageNum = -1;
        for (PageView* v : m_views)
            emptyView(*v);
        m_tlPage->setEnabled(false);
        return;
    }
    ui::CommandTrap trap;
    trap.showBox = false;
    trap.log = [](const QString& description) {
        mdlLog::WriteLog(QStringLiteral("SelectPage-") + description, imageViewSource(), true);
    };
    trap.restore = [this] { m_cboPageTag.clear(); };
    // A selection that failed raises no event.
    const bool selected = trap.run([&] {
        const int n = PageGrouping::clampPage(iPageNum, count);
        setPageBoxText(n);
        if (ViewLayout::viewsShown(m_viewMode) == 1)
            ShowOnePageView(n);
        else
            showPageGroup(m_viewMode == ViewLayout::kTwoPages ? m_cboPage->currentText().toInt() : n);
        m_selectedPageNum = n;
        HighlightSelectedView();
        updatePagingButtons();
    });
    if (selected)
        emit SelectedPageNumEvent();
}

void ImageView::updatePagingButtons()
{
    const int last = ViewLayout::viewsShown(m_viewMode) - 1;
    m_tlPage->setPagingEnabled(PageGrouping::preEnabled(m_views[0]->tag()),
        PageGrouping::nextEnabled(m_views[last]->tag(), m_cboPage->count()));
}

void ImageView::ShowOnePageView(int n)
{
    const GroupFill f = PageGrouping::fill(1, n, PageCount(), m_cboPage->currentIndex() < 0);
    if (!f.changes)
        return;
    LoadImagePage(*m_views[0], n);
    m_selectedViewIndex = 0;
    m_cboZoom->setEditText(GetZoomText());
}

// The two-, four- and eight-page fills.
void ImageView::showPageGroup(int n)
{
    const GroupFill f = PageGrouping::fill(m_viewMode, n, PageCount(), m_cboPage->currentIndex() < 0);
    if (f.changes) {
        for (int i = 0; i < m_viewMode; ++i) {
            if (f.pages[i] > 0)
                LoadImagePage(*m_views[i], f.pages[i]);
            else
                emptyView(*m_views[i]);
        }
    }
    if (f.selectedViewIndex)
        m_selectedViewIndex = *f.selectedViewIndex;
    m_cboZoom->setEditText(GetZoomText());
}

void ImageView::LoadImagePage(PageView& view, int n)
{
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
    view.setShownPage(n);
    view.zoomToFit(Viewport::kFitWholePage);
}

void ImageView::emptyView(PageView& view)
{
    view.unload();
    view.setTag(QString());
}

void ImageView::HighlightSelectedView()
{
    for (int i = 0; i < ViewLayout::kViews; ++i)
        m_views[i]->setBackColour(i == m_selectedViewIndex ? kSelectedBack : kOtherBack);
}

void ImageView::NextPage()
{
    const std::optional<int> target = PageGrouping::nextTarget(
        m_viewMode, m_views[0]->tag(), m_cboPage->currentText(), m_cboPage->count());
    if (target)
        SelectPage(*target);
}

void ImageView::PrePage()
{
    const std::optional<int> target = PageGrouping::preTarget(
        m_viewMode, m_views[0]->tag(), m_cboPage->currentIndex(), m_cboPage->count());
    if (target)
        SelectPage(*target);
}

void ImageView::ClearAll()
{
    m_selectedPageNum = -1;
    relayout();
    emit PageViewType(0);
    for (PageView* v : m_views)
        emptyView(*v);
    m_tlPage->setEnabled(false);
}

int ImageView::PageCount() const
{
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

} // namespace viewer
