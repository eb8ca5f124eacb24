// The corrections of the quality-check window. In single-page mode each
// changes the image in the view only; in batch mode the operator picks pages
// in frmPageArea and every chosen page is loaded into the view, corrected
// and saved over its own file at once. The correction routines by depth and
// the clean-up call are shared with the viewer (viewer::PageCorrections);
// the values, texts and loops here are this window's own.
#include "quality/frmImageProcess.h"

#include "platform/AppFolder.h"
#include "platform/Prompts.h"
#include "store/mdlImageProcess.h"
#include "viewer/PageCorrections.h"
#include "viewer/PageView.h"
#include "viewer/frmBlobRemoval.h"
#include "viewer/frmPageArea.h"

#include <QList>

#include <limits>
#include <optional>
#include <stdexcept>

namespace pc = viewer::PageCorrections;

namespace {

// Raised by a step whose threshold would leave the 16-bit range.
void require16Bit(int value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw std::overflow_error("溢出");
}

} // namespace

void frmImageProcess::correctionFailed(const QString& failText, const QString& description)
{
    platform::prompts().message(platform::Icon::Critical, QStringLiteral("错误"), failText + description);
}

bool frmImageProcess::confirmBlackAndWhite()
{
    if (m_img->control().bitsPerPixel() <= 1)
        return true;
    return platform::prompts().message(platform::Icon::None, QStringLiteral("提醒"),
               QStringLiteral("该功能只支持黑白图像！是否继续操作？"), platform::Buttons::YesNo)
        == platform::Answer::Yes;
}

void frmImageProcess::correct(const QString& failText, const Operation& op, bool hourglass)
{
    try {
        if (!batchMode()) {
            std::optional<platform::WaitCursor> wait;
            if (hourglass)
                wait.emplace();
            op(m_img->control());
            m_img->imageChanged();
            fitView();
            return;
        }
        correctChosenPages(op, hourglass);
    } catch (const std::exception& e) {
        correctionFailed(failText, QString::fromUtf8(e.what()));
    }
}

// Each chosen page in turn: shown, corrected, saved over its own file. A
// page whose file does not load is told by ShowPage and skipped, never
// saved; a page that fails to save is logged by the save and told once at
// the end. When the correction itself fails the batch ends there, and N
// follows the page on screen.
void frmImageProcess::correctChosenPages(const Operation& op, bool hourglass)
{
    frmPageArea area(this);
    area.InitFrom(pageCount());
    area.exec();
    if (!area.IsSelectted)
        return;
    std::optional<platform::WaitCursor> wait;
    if (hourglass)
        wait.emplace();
    const QList<int> pages = area.SelectPages;
    QList<int> failedSaves;
    for (const int p : pages) {
        ShowPage(p);
        if (!viewShows(p))
            continue;
        try {
            op(m_img->control());
        } catch (...) {
            m_img->imageChanged();
            CurrentPageNum = p;
            UpdatePageNavigation(p);
            throw;
        }
        m_img->imageChanged();
        if (!mdlImageProcess::SaveImageEx2(m_img->control(), pagePath(p), true, false))
            failedSaves << p;
    }
    if (!pages.isEmpty()) {
        CurrentPageNum = pages.last();
        UpdatePageNavigation(CurrentPageNum);
    }
    fitView();
    wait.reset();
    if (!failedSaves.isEmpty())
        platform::prompts().message(
            platform::Icon::Critical, QStringLiteral("修图"), pc::failedSavesText(failedSaves));
}

// ---- Turns -------------------------------------------------------------------

void frmImageProcess::RotateImage(int iRotate)
{
    const Operation turn = [iRotate](imaging::ImageControl& img) { img.rotate(iRotate); };
    try {
        if (!batchMode()) {
            turn(m_img->control());
            m_img->imageChanged();
            fitView();
            return;
        }
        correctChosenPages(turn, false);
    } catch (const std::exception& e) {
        platform::prompts().message(platform::Icon::None, platform::appTitle(),
            QStringLiteral("旋转图像时失败 [错误-") + QString::fromUtf8(e.what()) + QStringLiteral("]"));
    }
}

void frmImageProcess::btnLeft90_Click()
{
    RotateImage(90);
}

void frmImageProcess::btnRight90_Click()
{
    RotateImage(-90);
}

void frmImageProcess::btnRotate180_Click()
{
    RotateImage(180);
}

void frmImageProcess::btn1Rotate_Click()
{
    RotateImage(1);
}

void frmImageProcess::btnRotate1_Click()
{
    RotateImage(-1);
}

// ---- Border, specks, skew, levels --------------------------------------------

void frmImageProcess::btnBackClear_Click()
{
    correct(QStringLiteral("去黑边出错,错误："), [](imaging::ImageControl& img) { pc::removeBorder(img); });
}

void frmImageProcess::btnDespeckle_Click()
{
    correct(QStringLiteral("去噪点出错,错误："), [](imaging::ImageControl& img) { pc::despeckle(img); });
}

