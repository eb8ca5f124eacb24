#include "scan/ScanViewLayout.h"

#include <algorithm>

ScanViewLayout::ScanViewLayout(int width, int height, bool showScanProfile)
{
    // The viewer sits 5 twips below the top and is as high as the control;
    // the panel shares its top and height. A negative size (a control that
    // is being shrunk to nothing) is held at 0 instead of failing.
    const int top = 5;
    const int viewerHeight = std::max(0, height);
    m_panel = QRect(0, top, kPanelWidth, viewerHeight);
    m_tabHeight = std::max(0, m_panel.height() - kTabTop - 100);
    m_frameHeight = std::max(0, m_tabHeight - kTabHeaderHeight);
    int left = 0;
    if (showScanProfile)
        left = m_panel.left() + m_panel.width() + 80;
    m_viewer = QRect(left, top, std::max(0, width - left), viewerHeight);
    m_panelVisible = showScanProfile;
}

QRect ScanViewLayout::toPixels(const QRect& twips)
{
    // Edges, not sizes, are converted, so neighbours that touch in twips
    // still touch in pixels.
    const int left = toPixels(twips.left());
    const int top = toPixels(twips.top());
    const int right = toPixels(twips.left() + twips.width());
    const int bottom = toPixels(twips.top() + twips.height());
    return QRect(left, top, right - left, bottom - top);
}
