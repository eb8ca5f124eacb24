#pragma once
// ViewerMouse: the mouse on the page views. With "拖动页" (chkMovePage)
// ticked a left press and a move of more than 200 twips drag the page;
// otherwise the band tool draws a rubber band with the right button, or
// with any button while drawing is allowed (AllowDrawing), and its release
// runs the band (ViewerBand). A release or a click on a view that shows a
// page selects the view and its page (ViewerPaging).
class QCheckBox;

namespace viewer {

class PageViews;
class ViewerBand;
class ViewerPaging;

class ViewerMouse {
public:
    ViewerMouse(PageViews& views, ViewerBand& band, ViewerPaging& paging, QCheckBox* movePageBox);

    bool AllowDrawing() const { return m_allowDrawing; }
    // Only views 0 and 1 get the image control's drawing mouse actions 6,
    // 7 and 8.
    void setAllowDrawing(bool vNewValue);

    // The mouse signals of view i, positions in twips.
    void viewMouseDown(int i, int button, int shift, float x, float y);
    void viewMouseMove(int i, int button, int shift, float x, float y);
    void viewMouseUp(int i, int button, int shift, float x, float y);
    void viewClick(int i);

private:
    PageViews& m_views;
    ViewerBand& m_band;
    ViewerPaging& m_paging;
    QCheckBox* m_chkMovePage;
    bool m_allowDrawing = false;
    bool m_isDrawingBand = false;
    bool m_isDragArmed = false;
    float m_dragStartX = 0;
    float m_dragStartY = 0;
};

} // namespace viewer
