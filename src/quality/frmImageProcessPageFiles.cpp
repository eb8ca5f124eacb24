// Delete, split and merge in the quality-check window. They change the page
// list and the page files at once, in either mode, through the page-edit
// core (PageEdits), which writes new files first, saves "Doc.dat" and only
// then deletes what left the list; a failure puts everything back. Split and
// merge take the image in the view, so unsaved changes of the page go into
// their result. Every command ends with the page reloaded from its file.
#include "quality/frmImageProcess.h"

#include "platform/MessagePump.h"
#include "platform/Prompts.h"
#include "store/PageEdits.h"
#include "viewer/PageView.h"
#include "viewer/frmMergeSetting.h"
#include "viewer/frmSplitNum.h"

#include <QLabel>

#include <algorithm>

namespace {

// The edit lets messages through while it deletes and saves: input to the
// windows meanwhile is dropped (the page list and N are between two states).
template <typename Edit> PageEdits::Result guarded(const Edit& edit)
{
    platform::BusyGuard busy;
    return edit();
}

} // namespace

void frmImageProcess::pageFileFailed(const QString& text)
{
    platform::prompts().message(platform::Icon::Critical, QStringLiteral("错误"), text);
}

void frmImageProcess::btnDeletePage_Click()
{
    if (pageCount() <= 1) {
        notice(QStringLiteral("只有一页，不能删除！"));
        return;
    }
    if (platform::prompts().message(platform::Icon::None, QStringLiteral("删除页"),
            QStringLiteral("确认删除当前选定的页?"), platform::Buttons::YesNo)
        != platform::Answer::Yes)
        return;
    platform::WaitCursor wait;
    const PageEdits::Result r = guarded([&] { return PageEdits::removePage(*m_document, CurrentPageNum); });
    if (r.failed == PageEdits::Step::List)
        pageFileFailed(QStringLiteral("删除页时出错"));
    else if (!r.ok())
        pageFileFailed(QStringLiteral("删除页时出错,错误：") + r.error);
    showPageCount();
    // The page before the deleted one; for the first page, the new first.
    const int count = pageCount();
    if (CurrentPageNum > count)
        CurrentPageNum = std::max(1, count);
    else if (r.ok() && CurrentPageNum > 1)
        CurrentPageNum -= 1;
    ShowPage(CurrentPageNum);
    UpdatePageNavigation(CurrentPageNum);
}

void frmImageProcess::btnSplitPage_Click()
{
    frmSplitNum split(this);
    split.InitFrom();
    split.exec();
    if (!split.IsSuccess)
        return;
    platform::WaitCursor wait;
    const int pieces = split.SplitPageNum;
    // Only the image of page N is cut into pieces that replace page N. A
    // page that did not load is told once, by the split's own box.
    const bool notLoaded = pieces >= 1 && !viewShows(CurrentPageNum);
    if (notLoaded) {
        pageFileFailed(QStringLiteral("分割页时出错,错误：当前页的图像没有加载"));
    } else {
        const PageEdits::Result r = guarded([&] {
            return PageEdits::splitPage(
                *m_document, CurrentPageNum, m_img->control(), pieces, split.iSplitType == 0, m_imgCrop);
        });
        if (r.failed == PageEdits::Step::List)
            pageFileFailed(QStringLiteral("分割页后删除原图时出错！"));
        else if (!r.ok())
            pageFileFailed(QStringLiteral("分割页时出错,错误：") + r.error);
    }
    showPageCount();
    ShowPage(CurrentPageNum, !notLoaded);
    UpdatePageNavigation(CurrentPageNum);
}

void frmImageProcess::btnMergePage_Click()
{
    const int count = pageCount();
    if (count < 2) {
        notice(QStringLiteral("只有一页，不能合并！"));
        return;
    }
    const int n = CurrentPageNum;
    const QString previous = n > 1 ? pagePath(n - 1) : QString();
    const QString next = n < count ? pagePath(n + 1) : QString();
    frmMergeSetting merge(this);
    merge.InitFrom(previous, next);
    merge.exec();
    if (!merge.IsSuccess)
        return;
    platform::WaitCursor wait;
    const bool notLoaded = !viewShows(n);
    if (notLoaded) {
        pageFileFailed(QStringLiteral("合并页失败，请退出重试！"));
    } else {
        const int neighbour = merge.iMergeType == -1 ? -1 : 1;
        const PageEdits::Result r = guarded([&] {
            return PageEdits::mergePage(
                *m_document, n, m_img->control(), neighbour, merge.bUpDownMerge, m_imgInsert, m_imgMerge);
        });
        switch (r.failed) {
        case PageEdits::Step::None:
            CurrentPageNum = r.page;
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
    showPageCount();
    ShowPage(CurrentPageNum, !notLoaded);
    UpdatePageNavigation(CurrentPageNum);
}
