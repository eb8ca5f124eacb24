#pragma once
// The view maths of one page view: how an image of imageSize pixels lies in a
// view of viewSize widget pixels at a zoom factor (1 = one image pixel per
// widget pixel), the scroll position, fitting, zooming about a point, and the
// mapping between widget pixels and image pixels. An image smaller than the
// view is centred; a larger one is scrolled, never past its edges.
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace viewer {

class Viewport {
public:
    // The zoom stays within 1 % and 3200 %.
    static constexpr double kMinZoom = 0.01;
    static constexpr double kMaxZoom = 32.0;
    static double clampZoom(double factor);

    void setImageSize(QSize size);
    void setViewSize(QSize size);
    QSize imageSize() const { return m_image; }
    QSize viewSize() const { return m_view; }

    double zoom() const { return m_zoom; }
    // Sets the factor (bounded), keeping the image point at the view's
    // centre where it was.
    void setZoom(double factor);
    // Sets the factor keeping the image point under viewPoint in place.
    void zoomAbout(QPointF viewPoint, double factor);
    // Fit codes: 0 the width (from the top), 1 and 2 the whole page.
    static constexpr int kFitWidth = 0;
    static constexpr int kFitWholePage = 2;
    void zoomToFit(int fitCode);
    // Zooms so that the image part under viewRect fills the view.
    void zoomToViewRect(const QRectF& viewRect);

    // Scrolls by a move of the pointer (the image follows the pointer).
    void panBy(QPointF viewDelta);
    QPointF scroll() const { return m_scroll; }

    // Where the whole image lies in view coordinates.
    QRectF imageRectInView() const;
    QPointF viewToImage(QPointF viewPoint) const;
    QPointF imageToView(QPointF imagePoint) const;
    // A rectangle of the view in image pixels, rounded outwards to whole
    // pixels and cut to the image; empty when it misses the image.
    QRect viewRectToImage(const QRect& viewRect) const;
    // The part of the image that is visible, in image pixels (whole pixels,
    // rounded outwards), and where it lands in the view.
    QRect visibleImageRect() const;
    QRectF targetOf(const QRect& imageRect) const;

private:
    void clampScroll();

    QSize m_image;
    QSize m_view;
    double m_zoom = 1.0;
    // Image coordinates of the view's top-left corner, along an axis where
    // the scaled image is larger than the view; ignored along a centred axis.
    QPointF m_scroll;
};

} // namespace viewer
