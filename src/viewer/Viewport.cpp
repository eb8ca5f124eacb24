/*
 * Holds one view's zoom, scroll and sizes, and maps points and rectangles between widget pixels
 * and image pixels. Every setter ends in clampScroll, so the scroll stays inside the image. Every
 * mapping goes through imageRectInView, which centres an axis the scaled image does not fill and
 * otherwise offsets by the scroll.
 */
#include "viewer/Viewport.h"

#include <algorithm>
#include <cmath>

namespace viewer {

double Viewport::clampZoom(double factor)
{
    // NaN, the infinities, zero and negative values all fall to the minimum; std::clamp alone
    // would pass NaN through.
    if (!std::isfinite(factor) || factor <= 0)
        return kMinZoom;
    return std::clamp(factor, kMinZoom, kMaxZoom);
}

void Viewport::setImageSize(QSize size)
{
    m_image = size;
    clampScroll();
}

void Viewport::setViewSize(QSize size)
{
    m_view = size;
    clampScroll();
}

void Viewport::setZoom(double factor)
{
    zoomAbout(QPointF(m_view.width() / 2.0, m_view.height() / 2.0), factor);
}

void Viewport::zoomAbout(QPointF viewPoint, double factor)
{
    // The anchor is read at the old zoom. The new scroll then puts that image point back under
    // viewPoint, and clampScroll pulls it in where that would scroll past an edge.
    const QPointF anchor = viewToImage(viewPoint);
    m_zoom = clampZoom(factor);
    m_scroll = QPointF(anchor.x() - viewPoint.x() / m_zoom, anchor.y() - viewPoint.y() / m_zoom);
    clampScroll();
}

void Viewport::zoomToFit(int fitCode)
{
    if (m_image.isEmpty() || m_view.isEmpty())
        return;
    const double byWidth = double(m_view.width()) / m_image.width();
    const double byHeight = double(m_view.height()) / m_image.height();
    // Example: an image of 1000x2000 in an 800x600 view gives 0.8 by width and 0.3 by height; code
    // 0 takes 0.8 and any other code takes 0.3.
    m_zoom = clampZoom(fitCode == 0 ? byWidth : std::min(byWidth, byHeight));
    m_scroll = QPointF(0, 0);
    clampScroll();
}

void Viewport::zoomToViewRect(const QRectF& viewRect)
{
    if (viewRect.width() <= 0 || viewRect.height() <= 0 || m_view.isEmpty())
        return;
    const QPointF topLeft = viewToImage(viewRect.topLeft());
    // w and h are the rectangle's size in image pixels at the current zoom; 200x100 at zoom 1 in
    // an 800x600 view gives min(4, 6) = 4.
    const double w = viewRect.width() / m_zoom;
    const double h = viewRect.height() / m_zoom;
    m_zoom = clampZoom(std::min(m_view.width() / w, m_view.height() / h));
    // Centre the chosen part in the view.
    const QPointF centre(topLeft.x() + w / 2, topLeft.y() + h / 2);
    m_scroll
        = QPointF(centre.x() - m_view.width() / (2 * m_zoom), centre.y() - m_view.height() / (2 * m_zoom));
    clampScroll();
}

void Viewport::panBy(QPointF viewDelta)
{
    m_scroll -= viewDelta / m_zoom;
    clampScroll();
}

void Viewport::clampScroll()
{
    // maxX is the furthest the view's left edge may go. An image 1000 wide in an 800 view at zoom
    // 2 shows 400, so the range is 0..600; at zoom 0.5 it shows 1600, maxX is negative and the
    // scroll stays 0.
    const double maxX = m_image.width() - m_view.width() / m_zoom;
    const double maxY = m_image.height() - m_view.height() / m_zoom;
    m_scroll.setX(maxX > 0 ? std::clamp(m_scroll.x(), 0.0, maxX) : 0.0);
    m_scroll.setY(maxY > 0 ? std::clamp(m_scroll.y(), 0.0, maxY) : 0.0);
}

QRectF Viewport::imageRectInView() const
{
    const double w = m_image.width() * m_zoom;
    const double h = m_image.height() * m_zoom;
    // On a centred axis the scroll is ignored, which matches the 0 that clampScroll leaves there.
    const double x = w <= m_view.width() ? (m_view.width() - w) / 2 : -m_scroll.x() * m_zoom;
    const double y = h <= m_view.height() ? (m_view.height() - h) / 2 : -m_scroll.y() * m_zoom;
    return QRectF(x, y, w, h);
}

QPointF Viewport::viewToImage(QPointF p) const
{
    const QRectF r = imageRectInView();
    return QPointF((p.x() - r.x()) / m_zoom, (p.y() - r.y()) / m_zoom);
}

QPointF Viewport::imageToView(QPointF p) const
{
    const QRectF r = imageRectInView();
    return QPointF(r.x() + p.x() * m_zoom, r.y() + p.y() * m_zoom);
}

QRect Viewport::viewRectToImage(const QRect& viewRect) const
{
    const QRect n = viewRect.normalized();
    const QPointF a = viewToImage(QPointF(n.left(), n.top()));
    const QPointF b = viewToImage(QPointF(n.left() + n.width(), n.top() + n.height()));
    // Rounds outwards: an edge at 10.4 floors to 10 and one at 20.2 ceils to 21. QRect corners are
    // inclusive, so right - 1 makes pixel 20 the last one, a width of 11.
    const int left = int(std::floor(a.x()));
    const int top = int(std::floor(a.y()));
    const int right = int(std::ceil(b.x()));
    const int bottom = int(std::ceil(b.y()));
    const QRect r = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & QRect(QPoint(0, 0), m_image);
    return r.isValid() ? r : QRect();
}

QRect Viewport::visibleImageRect() const
{
    if (m_image.isEmpty() || m_view.isEmpty())
        return {};
    return viewRectToImage(QRect(QPoint(0, 0), m_view));
}

QRectF Viewport::targetOf(const QRect& imageRect) const
{
    const QPointF a = imageToView(QPointF(imageRect.left(), imageRect.top()));
    return QRectF(a.x(), a.y(), imageRect.width() * m_zoom, imageRect.height() * m_zoom);
}

} // namespace viewer
