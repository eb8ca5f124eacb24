/*
 * Keeps a loaded document's page paths and a 1-based selection, clamps all paging into range and
 * signals each selection; nothing here paints an image.
 */
#include "scan/ImageViewStandIn.h"

#include "store/Document.h"

#include <algorithm>

ImageViewStandIn::ImageViewStandIn(QWidget* parent)
    : QWidget(parent)
{
}

void ImageViewStandIn::LoadImage(const QString& sDocName, int iSelectedPageNum)
{
    ClearAll();
    m_docName = sDocName;
    m_pages.clear();
    // Set before loading, so PageCount gives 0, not a stale count, when the document fails to
    // load; the selection then stays -1 from ClearAll.
    m_bound = true;
    Document d;
    if (!d.LoadDocument(sDocName))
        return;
    for (int i = 1; i <= d.PageCount(); ++i)
        m_pages << d.GetPage(i);
    if (m_pages.isEmpty())
        return;
    SelectPage(iSelectedPageNum >= 1 && iSelectedPageNum <= m_pages.size() ? iSelectedPageNum : 1);
}

void ImageViewStandIn::SelectPage(int iPageNum)
{
    if (m_pages.isEmpty())
        return;
    // Emits even when the page is unchanged: 7 on five pages selects 5, and NextPage on the last
    // page signals that page again.
    m_selected = std::clamp(iPageNum, 1, int(m_pages.size()));
    emit SelectedPageNumEvent();
}

void ImageViewStandIn::ClearAll()
{
    m_selected = -1;
    emit PageViewType(0);
}

void ImageViewStandIn::NextPage()
{
    if (!m_pages.isEmpty())
        SelectPage(std::min(int(m_pages.size()), m_selected + 1));
}

void ImageViewStandIn::PrePage()
{
    if (!m_pages.isEmpty())
        SelectPage(std::max(1, m_selected - 1));
}

void ImageViewStandIn::UserControl_KeyDown(int& keyCode, int)
{
    if (keyCode == 188) {
        PrePage();
        keyCode = 0;
    } else if (keyCode == 190) {
        NextPage();
        keyCode = 0;
    }
}
