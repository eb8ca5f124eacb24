#pragma once
// ViewerZoom: the zoom of the selected view. It owns the zoom box cboZoom:
// a preset picked or a factor typed and Enter set the selected view's zoom;
// after the toolbar's zoom steps and fits, and after paging, the box shows
// the selected view's factor.
#include <QObject>
#include <QString>

class QComboBox;

namespace viewer {

class PageViews;

class ViewerZoom : public QObject {
public:
    ViewerZoom(PageViews& views, QComboBox* zoomBox);

    // The zoom box's text for the selected view's factor ("" without one).
    QString GetZoomText() const;
    // The box shows the selected view's factor.
    void showText();
    // The toolbar's zoom step and fit on the selected view.
    void zoomSelectedViewBy(double factorStep);
    void fitSelectedView(int fitCode);

    // The selected view's zoom factor (1 = actual size); 0 without one.
    float ZoomFactor() const;
    void setZoomFactor(float factor);
    void ZoomToFit(int eType);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void zoomBoxPicked(int index);
    void zoomBoxEntered();

    PageViews& m_views;
    QComboBox* m_cboZoom;
};

} // namespace viewer
