/*
 * Carries out the page corrections (rotate, cleanup, brightness, text darkness, black-and-white
 * and others) either on the selected view or over pages picked in a dialog. Each IO_ command
 * builds a Correction holding a failure text, a message icon, a depth rule, a refit flag and an
 * apply function, then hands it to correct. correct runs it inside trap, through onScreen for the
 * view or overChosenPages for a batch, and afterwards lists the pages whose saves failed. Commands
 * that need input open their dialog inside an outer trap first and only then fill apply. Writes of
 * the on-screen page go through saveSelectedView.
 */
#include "viewer/PageCorrectionCommands.h"

#include "platform/AppFolder.h"
#include "platform/MessagePump.h"
#include "store/mdlImageProcess.h"
#include "store/mdlLog.h"
#include "ui/CommandTrap.h"
#include "viewer/ChosenPagesRun.h"
#include "viewer/ImageViewLog.h"
#include "viewer/PageCorrections.h"
#include "viewer/PageView.h"
#include "viewer/PageViews.h"
#include "viewer/ProgressFrame.h"
#include "viewer/ViewerPaging.h"
#include "viewer/Viewport.h"
#include "viewer/frmAdjustValue.h"
#include "viewer/frmBlobRemoval.h"
#include "viewer/frmPageArea.h"

#include <QCheckBox>

#include <stdexcept>

