/*
 * Lays out the viewer. The toolbar goes across the top of the area, the image frame fills the
 * space below it, and the page views go inside the frame at the geometry ViewLayout computes for
 * the current mode. relayout sizes the toolbar and the frame before placing the views, because the
 * views' geometry is computed from the frame's size. setViews must be called before any layout,
 * since placeViews dereferences m_views.
 */
#include "viewer/ViewerFrame.h"

#include "platform/Prompts.h"
#include "platform/Twips.h"
#include "ui/CommandTrap.h"
#include "viewer/ImageViewLog.h"
#include "viewer/PageView.h"
#include "viewer/PageViews.h"
#include "viewer/ViewLayout.h"
#include "viewer/ViewerToolbar.h"

#include <QFrame>

namespace viewer {

ViewerFrame::ViewerFrame(QWidget& area, ViewerToolbar& toolbar, Host& host)
    : m_area(area)
    , m_tlPage(toolbar)
    , m_host(host)
    , m_frameImageView(new QFrame(&area))
{
    m_frameImageView->setObjectName(QStringLiteral("FrameImageView"));
    m_frameImageView->setFrameShape(QFrame::NoFrame);
}

void ViewerFrame::relayout()
{
    platform::WaitCursor wait;
    // top is taken from the toolbar's position before the toolbar is moved to y = 0.
    const int top = m_tlPage.y() + m_tlPage.height();
    m_tlPage.setGeometry(0, 0, m_area.width(), m_tlPage.height());
    // The height is clamped at 0 when the area is shorter than the toolbar.
    m_frameImageView->setGeometry(0, top, m_area.width(), std::max(0, m_area.height() - top));
    placeViews();
}

void ViewerFrame::placeViews()
{
    // The frame's pixel size is converted to twips for ViewLayout, and each result is converted
    // back to whole pixels for setGeometry.
    const float W = float(platform::pixelsToTwips(m_frameImageView->width()));
    const float H = float(platform::pixelsToTwips(m_frameImageView->height()));
    const auto geometry = ViewLayout::compute(m_viewMode, W, H);
    for (int i = 0; i < ViewLayout::kViews; ++i) {
        PageView& v = (*m_views)[i];
        const ViewGeometry& g = geometry[i];
        if (g.shown) {
            v.setGeometry(platform::twipsToWholePixels(g.left), platform::twipsToWholePixels(g.top),
                platform::twipsToWholePixels(g.width), platform::twipsToWholePixels(g.height));
            v.show();
        } else {
            // A hidden view keeps its geometry and its content.
            v.hide();
        }
    }
}

// A new view mode: the views of the mode are placed and emptied of their
// page numbers; the selection that follows fills them.
void ViewerFrame::SetViewType()
{
    placeViews();
    const bool allTags = ViewLayout::emptiesAllTags(m_viewMode);
    for (int i = 0; i < ViewLayout::kViews; ++i) {
        PageView& v = (*m_views)[i];
        // Only the shown pages stay decoded; the selection loads every shown
        // view from its file anyway.
        if (v.isHidden() && v.control().hasImage())
            v.unload();
        // In one-page mode, views 1 to 7 are unloaded while hidden but keep their tags.
        if (allTags || i == 0)
            v.setTag(QString());
    }
}

void ViewerFrame::setViewMode(int vNewValue)
{
    // The mode is stored before SetViewType and the host call, so both see the new value. A
    // failure inside SetViewType stops the lambda before viewModeChanged, but m_viewMode keeps the
    // new value.
    loggedTrap(QStringLiteral("ViewMode-Err:")).run([&] {
        m_viewMode = vNewValue;
        SetViewType();
        m_host.viewModeChanged();
    });
}

} // namespace viewer
