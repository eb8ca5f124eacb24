/*
 * Paints toolbar icons in code rather than loading image files. picture draws on a 24 by 24
 * transparent, antialiased pixmap and wraps it in an icon. draw picks a sketch for each key from
 * small helpers: a white page, an arrow with a head, a magnifier with an optional sign, and a
 * curved turn arrow. An unknown key draws nothing and yields a transparent icon.
 */
#include "viewer/ToolbarPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace viewer {

namespace {

void page(QPainter& p, const QRectF& r)
{
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
}

// Each barb goes 4 pixels back along the shaft and 4 sideways, giving 45-degree barbs. From (16,
// 12) to (8, 12), u is (-4, 0) and n is (0, -4), so the barbs end at (12, 8) and (12, 16). The
// length is kept at least 1 so equal points do not divide by zero.
void arrow(QPainter& p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::max(1.0, std::hypot(d.x(), d.y()));
    const QPointF u = d / len * 4;
    const QPointF n(-u.y(), u.x());
    p.drawLine(to, to - u + n);
    p.drawLine(to, to - u - n);
}

// The handle runs down-right from 0.7r to 1.8r along the diagonal. A sign of 0 draws no sign, a
// negative sign draws a minus bar, and a positive sign adds the vertical stroke that makes a plus.
void magnifier(QPainter& p, QPointF c, double r, int sign)
{
    p.drawEllipse(c, r, r);
    p.drawLine(c + QPointF(r * 0.7, r * 0.7), c + QPointF(r * 1.8, r * 1.8));
    if (sign != 0)
        p.drawLine(c - QPointF(r / 2, 0), c + QPointF(r / 2, 0));
    if (sign > 0)
        p.drawLine(c - QPointF(0, r / 2), c + QPointF(0, r / 2));
}

// A 270-degree arc on a 14-pixel circle centred at (12, 12). The left arrow starts at the
// right-hand side and sweeps counter-clockwise, and the right arrow mirrors it; the head is drawn
// at the point where the arc ends.
void turnArrow(QPainter& p, bool left)
{
    QPainterPath path;
    path.arcMoveTo(QRectF(5, 5, 14, 14), left ? 0 : 180);
    path.arcTo(QRectF(5, 5, 14, 14), left ? 0 : 180, left ? 270 : -270);
    p.drawPath(path);
    const QPointF end = path.currentPosition();
    p.drawLine(end, end + QPointF(left ? 4 : -4, -3));
    p.drawLine(end, end + QPointF(left ? 4 : -4, 3));
}

void draw(QPainter& p, const QString& key)
{
    // Every key starts with a black 1.5-pixel pen; the page keys switch to a dark blue 2-pixel pen
    // for their arrow only after the page is drawn.
    p.setPen(QPen(Qt::black, 1.5));
    if (key == QLatin1String("PrePage") || key == QLatin1String("NextPage")) {
        page(p, QRectF(6, 3, 12, 18));
        const bool pre = key == QLatin1String("PrePage");
        p.setPen(QPen(Qt::darkBlue, 2));
        arrow(p, QPointF(pre ? 16 : 8, 12), QPointF(pre ? 8 : 16, 12));
    } else if (key == QLatin1String("ZoomIn") || key == QLatin1String("ZoomOut")) {
        magnifier(p, QPointF(10, 10), 6, key == QLatin1String("ZoomIn") ? 1 : -1);
    } else if (key == QLatin1String("FitToWidth")) {
        page(p, QRectF(5, 3, 14, 18));
        arrow(p, QPointF(12, 12), QPointF(2, 12));
        arrow(p, QPointF(12, 12), QPointF(22, 12));
    } else if (key == QLatin1String("FitToALL")) {
        page(p, QRectF(7, 7, 10, 10));
        arrow(p, QPointF(12, 9), QPointF(12, 1));
        arrow(p, QPointF(12, 15), QPointF(12, 23));
        arrow(p, QPointF(9, 12), QPointF(1, 12));
        arrow(p, QPointF(15, 12), QPointF(23, 12));
    } else if (key == QLatin1String("Left90") || key == QLatin1String("Right90")) {
        turnArrow(p, key == QLatin1String("Left90"));
    } else if (key == QLatin1String("opNone")) {
        // Seven points outline a pointer-arrow cursor, filled white.
        const QPointF tip[]
            = { { 7, 3 }, { 7, 19 }, { 11, 15 }, { 14, 21 }, { 16, 20 }, { 13, 14 }, { 18, 14 } };
        p.setBrush(Qt::white);
        p.drawPolygon(tip, 7);
    } else if (key == QLatin1String("opHand")) {
        p.drawRoundedRect(QRectF(6, 10, 12, 11), 3, 3);
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(7.5 + i * 3, 10), QPointF(7.5 + i * 3, 4 + (i == 0 || i == 3 ? 2 : 0)));
    } else if (key == QLatin1String("opSelectEyeBall")) {
        page(p, QRectF(3, 3, 14, 18));
        magnifier(p, QPointF(13, 13), 5, 0);
    } else if (key == QLatin1String("opZoomIn") || key == QLatin1String("opZoomOut")) {
        magnifier(p, QPointF(11, 11), 4, key == QLatin1String("opZoomIn") ? 1 : -1);
    } else if (key == QLatin1String("opZoomRect")) {
        p.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
        p.drawRect(QRectF(3, 3, 12, 10));
        p.setPen(QPen(Qt::black, 1.5));
        arrow(p, QPointF(12, 11), QPointF(21, 21));
    } else if (key == QLatin1String("OnePageView")) {
        page(p, QRectF(7, 3, 10, 18));
    } else if (key == QLatin1String("TwoPageView")) {
        page(p, QRectF(2, 4, 9, 16));
        page(p, QRectF(13, 4, 9, 16));
    } else if (key == QLatin1String("FourPageView")) {
        for (int i = 0; i < 4; ++i)
            page(p, QRectF(3 + (i % 2) * 10, 3 + (i / 2) * 10, 8, 8));
    } else if (key == QLatin1String("EightPageView")) {
        // Two rows of four small pages at a 6-pixel pitch across and 8 pixels down.
        for (int i = 0; i < 8; ++i)
            page(p, QRectF(1 + (i % 4) * 6, 5 + (i / 4) * 8, 4.5, 6));
    }
}

} // namespace

QIcon ToolbarPictures::picture(const QString& key)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, key);
    p.end();
    return QIcon(pm);
}

} // namespace viewer
