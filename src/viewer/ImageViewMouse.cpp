// The mouse on the page views: bands drawn, pages dragged, views selected.
#include "viewer/ImageView.h"

#include "platform/Twips.h"
#include "viewer/BandAction.h"
#include "viewer/ImageViewLog.h"
#include "viewer/PageGrouping.h"
#include "viewer/PageView.h"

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

void ImageView::viewMouseDown(int i, int button, int /*shift*/, float x, float y)
{
    loggedTrap(QStringLiteral("ImgView_MouseDown-Err:")).run([&] {
        if (m_chkMovePage->isChecked()) {
            if (button == PageView::kLeftButton)
                m_isDragArmed = true;
            m_dragStartX = x;
            m_dragStartY = y;
            return;
        }
        if (BandAction::drawsBand(m_mouseOpType) && (button == PageView::kRightButton || m_allowDrawing)) {
            PageView* v = m_views[i];
            v->setRubberBand(false, int(x), int(y), 0);
            v->setRubberBand(true, platform::twipsToBandPixels(x), platform::twipsToBandPixels(y), 0);
            m_isDrawingBand = true;
        }
    });
}

void ImageView::viewMouseMove(int i, int button, int /*shift*/, float x, float y)
{
    // A move that fails changes nothing.
    ui::CommandTrap quiet;
    quiet.showBox = false;
    quiet.run([&] {
        if (!m_chkMovePage->isChecked()) {
            if (BandAction::drawsBand(m_mouseOpType) && ((button & PageView::kRightButton) || m_allowDrawing)
                && m_isDrawingBand)
                m_views[i]->updateRubberBand(platform::twipsToBandPixels(x), platform::twipsToBandPixels(y));
            return;
        }
        if ((button & PageView::kLeftButton) && m_isDragArmed
            && (std::abs(x - m_dragStartX) > kDragStartTwips || std::abs(y - m_dragStartY) > kDragStartTwips))
            m_views[i]->beginDrag();
    });
}

void ImageView::viewMouseUp(int i, int /*button*/, int /*shift*/, float /*x*/, float /*y*/)
{
    PageView* v = m_views[i];
    ui::CommandTrap trap = loggedTrap(QStringLiteral("ImgView_MouseUp-Err:"));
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
            runBand(*v);
        }
    });
    selectViewPage(i);
    m_isDrawingBand = false;
}

// A release makes its view the selected one; when the view shows a page, that
// page becomes the selected page too, so the selected view and
// SelectedPageNum never part.
void ImageView::selectViewPage(int i)
{
    m_selectedViewIndex = i;
    const int n = PageGrouping::tagNumber(m_views[i]->tag());
    if (n >= 1 && n <= PageCount()) {
        setPageBoxText(n);
        m_selectedPageNum = n;
    }
    HighlightSelectedView();
}

void ImageView::viewClick(int i)
{
    const int n = PageGrouping::tagNumber(m_views[i]->tag());
    if (m_views[i]->tag().isEmpty() || n > PageCount())
        return;
    selectViewPage(i);
}

} // namespace viewer
