/*
 * Draws one page image and turns Qt mouse and drag events into the viewer's signals. Painting goes
 * through syncViewport, which keeps the Viewport's image and view sizes in step with the control
 * and the widget, and then through prepareDisplay, which rebuilds the scaled display image only
 * when the pixel handle, the generation counter, the visible source rectangle or its target
 * changes. imageChanged bumps the generation, so any change to the control's image forces a
 * rebuild. The rubber band is kept twice: in widget pixels here for drawing and measuring, and in
 * image pixels in the control through the viewport mapping.
 */
#include "viewer/PageView.h"

#include "imaging/PixImage.h"
#include "platform/Twips.h"
#include "platform/VirtualKey.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace viewer {

namespace {

// The payload is the dragged view's index as decimal text, for example "3", so that a drop can
// find its source among the sibling views.
const char* const kDragMime = "application/x-tessaroll-pageview";

// A function-local static holds one drag hook shared by every view; while it is set, beginDrag
// calls it instead of starting a QDrag.
std::function<void(PageView&)>& dragStarter()
{
    static std::function<void(PageView&)> f;
    return f;
}

// The codes are summed, so left and right held together give 3. The move signal passes all held
// buttons, while press and release pass only the button that changed.
int buttonCode(Qt::MouseButtons b)
{
    int code = 0;
    if (b & Qt::LeftButton)
        code |= PageView::kLeftButton;
    if (b & Qt::RightButton)
        code |= PageView::kRightButton;
    if (b & Qt::MiddleButton)
        code |= PageView::kMiddleButton;
    return code;
}

// At 15 twips per pixel, 10.5 pixels gives 157.5 twips.
float twips(qreal pixels)
{
    return float(pixels * platform::kTwipsPerPixel);
}

} // namespace

// Mouse tracking lets mouseMove fire with no button held. The opaque-paint attribute holds because
// paintEvent fills the whole rectangle first.
PageView::PageView(int index, QWidget* parent)
    : QWidget(parent)
    , m_index(index)
    , m_tool(MouseTool::make(0))
{
    setObjectName(QStringLiteral("ImgView(%1)").arg(index));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setAcceptDrops(true);
    setMouseTracking(true);
}

PageView::~PageView() = default;

int PageView::load(const QString& fileName)
{
    // The shown page and any band belong to the old image, so both are dropped first; m_pageFile
    // is set only if the load produced an image, so a failed load leaves it empty.
    m_shownPage = 0;
    stopBand();
    m_control.load(fileName);
    m_pageFile = m_control.hasImage() ? fileName : QString();
    imageChanged();
    return m_control.lastError();
}

void PageView::unload()
{
    m_shownPage = 0;
    m_pageFile.clear();
    stopBand();
    m_control.load(QString());
    m_control.clearPicture();
    imageChanged();
}

void PageView::imageChanged()
{
    // The generation is part of the display cache key. An in-place change keeps the same pixel
    // handle, so without this bump prepareDisplay would keep the old pixels.
    ++m_generation;
    syncViewport();
    update();
}

void PageView::syncViewport()
{
    // An empty QSize stands for no image.
    const QSize image = m_control.hasImage() ? QSize(m_control.width(), m_control.height()) : QSize();
    const bool changed = image != m_viewport.imageSize() || size() != m_viewport.viewSize();
    m_viewport.setImageSize(image);
    m_viewport.setViewSize(size());
    // A fit lasts until a zoom factor is set: a new size fits again.
    if (changed && m_control.fitCode() >= 0)
        m_viewport.zoomToFit(m_control.fitCode());
}

void PageView::zoomToFit(int fitCode)
{
    // The control's fit code is set before syncViewport reads it. The explicit viewport fit then
    // applies even when no size changed, which is the case where syncViewport would not refit.
    m_control.zoomToFit(fitCode);
    syncViewport();
    m_viewport.zoomToFit(fitCode);
    update();
}

void PageView::setZoom(double factor)
{
    syncViewport();
    // The viewport clamps the factor, and the control is given the clamped value read back, so the
    // two never disagree.
    m_viewport.setZoom(factor);
    m_control.setZoom(m_viewport.zoom());
    update();
}

void PageView::setMouseTool(int code, int button, int shift)
{
    m_control.setMouseTool(code, button, shift);
    m_tool = MouseTool::make(code);
    // Switching tools drops any held state, so the new tool draws no overlay from the old tool's
    // press.
    m_toolHeld = false;
}

void PageView::setBackColour(const QColor& colour)
{
    // An unchanged colour skips the repaint; highlight sets the colour of all eight views each
    // time.
    if (colour == m_back)
        return;
    m_back = colour;
    update();
}

