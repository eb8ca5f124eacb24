// Zoom of the selected view: the zoom box, the zoom text and the zoom
// members.
#include "viewer/ImageView.h"

#include "platform/Prompts.h"
#include "viewer/ImageViewLog.h"
#include "viewer/PageView.h"
#include "viewer/ZoomText.h"

#include <QComboBox>

namespace viewer {

void ImageView::zoomBoxPicked(int index)
{
    // With no selected view, or an index for which ZoomText has no preset factor, the zoom stays
    // as it was.
    PageView* view = selectedView();
    const std::optional<float> f = ZoomText::presetFactor(index);
    if (!view || !f)
        return;
    view->setZoom(*f);
}

void ImageView::zoomBoxEntered()
{
    // The box text is parsed once. An empty box is ignored silently, text that is not a number
    // gets a message, and only a Factor result changes the view.
    const ZoomText::Typed typed = ZoomText::parse(m_cboZoom->currentText());
    switch (typed.kind) {
    case ZoomText::Kind::Empty:
        return;
    case ZoomText::Kind::NotANumber:
        platform::prompts().message(
            platform::Icon::Information, imageViewSource(), QStringLiteral("输入的不是有效的数字值!"));
        return;
    case ZoomText::Kind::Factor:
        if (PageView* view = selectedView())
            view->setZoom(typed.factor);
        return;
    }
}

QString ImageView::GetZoomText() const
{
    const PageView* v = selectedView();
    return v ? ZoomText::format(v->zoom()) : QString();
}

void ImageView::zoomSelectedViewBy(double factorStep)
{
    PageView* view = selectedView();
    // The zoom is multiplied rather than set. For example, a zoom of 1.5 stepped by 4/3 becomes
    // 2.0, and the box is then rewritten to show it.
    view->setZoom(view->zoom() * factorStep);
    m_cboZoom->setEditText(GetZoomText());
}

void ImageView::fitSelectedView(int fitCode)
{
    selectedView()->zoomToFit(fitCode);
    m_cboZoom->setEditText(GetZoomText());
}

float ImageView::ZoomFactor() const
{
    const PageView* v = selectedView();
    // 0.0 stands for "no selected view", not for a real zoom.
    return v ? float(v->zoom()) : 0.0f;
}

// Unlike the step and fit helpers above, setZoomFactor and ZoomToFit leave the zoom box's text as
// it was.
void ImageView::setZoomFactor(float factor)
{
    if (PageView* v = selectedView())
        v->setZoom(factor);
}

void ImageView::ZoomToFit(int eType)
{
    if (PageView* v = selectedView())
        v->zoomToFit(eType);
}

} // namespace viewer
