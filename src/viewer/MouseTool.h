#pragma once
// The mouse tool of one page view, chosen by its code: 0 none, 1 zoom in,
// 2 zoom out, 3 zoom to a drawn rectangle, 4 move the image by hand,
// 5 magnify under the pressed mouse. A tool works on the view's Viewport
// with positions in widget pixels; the widget forwards the left button's
// press, moves and release and draws what overlay() asks for. The rubber
// band is not a tool: while one is drawn on a view its tool gets nothing.
#include "viewer/Viewport.h"

#include <QPointF>
#include <QRect>

#include <memory>

namespace viewer {

class MouseTool {
public:
    enum class Overlay { None, Rectangle, Magnifier };

    virtual ~MouseTool() = default;
    // Any code outside 0..5 gives the tool that does nothing.
    static std::unique_ptr<MouseTool> make(int code);

    virtual int code() const = 0;
    virtual void press(Viewport& view, QPointF at);
    virtual void move(Viewport& view, QPointF at);
    virtual void release(Viewport& view, QPointF at);
    // True while the tool holds the mouse (between its press and release).
    bool active() const { return m_active; }

    // What the widget draws over the page while the tool is active: the
    // rectangle being drawn, or the magnifier around the pointer.
    virtual Overlay overlay() const { return Overlay::None; }
    QRectF rectangle() const { return QRectF(m_start, m_last).normalized(); }
    QPointF pointer() const { return m_last; }

    // The tool codes.
    static constexpr int kNoTool = 0;
    static constexpr int kZoomInTool = 1;
    static constexpr int kZoomOutTool = 2;
    static constexpr int kZoomRectTool = 3;
    static constexpr int kHandTool = 4;
    static constexpr int kMagnifierTool = 5;

    // Zoom factor steps of the zoom tools and of the toolbar's buttons.
    static constexpr double kZoomInStep = 4.0 / 3.0;
    static constexpr double kZoomOutStep = 3.0 / 4.0;
    // The magnifier's square (widget pixels) and how much it enlarges.
    static constexpr int kMagnifierSize = 200;
    static constexpr double kMagnifierFactor = 2.0;

protected:
    bool m_active = false;
    QPointF m_start;
    QPointF m_last;
};

} // namespace viewer
