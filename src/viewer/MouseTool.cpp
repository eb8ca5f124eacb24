#include "viewer/MouseTool.h"

namespace viewer {

void MouseTool::press(Viewport&, QPointF at)
{
    m_active = true;
    m_start = m_last = at;
}

void MouseTool::move(Viewport&, QPointF at)
{
    if (m_active)
        m_last = at;
}

void MouseTool::release(Viewport&, QPointF at)
{
    m_last = at;
    m_active = false;
}

namespace {

class NoTool : public MouseTool {
public:
    int code() const override { return 0; }
};

// A click zooms about the clicked point.
class ZoomStepTool : public MouseTool {
public:
    ZoomStepTool(int code, double step)
        : m_code(code)
        , m_step(step)
    {
    }
    int code() const override { return m_code; }
    void release(Viewport& view, QPointF at) override
    {
        const bool was = m_active;
        MouseTool::release(view, at);
        if (was)
            view.zoomAbout(at, view.zoom() * m_step);
    }

private:
    int m_code;
    double m_step;
};

// Draws a rectangle; the release zooms so that it fills the view. A
// rectangle of a few pixels counts as a click and zooms in one step.
class ZoomRectTool : public MouseTool {
public:
    int code() const override { return 3; }
    Overlay overlay() const override { return m_active ? Overlay::Rectangle : Overlay::None; }
    void release(Viewport& view, QPointF at) override
    {
        const bool was = m_active;
        MouseTool::release(view, at);
        if (!was)
            return;
        const QRectF r = rectangle();
        if (r.width() > 4 && r.height() > 4)
            view.zoomToViewRect(r);
        else
            view.zoomAbout(at, view.zoom() * kZoomInStep);
    }
};

// The image follows the pointer.
class HandTool : public MouseTool {
public:
    int code() const override { return 4; }
    void move(Viewport& view, QPointF at) override
    {
        if (!m_active)
            return;
        view.panBy(at - m_last);
        m_last = at;
    }
};

class MagnifierTool : public MouseTool {
public:
    int code() const override { return 5; }
    Overlay overlay() const override { return m_active ? Overlay::Magnifier : Overlay::None; }
};

} // namespace

std::unique_ptr<MouseTool> MouseTool::make(int code)
{
    switch (code) {
    case 1:
        return std::make_unique<ZoomStepTool>(1, kZoomInStep);
    case 2:
        return std::make_unique<ZoomStepTool>(2, kZoomOutStep);
    case 3:
        return std::make_unique<ZoomRectTool>();
    case 4:
        return std::make_unique<HandTool>();
    case 5:
        return std::make_unique<MagnifierTool>();
    default:
        return std::make_unique<NoTool>();
    }
}

} // namespace viewer