void frmImageProcess::btnAutoDeskew_Click()
{
    correct(QStringLiteral("去歪斜出错,错误："), [](imaging::ImageControl& img) { pc::deskew(img); });
}

void frmImageProcess::btnAddBrightness_Click()
{
    correct(QStringLiteral("增加亮度出错,错误："), [](imaging::ImageControl& img) { img.brightness(2); });
}

void frmImageProcess::btnSubBrightness_Click()
{
    correct(QStringLiteral("减少亮度出错,错误："), [](imaging::ImageControl& img) { img.brightness(-2); });
}

void frmImageProcess::btnAddContrast_Click()
{
    correct(QStringLiteral("增加对比度出错,错误："), [](imaging::ImageControl& img) { img.contrast(2); });
}

void frmImageProcess::btnSubContrast_Click()
{
    correct(QStringLiteral("减少对比度出错,错误："), [](imaging::ImageControl& img) { img.contrast(-2); });
}

// ---- Punch holes and lines -----------------------------------------------------

// The workers catch their own failures: the command, and a batch, go on.
void frmImageProcess::RemoveBlobFromImage(int iSelectIndex)
{
    platform::WaitCursor wait;
    try {
        pc::CleanUpStep step;
        step.kind = pc::CleanUp::PunchHoles;
        step.location = iSelectIndex;
        pc::cleanUp(m_img->control(), m_sf, step, pc::kQualityCleanUp);
    } catch (const std::exception& e) {
        correctionFailed(QStringLiteral("当前页去装订孔时出错,错误："), QString::fromUtf8(e.what()));
    }
    m_img->imageChanged();
    fitView();
}

void frmImageProcess::RemoveLineFromImage()
{
    platform::WaitCursor wait;
    try {
        pc::CleanUpStep step;
        step.kind = pc::CleanUp::Lines;
        pc::cleanUp(m_img->control(), m_sf, step, pc::kQualityCleanUp);
    } catch (const std::exception& e) {
        correctionFailed(QStringLiteral("当前页去线时出错,错误："), QString::fromUtf8(e.what()));
    }
    m_img->imageChanged();
    fitView();
}

void frmImageProcess::btnBlobRemoval_Click()
{
    try {
        if (!confirmBlackAndWhite())
            return;
        frmBlobRemoval where(this);
        where.exec();
        if (!where.IsSuccess)
            return;
        const int location = where.iSelectIndex;
        if (!batchMode()) {
            RemoveBlobFromImage(location);
            return;
        }
        correctChosenPages([this, location](imaging::ImageControl&) { RemoveBlobFromImage(location); }, true);
    } catch (const std::exception& e) {
        correctionFailed(QStringLiteral("去装订孔出错,错误："), QString::fromUtf8(e.what()));
    }
}

void frmImageProcess::btnLineRemoval_Click()
{
    try {
        if (!confirmBlackAndWhite())
            return;
        if (!batchMode()) {
            RemoveLineFromImage();
            return;
        }
        correctChosenPages([this](imaging::ImageControl&) { RemoveLineFromImage(); }, true);
    } catch (const std::exception& e) {
        correctionFailed(QStringLiteral("删除线出错,错误："), QString::fromUtf8(e.what()));
    }
}

// ---- Text darker and lighter -----------------------------------------------------

// Each press works again from the untouched copy of the page, so presses do
// not compound; the threshold carries on from the last press.
void frmImageProcess::textStep(bool darker)
{
    if (!confirmBlackAndWhite())
        return;
    platform::WaitCursor wait;
    imaging::ImageControl& view = m_img->control();
    int value = FontBlackValue;
    if (m_imagSF.hasImage()) {
        view.assignHandle(m_imagSF.copyHandle());
    } else {
        if (!view.hasImage())
            throw std::runtime_error("当前页没有图像");
        value = 170;
        m_imagSF.assignHandle(view.copyHandle());
    }
    pc::CleanUpStep step;
    step.kind = pc::CleanUp::TextDarkness;
    if (darker) {
        value += 10;
        require16Bit(value);
        step.low = value > 255 ? 240 : value;
        step.high = value + 5 > 255 ? 255 : value + 5;
    } else {
        value -= 10;
        require16Bit(value);
        step.low = value < 60 ? 100 : value;
        step.high = value + 5 < 70 ? 120 : value + 5;
    }
    FontBlackValue = value;
    try {
        pc::cleanUp(view, m_sf, step, pc::kQualityCleanUp);
    } catch (...) {
        m_img->imageChanged();
        throw;
    }
    m_img->imageChanged();
    fitView();
}

void frmImageProcess::btnAddBlack_Click()
{
    try {
        textStep(true);
    } catch (const std::exception& e) {
        correctionFailed(QStringLiteral("加深颜色出错,错误："), QString::fromUtf8(e.what()));
    }
}

void frmImageProcess::btnSubBlack_Click()
{
    try {
        textStep(false);
    } catch (const std::exception& e) {
        correctionFailed(QStringLiteral("变浅颜色出错,错误："), QString::fromUtf8(e.what()));
    }
}
