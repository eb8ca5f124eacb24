#pragma once
// PageView: one visible image control. It owns an imaging::ImageControl (the
// page image with its zoom, fit, mouse tool and rubber band) and paints it:
// a display-sized image prepared from the visible part of the page, cached
// until the page, the zoom or the scroll position changes, never the full
// page per paint. It reports press, move, release, click and drop with
// positions in twips (15 per pixel), as the image controls of this system do,
// and runs its mouse tool (codes 0..5) on the left button.
//
// Rubber band: started, updated and stopped by the owner in widget pixels
// (setRubberBand / updateRubberBand); it is drawn and measured in widget
// pixels, while the control's own band (control().rubberBand*) follows in
// image pixels through the view's mapping, so band operations act on the page.
//
// After any operation on control() that changes its image, call
// imageChanged() so the view shows the new image.
#include "imaging/ImageControl.h"
#include "viewer/MouseTool.h"
#include "viewer/Viewport.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

namespace viewer {

class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(int index, QWidget* parent = nullptr);
    ~PageView() override;

    // The index in the viewer's view array (0..7).
    int index() const { return m_index; }
    imaging::ImageControl& control() { return m_control; }
    const imaging::ImageControl& control() const { return m_control; }

    // The tag text: the number of the page shown, or "".
    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    // The page whose file the owner loaded last (0 for none). Unlike the tag
    // it outlasts a relayout; load and unload drop it.
    int shownPage() const { return m_shownPage; }
    void setShownPage(int page) { m_shownPage = page; }
    // The file the picture was loaded from ("" for none). It stays through
    // the changes made to the picture in place and travels with the picture
    // when the owner hands it to another view (setPageFile), so a writer can
    // tell whether the picture belongs in the file it is about to write.
    QString pageFile() const { return m_pageFile; }
    void setPageFile(const QString& file) { m_pageFile = file; }

    // Loads page 1 of a file (the empty name unloads); the result is the
    // control's last error (0 = success); a failed load leaves the view empty.
    int load(const QString& fileName);
    // Unloads and clears the picture.
    void unload();
    // The image in control() changed: drop the prepared image and repaint.
    void imageChanged();

    // Zoom: fit codes 2 and 1 whole page, 0 width; the factor within the
    // viewport's bounds (1 % .. 3200 %).
    void zoomToFit(int fitCode);
    void setZoom(double factor);
    double zoom() const { return m_viewport.zoom(); }
    const Viewport& viewport() const { return m_viewport; }

    // Mouse tool (code, 1, 0): the tool works with the left button and no
    // shift key; the mouse actions 6, 7 and 8.
    void setMouseTool(int code, int button = kLeftButton, int shift = 0);
    int mouseTool() const { return m_control.mouseTool(); }
    void setMouseAction(int action, bool on) { m_control.setMouseAction(action, on); }

    void setBackColour(const QColor& colour);
    QColor backColour() const { return m_back; }

    // The rubber band in widget pixels (the last argument is unused).
    void setRubberBand(bool on, int x, int y, int unused = 0);
    void updateRubberBand(int x, int y);
    bool rubberBandOn() const { return m_bandOn; }
    int rubberBandWidthPx() const;
    int rubberBandHeightPx() const;

    // Starts the drag of this view (drag-page mode). Tests replace how.
    void beginDrag();
    static void setDragStarter(std::function<void(PageView&)> starter);

    // The prepared image painted last (for tests and benchmarks).
    const QImage& displayImage() const { return m_display; }
    int preparedCount() const { return m_prepared; }

    // The button codes of the mouse signals, summed while several are held.
    static constexpr int kLeftButton = 1;
    static constexpr int kRightButton = 2;
    static constexpr int kMiddleButton = 4;

signals:
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt;
    // x and y in twips from the view's top-left corner.
    void mouseDown(int button, int shift, float x, float y);
    void mouseMove(int button, int shift, float x, float y);
    void mouseUp(int button, int shift, float x, float y);
    void clicked();
    // Another view was dropped here; x and y in twips.
    void dragDropped(viewer::PageView* source, float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void syncViewport();
    void syncControlBand();
    void stopBand();
    void prepareDisplay();
    void paintOverlay(class QPainter& p);

    int m_index;
    imaging::ImageControl m_control;
    QString m_tag;
    int m_shownPage = 0;
    QString m_pageFile;
    QColor m_back { 192, 192, 192 };
    Viewport m_viewport;
    std::unique_ptr<MouseTool> m_tool;
    bool m_toolHeld = false;

    bool m_bandOn = false;
    // The band is being drawn (between its press and the release).
    bool m_bandDrawn = false;
    QPoint m_bandStart;
    QPoint m_bandEnd;

    // The prepared image and what it was made from.
    QImage m_display;
    QRect m_displaySource;
    QRectF m_displayTarget;
    const void* m_displayPix = nullptr;
    quint64 m_generation = 0;
    quint64 m_displayGeneration = ~quint64(0);
    int m_prepared = 0;
    bool m_pressInside = false;
};

} // namespace viewer
