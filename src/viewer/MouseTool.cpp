/*
 * Gives the tools their shared press, move and release bookkeeping, and a factory that turns a
 * tool code into one of the private tool classes. The base records the press point in m_start and
 * the latest position in m_last, and keeps m_active true from press to release. A tool that acts
 * on release reads m_active before calling the base release, so a release with no press changes
 * nothing. Only the Viewport passed in is changed by a tool.
 */
#include "viewer/MouseTool.h"

namespace viewer {

void MouseTool::press(Viewport&, QPointF at)
{
    m_active = true;
    // Both points start at the press, so rectangle() is empty until the mouse moves.
    m_start = m_last = at;
}

void MouseTool::move(Viewport&, QPointF at)
{
    if (m_active)
        m_last = at;
}

void MouseTool::release(Viewport&, QPointF at)
{
    // The position is stored even without a prior press, so pointer() tells where the button came
    // up.
    m_last = at;
    m_active = false;
}

namespace {

class NoTool : public MouseTool {
public:
    int code() const override { return kNoTool; }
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
        // The flag must be read before the base release clears it; read afterwards, it would
        // always be false and the click would never zoom.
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
    int code() const override { return kZoomRectTool; }
    Overlay overlay() const override { return m_active ? Overlay::Rectangle : Overlay::None; }
    void release(Viewport& view, QPointF at) override
    {
        const bool was = m_active;
        MouseTool::release(view, at);
        if (!was)
            return;
        const QRectF r = rectangle();
        // Example: a drag from (10,10) to (13,50) is only 3 pixels wide. It counts as a click and
        // zooms in by 4/3 about the release point.
        if (r.width() > 4 && r.height() > 4)
            view.zoomToViewRect(r);
        else
            view.zoomAbout(at, view.zoom() * kZoomInStep);
    }
};

// The image follows the pointer.
class HandTool : public MouseTool {
public:
    int code() const override { return kHandTool; }
    void move(Viewport& view, QPointF at) override
    {
        if (!m_active)
            return;
        // The pan uses the offset from the previous position, not from the press. Each move
        // therefore pans only by its own step, and m_last then moves on.
        view.panBy(at - m_last);
        m_last = at;
    }
};

class MagnifierTool : public MouseTool {
public:
    int code() const override { return kMagnifierTool; }
    Overlay overlay() const override { return m_active ? Overlay::Magnifier : Overlay::None; }
};

} // namespace

// Every call returns a new tool whose press state is cleared.
std::unique_ptr<MouseTool> MouseTool::make(int code)
{
    switch (code) {
    case kZoomInTool:
        return std::make_unique<ZoomStepTool>(kZoomInTool, kZoomInStep);
    case kZoomOutTool:
        return std::make_unique<ZoomStepTool>(kZoomOutTool, kZoomOutStep);
    case kZoomRectTool:
        return std::make_unique<ZoomRectTool>();
    case kHandTool:
        return std::make_unique<HandTool>();
    case kMagnifierTool:
        return std::make_unique<MagnifierTool>();
    default:
        return std::make_unique<NoTool>();
    }
}

} // namespace viewer
