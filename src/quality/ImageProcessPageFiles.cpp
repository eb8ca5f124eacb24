// Delete, split and merge in the quality-check window. They change the page
// list and the page files at once, in either mode, through the page-edit
// core (PageEdits), which writes new files first, saves "Doc.dat" and only
// then deletes what left the list; a failure puts everything back. Split and
// merge take the image in the view, so unsaved changes of the page go into
// their result. Every command ends with the page reloaded from its file. The
// edits let messages through while they delete and save; the command's busy
// guard drops the input that comes in meanwhile (the page list and N are
// between two states then).
#include "quality/ImageProcessPageFiles.h"

#include "platform/MessagePump.h"
#include "platform/Prompts.h"
#include "quality/ImageProcessCommands.h"
#include "quality/ImageProcessPanel.h"
#include "store/PageEdits.h"
#include "viewer/PageView.h"
#include "viewer/frmMergeSetting.h"
#include "viewer/frmSplitNum.h"

#include <QPushButton>

#include <algorithm>

namespace quality {

namespace {

void pageFileFailed(const QString& text)
{
    platform::prompts().message(platform::Icon::Critical, QStringLiteral("错误"), text);
}

} // namespace

ImageProcessPageFiles::ImageProcessPageFiles(const ImageProcessPanel& panel, ImageProcessCommands& commands,
    viewer::PageView& view, imaging::ImageControl& mergeCanvas, Host& host, QWidget* dialogParent)
    : m_view(view)
    , m_host(host)
    , m_imgMerge(mergeCanvas)
    , m_dialogParent(dialogParent)
{
    // A failure that escapes an edit is told as the edit's own failures are.
    commands.bind(panel.control<QPushButton>("btnSplitPage"),
        ImageProcessCommands::trap(QStringLiteral("btnSplitPage_Click"), QStringLiteral("分割页")),
        [this] { btnSplitPage_Click(); });
    commands.bind(panel.control<QPushButton>("btnMergePage"),
        ImageProcessCommands::trap(QStringLiteral("btnMergePage_Click"), QStringLiteral("合并页")),
        [this] { btnMergePage_Click(); });
    commands.bind(panel.control<QPushButton>("btnDeletePage"),
        ImageProcessCommands::trap(QStringLiteral("btnDeletePage_Click"), QStringLiteral("删除页")),
        [this] { btnDeletePage_Click(); });
}

void ImageProcessPageFiles::btnDeletePage_Click()
{
    if (m_host.pageCount() <= 1) {
        platform::prompts().message(
            platform::Icon::Information, QStringLiteral("提醒"), QStringLiteral("只有一页，不能删除！"));
        return;
    }
    if (platform::prompts().message(platform::Icon::None, QStringLiteral("删除页"),
            QStringLiteral("确认删除当前选定的页?"), platform::Buttons::YesNo)
        != platform::Answer::Yes)
        return;
    platform::WaitCursor wait;
    const int n = m_host.currentPage();
    const PageEdits::Result r = PageEdits::removePage(m_host.document(), n);
    if (r.failed == PageEdits::Step::List)
        pageFileFailed(QStringLiteral("删除页时出错"));
    else if (!r.ok())
        pageFileFailed(QStringLiteral("删除页时出错,错误：") + r.error);
    m_host.showPageCount();
    // The page before the deleted one; for the first page, the new first.
    const int count = m_host.pageCount();
    if (n > count)
        m_host.setCurrentPage(std::max(1, count));
    else if (r.ok() && n > 1)
        m_host.setCurrentPage(n - 1);
    m_host.ShowPage(m_host.currentPage(), true);
    m_host.UpdatePageNavigation(m_host.currentPage());
}

void ImageProcessPageFiles::btnSplitPage_Click()
{
    frmSplitNum split(m_dialogParent);
    split.InitFrom();
    {
        platform::BusyPause answer;
        split.exec();
    }
    if (!split.IsSuccess)
        return;
    platform::WaitCursor wait;
    const int pieces = split.SplitPageNum;
    // Only the image of page N is cut into pieces that replace page N. A
    // page that did not load is told once, by the split's own box.
    const int n = m_host.currentPage();
    const bool notLoaded = pieces >= 1 && !m_host.viewShows(n);
    if (notLoaded) {
        pageFileFailed(QStringLiteral("分割页时出错,错误：当前页的图像没有加载"));
    } else {
        const PageEdits::Result r = PageEdits::splitPage(
            m_host.document(), n, m_view.control(), pieces, split.iSplitType == 0, m_imgCrop);
        if (r.failed == PageEdits::Step::List)
            pageFileFailed(QStringLiteral("分割页后删除原图时出错！"));
        else if (!r.ok())
            pageFileFailed(QStringLiteral("分割页时出错,错误：") + r.error);
    }
    m_host.showPageCount();
    m_host.ShowPage(m_host.currentPage(), !notLoaded);
    m_host.UpdatePageNavigation(m_host.currentPage());
}

void ImageProcessPageFiles::btnMergePage_Click()
{
    const int count = m_host.pageCount();
    if (count < 2) {
        platform::prompts().message(
            platform::Icon::Information, QStringLiteral("提醒"), QStringLiteral("只有一页，不能合并！"));
        return;
    }
    const int n = m_host.currentPage();
    const QString previous = n > 1 ? m_host.pagePath(n - 1) : QString();
    const QString next = n < count ? m_host.pagePath(n + 1) : QString();
    frmMergeSetting merge(m_dialogParent);
    merge.InitFrom(previous, next);
    {
        platform::BusyPause answer;
        merge.exec();
    }
    if (!merge.IsSuccess)
        return;
    platform::WaitCursor wait;
    const bool notLoaded = !m_host.viewShows(n);
    if (notLoaded) {
        pageFileFailed(QStringLiteral("合并页失败，请退出重试！"));
    } else {
        const int neighbour = merge.iMergeType == -1 ? -1 : 1;
        const PageEdits::Result r = PageEdits::mergePage(
            m_host.document(), n, m_view.control(), neighbour, merge.bUpDownMerge, m_imgInsert, m_imgMerge);
        switch (r.failed) {
        case PageEdits::Step::None:
            m_host.setCurrentPage(r.page);
            break;
        case PageEdits::Step::Image:
            pageFileFailed(QStringLiteral("合并页失败，请退出重试！"));
            break;
        case PageEdits::Step::Write:
            pageFileFailed(QStringLiteral("保存合并页时失败，请重试！"));
            break;
        case PageEdits::Step::List:
            pageFileFailed(QStringLiteral("合并页后，删除临时文件时出错"));
            break;
        case PageEdits::Step::Save:
            pageFileFailed(QStringLiteral("合并页时出错,错误：") + r.error);
            break;
        }
    }
    m_host.showPageCount();
    m_host.ShowPage(m_host.currentPage(), !notLoaded);
    m_host.UpdatePageNavigation(m_host.currentPage());
}

} // namespace quality