namespace viewer {

namespace pc = PageCorrections;
using imaging::ImageControl;
using platform::Icon;

namespace {

const QString kOneBitOnly = QStringLiteral("该功能只支持黑白图像!");

} // namespace

PageCorrectionCommands::PageCorrectionCommands(QWidget& dialogParent, PageViews& views, ViewerPaging& paging,
    ProgressFrame& progress, imaging::ImageControl& runImage, QCheckBox* rotateSaveBox)
    : m_parent(dialogParent)
    , m_views(views)
    , m_paging(paging)
    , m_progress(progress)
    , m_runImage(runImage)
    , m_chkRotateSave(rotateSaveBox)
{
}

PageView& PageCorrectionCommands::screenView() const
{
    // When no view is selected this throws instead of returning null, so a command running inside
    // trap fails as a whole.
    PageView* v = m_views.selected();
    if (!v)
        throw std::runtime_error("没有选中的视图");
    return *v;
}

// ---- The page on screen and its save -----------------------------------

// Writes the selected view over the file of SelectedPageNum by the page-file
// save rule, but only while the view shows that page.
bool PageCorrectionCommands::saveSelectedView()
{
    // The write happens only when the paging reports that the selected view shows the selected
    // page; otherwise false is returned and nothing is written.
    if (!m_paging.selectedViewShowsSelectedPage())
        return false;
    return mdlImageProcess::SaveImageEx(
        m_views.selected()->control(), m_paging.selectedPagePath(), true, false);
}

void PageCorrectionCommands::correctionSave(const char* name)
{
    // A mismatch here is logged under the command's name, whereas saveSelectedView alone returns
    // false without saying anything.
    if (!m_paging.selectedViewShowsSelectedPage()) {
        viewerLog(QString::fromLatin1(name) + QStringLiteral("-Err:所选视图没有显示当前页，未保存"));
        return;
    }
    saveSelectedView();
}

bool PageCorrectionCommands::RotateAndSave() const
{
    return m_chkRotateSave->isChecked();
}

void PageCorrectionCommands::setRotateAndSave(bool on)
{
    m_chkRotateSave->setChecked(on);
}

// A quarter turn of the selected view; with "保存" ticked the turned page is
// written over the file of the selected page, and a refused or failed write
// is told.
void PageCorrectionCommands::turn(int degrees)
{
    PageView* view = m_views.selected();
    // Only a view that holds an image is turned and refit, but the save check below runs either
    // way.
    if (view->control().hasImage()) {
        view->control().rotate(degrees);
        view->zoomToFit(Viewport::kFitWholePage);
        view->imageChanged();
    }
    if (m_chkRotateSave->isChecked() && !saveSelectedView())
        platform::prompts().message(
            platform::Icon::Critical, QStringLiteral("提醒"), QStringLiteral("保存失败，请重试!"));
}

void PageCorrectionCommands::Rotate(int iRotateValue)
{
    // Unlike turn, Rotate does no refit and no save, and it does nothing when no view is selected.
    PageView* v = m_views.selected();
    if (v && v->control().hasImage()) {
        v->control().rotate(iRotateValue);
        v->imageChanged();
    }
}

void PageCorrectionCommands::selectedViewCorrection(
    bool bSave, const char* name, const std::function<void(ImageControl&)>& apply)
{
    // apply runs only on a selected view that holds an image. With bSave, the page is then written
    // through correctionSave, which logs under name instead of writing if the view shows another
    // page.
    PageView* v = m_views.selected();
    if (v && v->control().hasImage()) {
        apply(v->control());
        v->imageChanged();
    }
    if (bSave)
        correctionSave(name);
}

void PageCorrectionCommands::Deskew(bool bSave)
{
    selectedViewCorrection(bSave, "Deskew", [](ImageControl& img) { img.deskew(0); });
}

void PageCorrectionCommands::Despeckle(bool bSave)
{
    selectedViewCorrection(bSave, "Despeckle", [](ImageControl& img) { img.despeckle(); });
}

void PageCorrectionCommands::AutoClearBlack(bool bSave, double sBlackRate)
{
    selectedViewCorrection(
        bSave, "AutoClearBlack", [sBlackRate](ImageControl& img) { img.removeBorder(float(sBlackRate), 2); });
}

// ---- The frame of every command --------------------------------------------

void PageCorrectionCommands::trap(const Correction& c, const std::function<void()>& body)
{
    // The trap gets the command's failure text and a closing "]", which pairs with the "[错误-" that
    // each Correction's text ends with.
    ui::CommandTrap t(c.icon, QString::fromUtf8(c.failure), QStringLiteral("]"));
    t.title = QStringLiteral("修图");
    // Ending the progress frame is handed to the trap as its restore step, rather than left to
    // each path through body.
    t.restore = [this] { m_progress.end(); };
    t.run(body);
}

void PageCorrectionCommands::correct(const Correction& c, bool bBatch)
{
    QList<int> failed;
    // failed is filled by overChosenPages even when the run throws, so pages that could not be
    // saved are still listed once the trap is done.
    trap(c, [&] {
        if (bBatch)
            overChosenPages(c, failed);
        else
            onScreen(c);
    });
    if (!failed.isEmpty())
        platform::prompts().message(Icon::Critical, QStringLiteral("修图"), pc::failedSavesText(failed));
}

void PageCorrectionCommands::onScreen(const Correction& c)
{
    PageView& v = screenView();
    {
        // Keys and clicks that come in while the page is worked on are
        // dropped, not run once it is done.
        platform::BusyGuard busy;
        c.apply(v.control());
        platform::pumpMessages();
    }
    // Among the commands here, only IO_ToBW passes false for refit.
    if (c.refit)
        v.zoomToFit(Viewport::kFitWholePage);
    v.imageChanged();
}

void PageCorrectionCommands::overChosenPages(const Correction& c, QList<int>& failed)
{
    const std::shared_ptr<::Document> document = m_paging.document();
    // This throws before the page dialog opens, so an unbound viewer reaches the trap's failure
    // report and never shows the dialog.
    if (!document)
        throw std::runtime_error("没有绑定文档");
    frmPageArea pages(&m_parent);
    pages.InitFrom(m_paging.PageCount());
    pages.exec();
    // The wait cursor is taken only after the dialog closes, so it is not shown while pages are
    // being picked.
    platform::WaitCursor wait;
    // A cancelled dialog or an empty selection runs nothing and leaves failed empty, so no failure
    // message follows.
    if (!pages.IsSelectted || pages.SelectPages.isEmpty())
        return;
    ChosenPagesRun run(*document, m_runImage, m_progress);
    try {
        run.run(pages.SelectPages, [&c](ImageControl& img) {
            const int bpp = img.bitsPerPixel();
            // Depth filter: OneBit skips every page that is not 1 bit per pixel, NotEmpty skips
            // pages at 0 bits per pixel, and Any lets all pages through. A skipped page returns
            // false and gets no correction.
            if ((c.runDepth == RunDepth::OneBit && bpp != 1)
                || (c.runDepth == RunDepth::NotEmpty && bpp == 0))
                return false;
            c.apply(img);
            return true;
        });
    } catch (...) {
        // The failed pages are copied out before rethrowing, so the caller can list them even
        // though the run stopped.
        failed = run.failedPages();
        throw;
    }
    failed = run.failedPages();
    m_paging.SelectPage(m_paging.selectedPageNum());
}

bool PageCorrectionCommands::refuseDeepPage(const QString& text)
{
    const PageView& v = screenView();
    // Pages at 1 bit per pixel or less pass with false. A deeper page gets the message and true,
    // which makes the calling command stop before anything changes.
    if (v.control().bitsPerPixel() <= 1)
        return false;
    platform::prompts().message(Icon::Information, QStringLiteral("提醒"), text);
    return true;
}

bool PageCorrectionCommands::askAdjustment(int kind, int* value, imaging::PixHandle* preview)
{
    frmAdjustValue dlg(&m_parent);
    // The dialog works on its own handle taken by copyHandle from the screen image, so trying
    // values in it does not touch the view.
    dlg.ImgSource().assignHandle(screenView().control().copyHandle());
    dlg.InitForm(kind);
    dlg.exec();
    // A cancelled dialog returns false and leaves *value and *preview as they were.
    if (!dlg.bAdjustted)
        return false;
    *value = dlg.AdjustValue;
    // The dialog's adjusted image is moved out only when the caller asks for it;
    // IO_AdjustFontBlack asks only on screen, not in a batch.
    if (preview)
        *preview = std::move(dlg.AdjusttedHDIB);
    return true;
}

// ---- The commands ----------------------------------------------------------

void PageCorrectionCommands::IO_Rotate(int iRotate, bool bBatch)
{
    correct({ "旋转图像时失败 [错误-", Icon::Critical, RunDepth::Any, true,
                [iRotate](ImageControl& img) { img.rotate(double(iRotate)); } },
        bBatch);
}

void PageCorrectionCommands::IO_BackClear(bool bBatch)
{
    correct({ "自动去黑边时失败 [错误-", Icon::Critical, RunDepth::Any, true, pc::removeBorder }, bBatch);
}

void PageCorrectionCommands::IO_Despeckle(bool bBatch)
{
    correct({ "自动去噪点时失败 [错误-", Icon::Critical, RunDepth::Any, true, pc::despeckle }, bBatch);
}

void PageCorrectionCommands::IO_Deskew(bool bBatch)
{
    correct({ "自动去歪斜时失败 [错误-", Icon::Critical, RunDepth::Any, true, pc::deskew }, bBatch);
}

void PageCorrectionCommands::IO_RemovalBlob(bool bBatch)
{
    // apply stays empty until the dialog succeeds, and then captures the chosen location. On
    // screen, a page deeper than 1 bit is refused before any change, while in a batch
    // RunDepth::OneBit skips such pages.
    Correction c { "自动去装订孔时失败 [错误-", Icon::Critical, RunDepth::OneBit, true, {} };
    // The dialog and the depth check run in an outer trap with the same failure text, and correct
    // opens its own trap inside it.
    trap(c, [&] {
        frmBlobRemoval dlg(&m_parent);
        dlg.exec();
        if (!dlg.IsSuccess)
            return;
        if (!bBatch && refuseDeepPage(kOneBitOnly))
            return;
        const int location = dlg.iSelectIndex;
        c.apply = [this, location](ImageControl& img) { RemoveBlobFromImage(img, location); };
        correct(c, bBatch);
    });
}

void PageCorrectionCommands::IO_RemovalLine(bool bBatch)
{
    Correction c { "自动去线时失败 [错误-", Icon::Critical, RunDepth::OneBit, true,
        [this](ImageControl& img) { RemoveLineFromImage(img); } };
    trap(c, [&] {
        if (!bBatch && refuseDeepPage(kOneBitOnly))
            return;
        correct(c, bBatch);
    });
}

void PageCorrectionCommands::IO_Brightness(bool bBatch)
{
    Correction c { "调整亮度时失败 [错误-", Icon::Critical, RunDepth::Any, true, {} };
    trap(c, [&] {
        int value = 0;
        if (!askAdjustment(frmAdjustValue::kBrightness, &value, nullptr))
            return;
        c.apply = [value](ImageControl& img) { img.brightness(value); };
        correct(c, bBatch);
    });
}

void PageCorrectionCommands::IO_Background_Color(bool bBatch)
{
    Correction c { "调整背景时失败 [错误-", Icon::Critical, RunDepth::Any, true, {} };
    trap(c, [&] {
        int value = 0;
        if (!askAdjustment(frmAdjustValue::kContrast, &value, nullptr))
            return;
        c.apply = [value](ImageControl& img) { img.contrast(value); };
        correct(c, bBatch);
    });
}

void PageCorrectionCommands::IO_AdjustFontBlack(bool bBatch)
{
    Correction c { "调整字体颜色时失败 [错误-", Icon::Information, RunDepth::OneBit, true, {} };
    trap(c, [&] {
        if (!bBatch && refuseDeepPage(QStringLiteral("【文字加深/变浅】功能只支持黑白图像")))
            return;
        int value = 0;
        imaging::PixHandle preview;
        // Only the on-screen path asks for the preview, because a batch applies the level to each
        // page afresh.
        if (!askAdjustment(frmAdjustValue::kTextDarkness, &value, bBatch ? nullptr : &preview))
            return;
        if (bBatch) {
            c.apply = [this, value](ImageControl& img) { AdjustFontBlackOfImage(value, img); };
        } else {
            // The page gets what the dialog showed.
            auto shown = std::make_shared<imaging::PixHandle>(std::move(preview));
            c.apply = [shown](ImageControl& img) { img.assignHandle(std::move(*shown)); };
        }
        correct(c, bBatch);
    });
}

void PageCorrectionCommands::IO_Remove_BW_Background(bool bBatch)
{
    correct({ "去背景时出错 [错误-", Icon::Information, RunDepth::OneBit, true,
                [this](ImageControl& img) { RemoveBackgroundFromImage(img); } },
        bBatch);
}

void PageCorrectionCommands::IO_SharpenFont(bool bBatch)
{
    correct({ "文字清晰化时失败 [错误-", Icon::Critical, RunDepth::Any, true,
                [](ImageControl& img) { img.sharpenText(4, 0); } },
        bBatch);
}

void PageCorrectionCommands::IO_SoftenFont(bool bBatch)
{
    correct({ "平滑文字时失败 [错误-", Icon::Critical, RunDepth::Any, true,
                [](ImageControl& img) { img.softenText(4, 0); } },
        bBatch);
}

void PageCorrectionCommands::IO_ToBW(bool bBatch)
{
    // A view without an image is left alone; 1-bit pages are converted (and
    // in a run saved) again.
    correct({ "自动转黑白时失败 [错误-", Icon::Critical, RunDepth::NotEmpty, false,
                [](ImageControl& img) {
                    if (img.bitsPerPixel() != 0)
                        img.colourDepth(1, 0, 0);
                } },
        bBatch);
}

void PageCorrectionCommands::IO_SaveGotoNextPage()
{
    ui::CommandTrap t;
    t.showBox = false;
    t.log = [](const QString& d) {
        mdlLog::WriteLog(QStringLiteral("IO_SaveGotoNextPage Err:") + d, QStringLiteral("ImageView"));
    };
    t.run([this] {
        // The save comes first. If it is refused or fails, the message is shown and the selected
        // page does not change.
        if (!saveSelectedView()) {
            platform::prompts().message(
                Icon::Critical, QStringLiteral("提醒"), QStringLiteral("保存失败，请重试!"));
            return;
        }
        const int n = m_paging.selectedPageNum();
        const int count = m_paging.PageCount();
        // This moves on only from pages 1 to count-1. For example, with n = 5 and count = 5 the
        // "last page" message appears, and an n of 0 or less does nothing after the save.
        if (n > 0 && n < count)
            m_paging.NextPage();
        else if (n == count)
            platform::prompts().message(
                Icon::Information, QStringLiteral("提醒"), QStringLiteral("已经是最后一页!"));
    });
}

void PageCorrectionCommands::IO_CancleProcess()
{
    ui::CommandTrap t;
    t.showBox = false;
    t.log = [](const QString& d) {
        mdlLog::WriteLog(QStringLiteral("IO_CancleProcess Err:") + d, platform::appTitle());
    };
    t.run([this] {
        // With no document or no selected page, nothing is reloaded. Otherwise the selected page
        // is loaded again from the document into the selected view.
        if (!m_paging.document() || m_paging.selectedPageNum() < 1)
            return;
        m_paging.LoadImagePage(screenView(), m_paging.selectedPageNum());
    });
}

// ---- The workers -----------------------------------------------------------

void PageCorrectionCommands::worker(const char* failureText, const std::function<void()>& body)
{
    // Each worker opens its own trap titled 错误 with a wait cursor, nested inside whatever frame
    // called the apply function.
    ui::CommandTrap t(Icon::Critical, QString::fromUtf8(failureText));
    t.title = QStringLiteral("错误");
    t.run([&] {
        platform::WaitCursor wait;
        body();
    });
}

void PageCorrectionCommands::RemoveBlobFromImage(ImageControl& img, int location)
{
    worker("去装订孔时出错,错误：", [&] {
        pc::CleanUpStep step;
        step.kind = pc::CleanUp::PunchHoles;
        step.location = location;
        pc::cleanUp(img, m_sf, step, pc::kViewerCleanUp);
    });
}

void PageCorrectionCommands::RemoveLineFromImage(ImageControl& img)
{
    worker("当前页去线时出错,错误：", [&] {
        pc::CleanUpStep step;
        step.kind = pc::CleanUp::Lines;
        pc::cleanUp(img, m_sf, step, pc::kViewerCleanUp);
    });
}

void PageCorrectionCommands::AdjustFontBlackOfImage(int level, ImageControl& img)
{
    worker("调整字体深浅出错,错误：", [&] {
        // The level is turned into low and high bounds by textDarknessOptions, and only those two
        // values are copied into the step.
        const imaging::TextDarknessOptions o = pc::textDarknessOptions(level, pc::kViewerCleanUp);
        pc::CleanUpStep step;
        step.kind = pc::CleanUp::TextDarkness;
        step.low = o.low;
        step.high = o.high;
        pc::cleanUp(img, m_sf, step, pc::kViewerCleanUp);
    });
}

void PageCorrectionCommands::RemoveBackgroundFromImage(ImageControl& img)
{
    worker("去背景时出错,错误：", [&] { pc::removeBackground(img); });
}

} // namespace viewer
