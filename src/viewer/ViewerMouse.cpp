/*
 * Turns the mouse signals of the page views into page drags, rubber bands and selections. A press
 * arms a drag or starts a band. A move begins the drag or stretches the band. A release ends both,
 * runs a band larger than 2 pixels each way through ViewerBand, and selects the view through
 * ViewerPaging. m_isDragArmed, the drag start point and m_isDrawingBand carry state from press to
 * move to release.
 */
#include "viewer/ViewerMouse.h"

#include "platform/Twips.h"
#include "ui/CommandTrap.h"
#include "viewer/ImageViewLog.h"
#include "viewer/PageGrouping.h"
#include "viewer/PageView.h"
#include "viewer/PageViews.h"
#include "viewer/ViewerBand.h"
#include "viewer/ViewerPaging.h"

#include <QCheckBox>

#include <cmath>

namespace viewer {

namespace {

// A drag starts once the pointer is this far (twips) from the press along
// either axis.
constexpr float kDragStartTwips = 200;
// A band of this many pixels or fewer in either direction does nothing.
constexpr int kIgnoredBandPixels = 2;

} // namespace

ViewerMouse::ViewerMouse(PageViews& views, ViewerBand& band, ViewerPaging& paging, QCheckBox* movePageBox)
    : m_views(views)
    , m_band(band)
    , m_paging(paging)
    , m_chkMovePage(movePageBox)
{
}

void ViewerMouse::setAllowDrawing(bool vNewValue)
{
    constexpr int kDrawingViews = 2;
    constexpr int kFirstDrawingAction = 6;
    constexpr int kLastDrawingAction = 8;
    // The flag is stored as well, so while it is on, presses and moves draw a band with any
    // button.
    m_allowDrawing = vNewValue;
    for (int i = 0; i < kDrawingViews; ++i)
        for (int action = kFirstDrawingAction; action <= kLastDrawingAction; ++action)
            m_views[i].setMouseAction(action, vNewValue);
}

void ViewerMouse::viewMouseDown(int i, int button, int /*shift*/, float x, float y)
{
    loggedTrap(QStringLiteral("ImgView_MouseDown-Err:")).run([&] {
        // In drag mode the press only records the start point and no band is started. A right
        // press records the point without arming the drag.
        if (m_chkMovePage->isChecked()) {
            if (button == PageView::kLeftButton)
                m_isDragArmed = true;
            m_dragStartX = x;
            m_dragStartY = y;
            return;
        }
        // A right press can always start a band when the tool draws one. Other buttons need
        // AllowDrawing.
        if (m_band.drawsBand() && (button == PageView::kRightButton || m_allowDrawing)) {
            PageView& v = m_views[i];
            // Switching the band off and then on again restarts it at the press point, dropping
            // any earlier band.
            v.setRubberBand(false, int(x), int(y), 0);
            v.setRubberBand(true, platform::twipsToBandPixels(x), platform::twipsToBandPixels(y), 0);
            m_isDrawingBand = true;
        }
    });
}

void ViewerMouse::viewMouseMove(int i, int button, int /*shift*/, float x, float y)
{
    // A move that fails changes nothing.
    ui::CommandTrap quiet;
    quiet.showBox = false;
    quiet.run([&] {
        if (!m_chkMovePage->isChecked()) {
            // Here button is a mask, so the right button still counts when held with others. The
            // band only grows after a press that started one.
            if (m_band.drawsBand() && ((button & PageView::kRightButton) || m_allowDrawing)
                && m_isDrawingBand)
                m_views[i].updateRubberBand(platform::twipsToBandPixels(x), platform::twipsToBandPixels(y));
            return;
        }
        // For example, a press at (1000, 1000) and a pointer at (1150, 1250): y moved 250 > 200,
        // so the drag begins. Moves within 200 twips on both axes do nothing.
        if ((button & PageView::kLeftButton) && m_isDragArmed
            && (std::abs(x - m_dragStartX) > kDragStartTwips || std::abs(y - m_dragStartY) > kDragStartTwips))
            m_views[i].beginDrag();
    });
}

void ViewerMouse::viewMouseUp(int i, int /*button*/, int /*shift*/, float /*x*/, float /*y*/)
{
    PageView* v = &m_views[i];
    ui::CommandTrap trap = loggedTrap(QStringLiteral("ImgView_MouseUp-Err:"));
    // The restore step given to the trap takes off a band larger than 2 x 2 pixels and marks the
    // view changed.
    trap.restore = [v] {
        if (v->rubberBandWidthPx() > kIgnoredBandPixels && v->rubberBandHeightPx() > kIgnoredBandPixels)
            v->setRubberBand(false, 0, 0, 0);
        v->imageChanged();
    };
    trap.run([&] {
        if (m_chkMovePage->isChecked()) {
            m_isDragArmed = false;
            m_dragStartX = 0;
            m_dragStartY = 0;
        } else if (v->rubberBandOn() && v->rubberBandWidthPx() > kIgnoredBandPixels
            && v->rubberBandHeightPx() > kIgnoredBandPixels) {
            m_band.run(*v);
        }
    });
    // These two steps run after the trap returns, so they follow every release.
    m_paging.selectView(i);
    m_isDrawingBand = false;
}

void ViewerMouse::viewClick(int i)
{
    const int n = PageGrouping::tagNumber(m_views[i].tag());
    // A view with an empty tag, or one naming a page past the count, is not selected.
    if (m_views[i].tag().isEmpty() || n > m_paging.PageCount())
        return;
    m_paging.selectView(i);
}

} // namespace viewer
