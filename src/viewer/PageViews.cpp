/*
 * Creates the eight views in the frame with only view 0 visible. highlight gives the selected
 * index a blue-grey back colour and every other view plain grey.
 */
#include "viewer/PageViews.h"

#include "viewer/PageView.h"

#include <QColor>

namespace viewer {

namespace {

const QColor kSelectedBack(192, 192, 255);
const QColor kOtherBack(192, 192, 192);

} // namespace

PageViews::PageViews(QWidget* frame)
{
    for (int i = 0; i < kCount; ++i) {
        m_views[i] = new PageView(i, frame);
        m_views[i]->setVisible(i == 0);
    }
}

PageView* PageViews::at(int i) const
{
    return i >= 0 && i < kCount ? m_views[i] : nullptr;
}

void PageViews::highlight()
{
    for (int i = 0; i < kCount; ++i)
        m_views[i]->setBackColour(i == m_selected ? kSelectedBack : kOtherBack);
}

} // namespace viewer
