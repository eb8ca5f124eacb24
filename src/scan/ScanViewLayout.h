#pragma once
// Where the workspace puts its viewer, its left panel and the preview for a
// given control size. All values are twips (15 to the pixel), as the resize
// handler reasons about them; the widget converts to pixels when it places
// its children. Each figure follows from the one before: the viewer first,
// the panel from the viewer, the tab strip from the panel.
#include <QRect>

class ScanViewLayout {
public:
    static constexpr int kTwipsPerPixel = 15;
    static constexpr int kPanelWidth = 3225; // FrameScanner
    static constexpr int kTabTop = 3000; // tabIO inside FrameScanner
    static constexpr int kTabHeaderHeight = 319;

    // width and height: the control's client size in twips.
    ScanViewLayout(int width, int height, bool showScanProfile);

    QRect viewer() const { return m_viewer; }
    QRect preview() const { return m_viewer; }
    QRect panel() const { return m_panel; }
    // tabIO inside the panel, and each FrameIO's height inside tabIO.
    int tabHeight() const { return m_tabHeight; }
    int frameHeight() const { return m_frameHeight; }
    bool panelVisible() const { return m_panelVisible; }

    static int toPixels(int twips) { return twips / kTwipsPerPixel; }
    static int toTwips(int pixels) { return pixels * kTwipsPerPixel; }
    static QRect toPixels(const QRect& twips);

private:
    QRect m_viewer;
    QRect m_panel;
    int m_tabHeight = 0;
    int m_frameHeight = 0;
    bool m_panelVisible = false;
};