// A band belongs to the page it was drawn on: a page loaded or unloaded
// starts without one.
void PageView::stopBand()
{
    m_bandOn = false;
    m_bandDrawn = false;
    m_bandStart = m_bandEnd = QPoint();
    m_control.setRubberBand(false, 0, 0, 0);
}

void PageView::setRubberBand(bool on, int x, int y, int unused)
{
    m_bandOn = on;
    m_bandDrawn = on;
    // Start and end are the same point, so width and height begin at 0. The control gets the point
    // mapped to image pixels and floored: image point (12.7, 3.2) becomes (12, 3).
    m_bandStart = m_bandEnd = QPoint(x, y);
    if (on) {
        syncViewport();
        const QPointF p = m_viewport.viewToImage(QPointF(x, y));
        m_control.setRubberBand(true, int(std::floor(p.x())), int(std::floor(p.y())), unused);
    } else {
        m_control.setRubberBand(false, 0, 0, 0);
    }
    update();
}

void PageView::updateRubberBand(int x, int y)
{
    // Updates before a band is started are ignored.
    if (!m_bandOn)
        return;
    m_bandEnd = QPoint(x, y);
    syncControlBand();
    update();
}

void PageView::syncControlBand()
{
    syncViewport();
    const QPointF p = m_viewport.viewToImage(QPointF(m_bandEnd));
    m_control.updateRubberBand(int(std::floor(p.x())), int(std::floor(p.y())));
}

int PageView::rubberBandWidthPx() const
{
    // Absolute differences measure a band dragged up or left like one dragged down or right: start
    // (50, 40) and end (20, 10) give 30 by 30.
    return m_bandOn ? std::abs(m_bandEnd.x() - m_bandStart.x()) : 0;
}

int PageView::rubberBandHeightPx() const
{
    return m_bandOn ? std::abs(m_bandEnd.y() - m_bandStart.y()) : 0;
}

void PageView::setDragStarter(std::function<void(PageView&)> starter)
{
    dragStarter() = std::move(starter);
}

void PageView::beginDrag()
{
    if (dragStarter()) {
        dragStarter()(*this);
        return;
    }
    // The payload carries the index for drops that cannot see the source widget; exec returns only
    // when the drag ends.
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kDragMime), QByteArray::number(m_index));
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

void PageView::prepareDisplay()
{
    syncViewport();
    const QRect source = m_viewport.visibleImageRect();
    const QRectF target = m_viewport.targetOf(source);
    const void* pix = m_control.handle().get();
    // A repaint that changes none of the four inputs, such as one caused by a moving band, reuses
    // the prepared image; scrolling changes the source and forces a rebuild.
    if (pix == m_displayPix && m_generation == m_displayGeneration && source == m_displaySource
        && target == m_displayTarget)
        return;
    m_displayPix = pix;
    m_displayGeneration = m_generation;
    m_displaySource = source;
    m_displayTarget = target;
    // The old image is cleared before the empty checks, so a view with no image or no visible part
    // paints nothing stale.
    m_display = QImage();
    if (!pix || source.isEmpty())
        return;
    // Each side is rounded and kept at least 1 pixel: a target 0.4 pixels wide still gives a
    // 1-pixel image.
    const QSize size(
        std::max(1, int(std::lround(target.width()))), std::max(1, int(std::lround(target.height()))));
    m_display = imaging::toDisplayImage(m_control.handle(), source, size);
    ++m_prepared;
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_back);
    if (m_control.hasImage()) {
        prepareDisplay();
        if (!m_display.isNull())
            p.drawImage(m_displayTarget.topLeft(), m_display);
    }
    paintOverlay(p);
}

