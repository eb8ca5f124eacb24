// The layout of the toolbar and the page views, by view mode.
#include "viewer/ImageView.h"

#include "platform/Prompts.h"
#include "platform/Twips.h"
#include "viewer/ImageViewLog.h"
#include "viewer/PageView.h"
#include "viewer/ViewLayout.h"
#include "viewer/ViewerToolbar.h"

#include <QFrame>

namespace viewer {

void ImageView::resizeEvent(QResizeEvent*)
{
    relayout();
}

void ImageView::Refresh()
{
    relayout();
}

// Laying the control out (a resize, the host's window activated) moves and
// sizes the views only: they keep their pages, tags, zoom and the selection.
// A view that fits its page fits it again at its new size.
void ImageView::relayout()
{
    platform::WaitCursor wait;
    const int top = m_tlPage->y() + m_tlPage->height();
    m_tlPage->setGeometry(0, 0, width(), m_tlPage->height());
    m_frameImageView->setGeometry(0, top, width(), std::max(0, height() - top));
    placeViews();
}

void ImageView::placeViews()
{
    const float W = float(platform::pixelsToTwips(m_frameImageView->width()));
    const float H = float(platform::pixelsToTwips(m_frameImageView->height()));
    const auto geometry = ViewLayout::compute(m_viewMode, W, H);
    for (int i = 0; i < ViewLayout::kViews; ++i) {
        PageView* v = m_views[i];
        const ViewGeometry& g = geometry[i];
        if (g.shown) {
            v->setGeometry(platform::twipsToWholePixels(g.left), platform::twipsToWholePixels(g.top),
                platform::twipsToWholePixels(g.width), platform::twipsToWholePixels(g.height));
            v->show();
        } else {
            v->hide();
        }
    }
}

// A new view mode: the views of the mode are placed and emptied of their
// page numbers; the selection that follows fills them.
void ImageView::SetViewType()
{
    placeViews();
    const bool allTags = ViewLayout::emptiesAllTags(m_viewMode);
    for (int i = 0; i < ViewLayout::kViews; ++i) {
        PageView* v = m_views[i];
        // Only the shown pages stay decoded; the selection loads every shown
        // view from its file anyway.
        if (v->isHidden() && v->control().hasImage())
            v->unload();
        if (allTags || i == 0)
            v->setTag(QString());
    }
}

void ImageView::setViewMode(int vNewValue)
{
    loggedTrap(QStringLiteral("ViewMode-Err:")).run([&] {
        m_viewMode = vNewValue;
        SetViewType();
        SelectPage(m_selectedPageNum);
    });
}

} // namespace viewer
