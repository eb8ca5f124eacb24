#pragma once
// ViewerFrame: the layout of the viewer. It owns the view mode (ViewMode:
// 1, 2, 4 or 8 pages at once) and the frame FrameImageView that holds the
// page views under the toolbar; it places the toolbar, the frame and the
// views of the mode. Laying out (a resize, Refresh) changes geometry only:
// the views keep their pages, tags, zoom and the selection, and a view that
// fits its page fits it again at its new size. A new view mode empties the
// views' page numbers; its host (Host) selects the selected page again to
// fill them.
class QFrame;
class QWidget;

namespace viewer {

class PageViews;
class ViewerToolbar;

class ViewerFrame {
public:
    class Host {
    public:
        // After a new view mode: the selected page is selected again, which
        // fills the views of the mode.
        virtual void viewModeChanged() = 0;

    protected:
        ~Host() = default;
    };

    // area: the viewer's own widget, whose size the layout fills.
    ViewerFrame(QWidget& area, ViewerToolbar& toolbar, Host& host);

    QFrame* frame() const { return m_frameImageView; }
    // The views the layout places; set once they are made in frame().
    void setViews(PageViews& views) { m_views = &views; }

    int ViewMode() const { return m_viewMode; }
    // Sets the mode; the host fills the views again.
    void setViewMode(int vNewValue);
    void relayout();

private:
    void placeViews();
    void SetViewType();

    QWidget& m_area;
    ViewerToolbar& m_tlPage;
    Host& m_host;
    QFrame* m_frameImageView;
    PageViews* m_views = nullptr;
    int m_viewMode = 1; // ViewLayout::kOnePage
};

} // namespace viewer