void PageView::paintOverlay(QPainter& p)
{
    // Only a band being drawn is on screen; one that a release left standing
    // (too small to act on) leaves no mark.
    if (m_bandOn && m_bandDrawn) {
        const QRect band = QRect(m_bandStart, m_bandEnd).normalized();
        // A white solid frame under a black dashed one stays visible on both light and dark
        // pixels.
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(band);
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawRect(band);
    }
    if (!m_toolHeld)
        return;
    switch (m_tool->overlay()) {
    case MouseTool::Overlay::Rectangle:
        p.setPen(QPen(Qt::blue, 1, Qt::DashLine));
        p.drawRect(m_tool->rectangle());
        break;
    case MouseTool::Overlay::Magnifier: {
        if (!m_control.hasImage())
            break;
        const int s = MouseTool::kMagnifierSize;
        // The loupe shows a square of image pixels, s / factor on each side and centred on the
        // pointer, clipped to the image and scaled by factor.
        const double factor = m_viewport.zoom() * MouseTool::kMagnifierFactor;
        const QPointF centre = m_viewport.viewToImage(m_tool->pointer());
        const double half = s / (2 * factor);
        const QRect source = QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half).toAlignedRect()
            & QRect(QPoint(0, 0), m_viewport.imageSize());
        if (source.isEmpty())
            break;
        const QSize size(std::max(1, int(std::lround(source.width() * factor))),
            std::max(1, int(std::lround(source.height() * factor))));
        const QImage loupe = imaging::toDisplayImage(m_control.handle(), source, size);
        const QPointF at = m_tool->pointer() - QPointF(s / 2.0, s / 2.0);
        p.fillRect(QRectF(at, QSizeF(s, s)), Qt::white);
        // Clipping at an image edge moves the source start, so the loupe is shifted by the cut
        // amount times factor. If the centre is 3 pixels from the left edge and half is 5, the
        // source starts 2 pixels later and is drawn 2 * factor to the right.
        p.drawImage(at
                + QPointF((source.left() - (centre.x() - half)) * factor,
                    (source.top() - (centre.y() - half)) * factor),
            loupe);
        p.setPen(QPen(Qt::darkGray, 2));
        p.drawRect(QRectF(at, QSizeF(s, s)));
        break;
    }
    case MouseTool::Overlay::None:
        break;
    }
}

void PageView::resizeEvent(QResizeEvent*)
{
    syncViewport();
}

void PageView::mousePressEvent(QMouseEvent* e)
{
    // Records that the press happened in this widget, so a release that arrives without its press
    // here is not a click.
    m_pressInside = true;
    const QPointF pos = e->position();
    // mouseDown is emitted before the band check, so an owner that starts a band in its handler
    // keeps the tool from taking this press.
    emit mouseDown(
        buttonCode(e->button()), platform::shiftState(e->modifiers()), twips(pos.x()), twips(pos.y()));
    // A band started by the owner takes the press; the tool gets nothing.
    if (!m_bandOn && e->button() == Qt::LeftButton && m_control.hasImage()) {
        syncViewport();
        m_tool->press(m_viewport, pos);
        m_toolHeld = true;
        update();
    }
}

void PageView::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF pos = e->position();
    emit mouseMove(
        buttonCode(e->buttons()), platform::shiftState(e->modifiers()), twips(pos.x()), twips(pos.y()));
    if (m_toolHeld) {
        m_tool->move(m_viewport, pos);
        update();
    }
}

void PageView::mouseReleaseEvent(QMouseEvent* e)
{
    const QPointF pos = e->position();
    if (m_toolHeld) {
        const double before = m_viewport.zoom();
        m_tool->release(m_viewport, pos);
        m_toolHeld = false;
        // A tool's release can change the zoom; the control is told only when it did.
        if (m_viewport.zoom() != before)
            m_control.setZoom(m_viewport.zoom());
        update();
    }
    emit mouseUp(
        buttonCode(e->button()), platform::shiftState(e->modifiers()), twips(pos.x()), twips(pos.y()));
    // The band stays on for the owner to measure after mouseUp, but it is no longer drawn.
    if (m_bandDrawn) {
        m_bandDrawn = false;
        update();
    }
    const bool click = m_pressInside && e->button() == Qt::LeftButton && rect().contains(pos.toPoint());
    m_pressInside = false;
    if (click)
        emit clicked();
}

void PageView::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasFormat(QString::fromLatin1(kDragMime)))
        e->acceptProposedAction();
}

void PageView::dragMoveEvent(QDragMoveEvent* e)
{
    if (e->mimeData()->hasFormat(QString::fromLatin1(kDragMime)))
        e->acceptProposedAction();
}

void PageView::dropEvent(QDropEvent* e)
{
    // The source is null when the drag came from outside this application.
    auto* source = qobject_cast<PageView*>(e->source());
    // A drop whose drag the platform does not track (another input path,
    // a synthetic drop) names its view in the data: a sibling of this one.
    if (!source && parentWidget() && e->mimeData()->hasFormat(QString::fromLatin1(kDragMime))) {
        const int index = e->mimeData()->data(QString::fromLatin1(kDragMime)).toInt();
        for (PageView* sibling : parentWidget()->findChildren<PageView*>(Qt::FindDirectChildrenOnly))
            if (sibling->index() == index)
                source = sibling;
    }
    // A drop whose source cannot be found is left unaccepted and emits nothing.
    if (!source)
        return;
    e->acceptProposedAction();
    const QPointF pos = e->position();
    emit dragDropped(source, twips(pos.x()), twips(pos.y()));
}

} // namespace viewer
