#pragma once
// ViewerToolbar: the page viewer's toolbar tlPage. It holds, left to right,
// PrePage, the page box cboPage, NextPage, the four zoom and fit buttons,
// the zoom box cboZoom, the "保存" box chkRotateSave, the two turn buttons,
// the "拖动页" box chkMovePage, the six mouse-tool buttons and the four view
// buttons; separators part the turn, mouse-tool and view groups. Each button
// is a QAction named by its key, with its picture and tooltip.
//
// The toolbar keeps the pressed state of its check buttons itself: a
// mouse-tool button releases the five others, the one-page button releases
// the three other view buttons, and a two-, four- or eight-page button left
// pressed releases the other three (left released it asks for one page and
// changes no other button). It then tells its owner what was asked for by a
// typed signal; the boxes are the owner's to wire.
#include <QToolBar>

class QAction;
class QCheckBox;
class QComboBox;

namespace viewer {

class ViewerToolbar : public QToolBar {
    Q_OBJECT
public:
    explicit ViewerToolbar(QWidget* parent = nullptr);

    QComboBox* pageBox() const { return m_cboPage; }
    QComboBox* zoomBox() const { return m_cboZoom; }
    QCheckBox* rotateSaveBox() const { return m_chkRotateSave; }
    QCheckBox* movePageBox() const { return m_chkMovePage; }

    // Enables the PrePage and NextPage buttons.
    void setPagingEnabled(bool previous, bool next);

signals:
    void previousPageClicked();
    void nextPageClicked();
    // The zoom factor is to be multiplied by factorStep (ZoomIn, ZoomOut).
    void zoomStepClicked(double factorStep);
    // Zoom to fit with a Viewport fit code (FitToWidth, FitToALL).
    void fitClicked(int fitCode);
    // A quarter turn, positive counter-clockwise (Left90, Right90).
    void turnClicked(int degrees);
    // A mouse-tool button was clicked: its MouseTool code.
    void mouseToolChosen(int toolCode);
    // A view button was clicked: the view mode it asks for (ViewLayout).
    void viewModeChosen(int viewMode);

private:
    QAction* addButton(const QString& key, const QString& tooltip, bool checkable);
    QAction* button(const char* key) const;
    void releaseOthers(const char* const* keys, int count, const char* kept);
    void mouseToolClicked(int index);
    void viewButtonClicked(int index);

    QComboBox* m_cboPage = nullptr;
    QComboBox* m_cboZoom = nullptr;
    QCheckBox* m_chkRotateSave = nullptr;
    QCheckBox* m_chkMovePage = nullptr;
};

} // namespace viewer
