/*
 * Edits the document's page list from the viewer: move, insert, append, delete, split, merge, and
 * starting an outside program on the page file. Each edit runs in a ui::CommandTrap that shows a
 * box and writes a log line when its body throws. The document work goes through PageEdits, whose
 * Result names the failed step: a list failure gets its own box, and other failures are thrown
 * into the trap. Afterwards the views are redrawn, either by selecting a page through ViewerPaging
 * or by shifting images between the PageViews directly.
 */
#include "viewer/PageListEdits.h"

#include "platform/AppFolder.h"
#include "platform/Prompts.h"
#include "store/Document.h"
#include "store/PageEdits.h"
#include "store/mdlGlobal.h"
#include "store/mdlLog.h"
#include "ui/CommandTrap.h"
#include "viewer/ImageViewLog.h"
#include "viewer/PageView.h"
#include "viewer/PageViews.h"
#include "viewer/ViewLayout.h"
#include "viewer/ViewerPaging.h"
#include "viewer/Viewport.h"
#include "viewer/WorkImages.h"
#include "viewer/frmMergeSetting.h"
#include "viewer/frmSplitNum.h"

#include <QComboBox>
#include <QFileInfo>
#include <QStandardPaths>

namespace viewer {

namespace {

using platform::Icon;

void box(Icon icon, const QString& title, const QString& text)
{
    platform::prompts().message(icon, title, text, platform::Buttons::Ok);
}

// A tag read as a 16-bit page number: -1 for an empty tag.
int tagNumber(const QString& tag)
{
    bool ok = false;
    const int n = tag.trimmed().toInt(&ok);
    // Text that is not a number also gives -1, unlike PageGrouping::tagNumber's 0, and the value
    // is cut to 16 bits.
    return ok ? qint16(n) : -1;
}

// The trap of an edit: its box holds the edit's own text, its log line the
// edit's name and what failed.
ui::CommandTrap editTrap(const QString& title, const QString& text, const QString& logName)
{
    ui::CommandTrap trap(Icon::Critical, text);
    trap.title = title;
    trap.boxDescribes = false;
    // logName is captured by value because the returned trap, and this lambda with it, outlive the
    // call that made them.
    trap.log = [logName](const QString& description) { viewerLog(logName + description); };
    return trap;
}

// The trap of an edit after its dialog: the box under "错误" tells what
// failed, the log line goes under "ImageView".
ui::CommandTrap dialogEditTrap(const QString& text, const QString& logName)
{
    ui::CommandTrap trap(Icon::Critical, text);
    trap.title = QStringLiteral("错误");
    trap.log = [logName](const QString& description) {
        mdlLog::WriteLog(logName + description, QStringLiteral("ImageView"));
    };
    return trap;
}

// Runs an edit that answers true or false in its trap: false after a failure.
template <typename Body> bool answered(const ui::CommandTrap& trap, Body body)
{
    bool answer = false;
    // answer stays false when the body throws before setting it.
    trap.run([&] { answer = body(); });
    return answer;
}

void releaseImage(imaging::ImageControl& c)
{
    c.load(QString());
    c.clearPicture();
}

} // namespace

PageListEdits::PageListEdits(QWidget& dialogParent, PageViews& views, ViewerPaging& paging, WorkImages& work)
    : m_parent(dialogParent)
    , m_views(views)
    , m_paging(paging)
    , m_work(work)
{
}

void PageListEdits::ReleaseWorkImages()
{
    // The five controls of this class and the two of WorkImages are all emptied, in this order.
    for (imaging::ImageControl* c : { &m_imgTemp, &m_work.control, &m_imgCrop, &m_imgDelete, &m_imgInsert,
             &m_work.merge, &m_imgPageCount })
        releaseImage(*c);
}

bool PageListEdits::CheckPageNumber(int n, bool showBox)
{
    const ui::CommandTrap trap = loggedTrap(QStringLiteral("CheckPageNumber-Err:"));
    return answered(trap, [&] {
        // Page 0 passes: with 10 pages, 0 to 10 are accepted and 11 is refused.
        if (n >= 0 && n <= m_paging.PageCount())
            return true;
        if (showBox)
            box(Icon::Critical, imageViewSource(), QStringLiteral("页码不存在！"));
        return false;
    });
}

void PageListEdits::refillPageBox()
{
    m_paging.refillPageBox();
}

void PageListEdits::takeImage(PageView& to, const PageView& from)
{
    // The view gets its own copy of the image and the source's page file. Its shown page comes
    // from its own tag, and an empty or zero tag gives 0.
    to.control().assignHandle(from.control().copyHandle());
    to.setPageFile(from.pageFile());
    to.setShownPage(tagNumber(to.tag()) > 0 ? tagNumber(to.tag()) : 0);
    to.zoomToFit(Viewport::kFitWholePage);
    to.imageChanged();
}

// ---- Move ------------------------------------------------------------------

void PageListEdits::MovePage(int InsertBefore)
{
    const ui::CommandTrap trap = editTrap(
        platform::appTitle(), QStringLiteral("移动图像位置时时出错！"), QStringLiteral("MovePage-Err:"));
    trap.run([&] {
        // The work controls are emptied before the list changes.
        ReleaseWorkImages();
        if (!m_paging.document()) {
            box(Icon::Critical, platform::appTitle(),
                QStringLiteral("移动第") + QString::number(InsertBefore) + QStringLiteral("页图片出错."));
            return;
        }
        // The selected page goes before InsertBefore; afterwards the page r.page names is
        // selected.
        const PageEdits::Result r
            = PageEdits::movePage(*m_paging.document(), m_paging.selectedPageNum(), InsertBefore);
        // A failure in the list step gets this box and leaves the views alone; any other failed
        // step is thrown so the trap shows its box and log line.
        if (r.failed == PageEdits::Step::List) {
            box(Icon::Critical, platform::appTitle(),
                QStringLiteral("移动第") + QString::number(InsertBefore) + QStringLiteral("页图片出错."));
            return;
        }
        if (!r.ok())
            throw std::runtime_error(r.error.toStdString());
        m_paging.SelectPage(r.page);
    });
}

// Returns (to, from) pairs of view indexes, with a the dragged view and b the drop view. a 3, b 1
// gives (1,3),(2,1),(3,2): views 1..3 shift right. a 1, b 2 gives a swap. a 1, b 4 gives
// (3,1),(1,2),(2,3): the dragged image lands before b. Equal indexes give nothing.
std::vector<std::pair<int, int>> PageListEdits::dropShift(int a, int b)
{
    std::vector<std::pair<int, int>> moves;
    if (b < a) {
        moves.emplace_back(b, a);
        for (int i = b + 1; i <= a; ++i)
            moves.emplace_back(i, i - 1);
    } else if (b == a + 1) {
        moves.emplace_back(b, a);
        moves.emplace_back(a, b);
    } else if (b > a + 1) {
        moves.emplace_back(b - 1, a);
        for (int i = a; i <= b - 2; ++i)
            moves.emplace_back(i, i + 1);
    }
    return moves;
}

void PageListEdits::ImgView_DragDrop(int Index, PageView* Source)
{
    const ui::CommandTrap trap = editTrap(platform::appTitle(), QStringLiteral("移动图像位置时时出错！"),
        QStringLiteral("ImgView_DragDrop-Err:"));
    trap.run([&] {
        // The busy cursor starts only after the early refusals and lasts to the end of the body.
        std::optional<platform::WaitCursor> wait;
        ReleaseWorkImages();
        PageView* target = m_views.at(Index);
        if (!target || target->tag().isEmpty()) {
            box(Icon::Critical, QStringLiteral("移动页"),
                QStringLiteral("目标页码有错或不存在，请检查后再试."));
            return;
        }
        if (!Source || Source->tag().isEmpty()) {
            box(Icon::Critical, QStringLiteral("移动页"),
                QStringLiteral("源页码有错或不存在，请检查后再试."));
            return;
        }
        // A tag that is not a number reads -1 and gets the out-of-range box.
        const int s = tagNumber(Source->tag());
        const int t = tagNumber(target->tag());
        if (s == t)
            return;
        wait.emplace();
        const int count = m_paging.PageCount();
        if (s < 0 || s > count) {
            box(Icon::Critical, QStringLiteral("移动页"),
                QStringLiteral("页码【") + QString::number(s) + QStringLiteral("】超出范围，请检查后再试."));
        } else if (t < 0 || t > count) {
            box(Icon::Critical, QStringLiteral("移动页"),
                QStringLiteral("目标页码【") + QString::number(t)
                    + QStringLiteral("】页码超出范围，请检查后再试."));
        } else {
            const PageEdits::Result r = PageEdits::movePage(*m_paging.document(), s, t);
            if (r.failed == PageEdits::Step::List) {
                box(Icon::Critical, platform::appTitle(),
                    QStringLiteral("移动第") + QString::number(s) + QStringLiteral("页图片出错."));
                // After a list failure the views are reselected from view 0's page.
                m_paging.SelectPage(tagNumber(m_views.at(0)->tag()));
                return;
            }
            if (!r.ok())
                throw std::runtime_error(r.error.toStdString());
            // The views are patched by index instead of being reloaded from the files.
            RefreshMovedPage(Index, Source->index());
        }
        ReleaseWorkImages();
    });
}

void PageListEdits::RefreshMovedPage(int Index, int Source)
{
    const ui::CommandTrap trap = editTrap(QStringLiteral("提醒"),
        QStringLiteral("移动页后，刷新显示界面时失败！"), QStringLiteral("RefreshMovedPage-Err:"));
    trap.run([&] {
        // Every image that moves is copied first, so the shift reads the
        // views as they were.
        const auto moves = dropShift(Source, Index);
        struct Taken {
            PageView* target;
            imaging::PixHandle pix;
            QString pageFile; // the file the picture came from travels with it
        };
        std::vector<Taken> taken;
        // A move onto an empty view is skipped; its source view is not checked.
        for (const auto& [to, from] : moves) {
            PageView* target = m_views.at(to);
            if (!target || target->tag().isEmpty())
                continue;
            const PageView* source = m_views.at(from);
            // A view that is both a target and a source, as in a shift, hands on its old image,
            // not the one it receives.
            taken.push_back({ target, source->control().copyHandle(), source->pageFile() });
        }
        for (auto& [target, pix, pageFile] : taken) {
            m_imgTemp.assignHandle(std::move(pix));
            target->control().assignHandle(m_imgTemp.copyHandle());
            target->setPageFile(pageFile);
            // Each view's shown page is read from its own tag, since the tags are not moved with
            // the images.
            target->setShownPage(tagNumber(target->tag()));
            target->zoomToFit(Viewport::kFitWholePage);
            target->imageChanged();
        }
        releaseImage(m_imgTemp);
    });
}

// ---- Insert and append -----------------------------------------------------

bool PageListEdits::InsertIntoPage(const QString& sSourceFile, bool allPages)
{
    const ui::CommandTrap trap = loggedTrap(QStringLiteral("InsertIntoPage-Err:"));
    return answered(trap, [&] {
        // Refused without a box when there are no pages or the selection is out of range.
        if (m_paging.PageCount() < 1 || !CheckPageNumber(m_paging.selectedPageNum(), false))
            return false;
        platform::WaitCursor wait;
        const int at = m_paging.selectedPageNum();
        // The new pages go in at the selected page, and LoadImage is then given that page.
        const PageEdits::Result r = PageEdits::insertPages(
            *m_paging.document(), m_work.control, m_work.merge, sSourceFile, at, allPages);
        if (!r.ok()) {
            // The list and the views are as they were.
            box(Icon::Critical, QStringLiteral("错误"), QStringLiteral("插入页失败!"));
            return false;
        }
        m_paging.LoadImage(m_paging.document()->DocName(), at);
        return true;
    });
}

bool PageListEdits::AppendPage(const QString& sSourceFile, bool allPages)
{
    const ui::CommandTrap trap = loggedTrap(QStringLiteral("AppendPage-Err:"));
    return answered(trap, [&] {
        if (m_paging.PageCount() < 1)
            return false;
        platform::WaitCursor wait;
        const PageEdits::Result r = PageEdits::insertPages(
            *m_paging.document(), m_work.control, m_work.merge, sSourceFile, -1, allPages);
        if (!r.ok()) {
            box(Icon::Critical, QStringLiteral("提示"), QStringLiteral("追加页失败!"));
            return false;
        }
        // The page box is refilled before the refresh, which reads listedPages and loads the new
        // pages into the views.
        refillPageBox();
        RefreshAppendedPage();
        return true;
    });
}

void PageListEdits::RefreshAppendedPage()
{
    ui::CommandTrap trap = editTrap(QStringLiteral("提醒"), QStringLiteral("追加页后，刷新显示界面时失败！"),
        QStringLiteral("RefreshAppendedPage-Err:"));
    // The views start again from the first page.
    trap.restore = [this] { m_paging.LoadImage(m_paging.document()->DocName(), 1); };
    trap.run([&] {
        const int n = m_paging.listedPages();
        const int k = m_paging.viewsShown();
        int empty = -1;
        // empty is the first shown view with no tag, or -1 when every shown view has one.
        for (int i = 0; i < k && empty < 0; ++i) {
            if (m_views[i].tag().isEmpty())
                empty = i;
        }
        // The empty views take the pages after the last one on screen when
        // all the new pages fit; otherwise the group of the new last page.
        const int shownLast = empty > 0 ? tagNumber(m_views[empty - 1].tag()) : -1;
        // Example: four views show 5 and 6, then two empty views; shownLast is 6 and empty is 2.
        // Appending two pages (n 8) fits, so views 2 and 3 load 7 and 8. Appending three (n 9)
        // does not, and the group of page 9 is loaded. With no empty view, or with view 0 empty,
        // the group of n is loaded too.
        if (empty < 0 || shownLast < 1 || n - shownLast > k - empty) {
            m_paging.LoadImage(m_paging.document()->DocName(), n);
            return;
        }
        for (int page = shownLast + 1, i = empty; page <= n; ++page, ++i)
            m_paging.LoadImagePage(m_views[i], page);
        // The selection goes to the view holding n: in the example 2 + (8 - 6 - 1) is view 3.
        m_paging.showSelection(empty + (n - shownLast - 1), n);
    });
}

// ---- Delete ----------------------------------------------------------------

bool PageListEdits::DeletePage()
{
    const ui::CommandTrap trap
        = editTrap(platform::appTitle(), QStringLiteral("删除页失败！"), QStringLiteral("DeletePage-Err:"));
    return answered(trap, [&] {
        // Nothing selected (no document, or one without pages): no question.
        if (m_paging.selectedPageNum() < 1 || !m_paging.document())
            return false;
        const int sel = m_paging.selectedPageNum();
        if (platform::prompts().message(Icon::None, QStringLiteral("删除页"),
                QStringLiteral("确认删除第【") + QString::number(sel) + QStringLiteral("】页?"),
                platform::Buttons::YesNo)
            != platform::Answer::Yes)
            return false;
        // A one-page document is refused only after the question has been answered yes.
        if (m_paging.PageCount() == 1) {
            box(Icon::Critical, QStringLiteral("删除页"), QStringLiteral("文档只有一页，因此不能删除!"));
            return false;
        }
        platform::WaitCursor wait;
        const PageEdits::Result r = PageEdits::removePage(*m_paging.document(), sel);
        // A list failure gets this box and stops before the page box and views are touched.
        if (r.failed == PageEdits::Step::List) {
            box(Icon::Critical, QStringLiteral("提醒"), QStringLiteral("删除页数据时操作失败！"));
            return false;
        }
        if (!r.ok())
            throw std::runtime_error(r.error.toStdString());
        refillPageBox();
        RefreshDeletedPage();
        return true;
    });
}

void PageListEdits::RefreshDeletedPage()
{
    const ui::CommandTrap trap = editTrap(QStringLiteral("提醒"),
        QStringLiteral("删除页后，刷新显示界面时失败！"), QStringLiteral("RefreshDeletedPage-Err:"));
    trap.run([&] {
        const int n = m_paging.listedPages();
        const int k = m_paging.viewsShown();
        const int view = m_views.selectedIndex();
        // n is the new page count, so n below the selected page means the last page was deleted.
        // If that page sat in view 0, one-page mode selects the new last page and the other modes
        // step back a group.
        if (n < m_paging.selectedPageNum() && view == 0) {
            if (k == ViewLayout::kOnePage)
                m_paging.SelectPage(n);
            else
                m_paging.PrePage();
            return;
        }
        // From the selected view on, each view takes the next view's image. The last view loads
        // page a, its own tag, which after the removal holds the page that followed. Example: four
        // views 5..8, delete 6. Views 1 and 2 take the old 7 and 8, and view 3 loads the new page
        // 8, or is emptied when only 7 pages remain.
        for (int i = view; i < k; ++i) {
            PageView& pv = m_views[i];
            if (pv.tag().isEmpty())
                break;
            const int a = tagNumber(pv.tag());
            if (a > n) {
                m_paging.emptyView(pv);
                break;
            }
            if (i == k - 1)
                m_paging.LoadImagePage(pv, a);
            else
                takeImage(pv, m_views[i + 1]);
        }
        // When the deleted page was the last, the selection moves back one view and one page;
        // otherwise it stays.
        if (n < m_paging.selectedPageNum())
            m_paging.showSelection(m_views.selectedIndex() - 1, m_paging.selectedPageNum() - 1);
        else
            m_paging.showSelection(m_views.selectedIndex(), m_paging.selectedPageNum());
    });
}

// ---- Split, merge and the outside editor ----------------------------------

void PageListEdits::IO_SplitPage()
{
    const ui::CommandTrap trap
        = dialogEditTrap(QStringLiteral("分割页时出错,错误："), QStringLiteral("ImgView-IO_SplitPage Err:"));
    trap.run([&] {
        frmSplitNum dialog(&m_parent);
        dialog.InitFrom();
        dialog.exec();
        // A dialog that did not succeed ends the split with nothing changed.
        if (!dialog.IsSuccess)
            return;
        platform::WaitCursor wait;
        // Only the view that shows the selected page may give its pieces.
        if (!m_paging.selectedViewShowsSelectedPage())
            throw std::runtime_error("所选视图没有显示当前页");
        const int sel = m_paging.selectedPageNum();
        const PageEdits::Result r = PageEdits::splitPage(*m_paging.document(), sel,
            m_views.selected()->control(), dialog.SplitPageNum, dialog.iSplitType == 0, m_imgCrop);
        // A list failure gets its own box and reselects the page; other failed steps are thrown to
        // the trap.
        if (r.failed == PageEdits::Step::List) {
            box(Icon::Critical, QStringLiteral("错误"), QStringLiteral("分割页后删除原图时出错！"));
            m_paging.SelectPage(sel);
            return;
        }
        if (!r.ok())
            throw std::runtime_error(r.error.toStdString());
        m_paging.SelectPage(sel);
    });
}

void PageListEdits::IO_MergePage()
{
    const ui::CommandTrap trap
        = dialogEditTrap(QStringLiteral("合并页时出错,错误："), QStringLiteral("ImgView-IO_MergePage Err:"));
    trap.run([&] {
        const int count = m_paging.PageCount();
        if (count < 2) {
            box(Icon::Information, QStringLiteral("提醒"), QStringLiteral("只有一页，不能合并！"));
            return;
        }
        const int sel = m_paging.selectedPageNum();
        if (sel < 1)
            return;
        const QString doc = m_paging.document()->DocName();
        // The dialog gets the neighbours' page paths; the first page has no previous one and the
        // last no next one, and each gets an empty string.
        const QString previous
            = sel > 1 ? mdlGlobal::GetPagePath(doc, m_paging.document()->GetPage(sel - 1)) : QString();
        const QString next
            = sel < count ? mdlGlobal::GetPagePath(doc, m_paging.document()->GetPage(sel + 1)) : QString();
        frmMergeSetting dialog(&m_parent);
        dialog.InitFrom(previous, next);
        dialog.exec();
        // A close without success, or a merge type of 0, returns with nothing changed.
        if (!dialog.IsSuccess || dialog.iMergeType == 0)
            return;
        platform::WaitCursor wait;
        releaseImage(m_imgInsert);
        // Each failure shows its text and then reselects the selected page.
        const auto failed = [&](const char* text) {
            box(Icon::Critical, QStringLiteral("错误"), QString::fromUtf8(text));
            m_paging.SelectPage(sel);
        };
        // Only the view that shows the selected page may give its image.
        if (!m_paging.selectedViewShowsSelectedPage())
            return failed("合并页失败，请退出重试！");
        const PageEdits::Result r = PageEdits::mergePage(*m_paging.document(), sel,
            m_views.selected()->control(), dialog.iMergeType, dialog.bUpDownMerge, m_imgInsert, m_work.merge);
        // Each failed step gets its own text, except the list and save steps, which share one.
        switch (r.failed) {
        case PageEdits::Step::None:
            m_paging.SelectPage(r.page);
            return;
        case PageEdits::Step::Image:
            return failed("合并页失败，请退出重试！");
        case PageEdits::Step::Write:
            return failed("保存合并页时失败，请重试！");
        case PageEdits::Step::List:
        case PageEdits::Step::Save:
            return failed("合并页后，删除临时文件时出错");
        }
    });
}

bool PageListEdits::IO_ModifyPage(const QString& sExeFilePath)
{
    // Every refusal here shows a box, writes a log line under ImageView and answers false, since
    // this edit runs without a trap.
    const auto failed = [](const QString& text, const QString& cause) {
        box(Icon::Critical, QStringLiteral("错误"), text);
        mdlLog::WriteLog(QStringLiteral("ImgView-IO_ModifyPage Err:") + cause, QStringLiteral("ImageView"));
        return false;
    };
    // No selection or no document gives false with no box.
    if (m_paging.selectedPageNum() < 1 || !m_paging.document())
        return false;
    const QString page = mdlGlobal::GetPagePath(
        m_paging.document()->DocName(), m_paging.document()->GetPage(m_paging.selectedPageNum()));
    // The file checked is the file started: a bare name is looked up on the
    // search path, any other path is made absolute, and that path is started.
    const QString program = sExeFilePath.isEmpty() || sExeFilePath.contains(QLatin1Char('/'))
        ? sExeFilePath
        : QStandardPaths::findExecutable(sExeFilePath);
    const QFileInfo exe(program);
    if (program.isEmpty() || !exe.isFile() || !exe.isExecutable())
        return failed(QStringLiteral("调用PS编辑时出错！请检查电脑是否安装了Photoshop软件！"),
            QStringLiteral("文件未找到：") + sExeFilePath);
    // The program and its one argument, no shell: blanks and quotes in
    // either path reach the program as they are.
    if (!platform::prompts().startProgram(exe.absoluteFilePath(), { page }))
        return failed(QStringLiteral("调用PS编辑时出错！") + QStringLiteral("程序无法启动"),
            QStringLiteral("程序无法启动：") + sExeFilePath);
    return true;
}

} // namespace viewer
