// The corrections of the quality-check window. In single-page mode each
// changes the image in the view only; in batch mode the operator picks pages
// in frmPageArea and every chosen page is loaded into the view, corrected
// and saved over its own file at once. The correction routines by depth and
// the clean-up call are shared with the viewer (viewer::PageCorrections);
// the values, texts and loops here are this window's own.
#include "quality/ImageProcessCorrections.h"

#include "platform/AppFolder.h"
#include "platform/MessagePump.h"
#include "platform/Prompts.h"
#include "quality/ImageProcessCommands.h"
#include "quality/ImageProcessModes.h"
#include "quality/ImageProcessPanel.h"
#include "store/mdlImageProcess.h"
#include "viewer/PageCorrections.h"
#include "viewer/PageView.h"
#include "viewer/frmBlobRemoval.h"
#include "viewer/frmPageArea.h"

#include <QList>
#include <QPushButton>

#include <limits>
#include <optional>
#include <stdexcept>

namespace quality {

namespace pc = viewer::PageCorrections;

namespace {

// Raised by a step whose threshold would leave the 16-bit range.
void require16Bit(int value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw std::overflow_error("溢出");
}

// A correction's own failure box: failText and the description (critical, "错误").
ui::CommandTrap failedWith(const QString& failText)
{
    return ImageProcessCommands::box(platform::Icon::Critical, QStringLiteral("错误"), failText);
}

} // namespace

ImageProcessCorrections::ImageProcessCorrections(const ImageProcessPanel& panel,
    ImageProcessCommands& commands, viewer::PageView& view, const ImageProcessModes& modes, Host& host,
    QWidget* dialogParent)
    : m_commands(commands)
    , m_view(view)
    , m_modes(modes)
    , m_host(host)
    , m_dialogParent(dialogParent)
{
    const ui::CommandTrap turnFailed = ImageProcessCommands::box(platform::Icon::None, platform::appTitle(),
        QStringLiteral("旋转图像时失败 [错误-"), QStringLiteral("]"));
    const struct {
        const char* name;
        int angle;
    } turns[] = { { "btnLeft90", 90 }, { "btnRight90", -90 }, { "btnRotate180", 180 }, { "btn1Rotate", 1 },
        { "btnRotate1", -1 } };
    for (const auto& t : turns)
        bind(panel, t.name, turnFailed, [this, angle = t.angle] { RotateImage(angle); });

    const struct {
        const char* name;
        const char* failText;
        Operation op;
    } corrections[] = {
        { "btnBackClear", "去黑边出错,错误：", [](imaging::ImageControl& img) { pc::removeBorder(img); } },
        { "btnDespeckle", "去噪点出错,错误：", [](imaging::ImageControl& img) { pc::despeckle(img); } },
        { "btnAutoDeskew", "去歪斜出错,错误：", [](imaging::ImageControl& img) { pc::deskew(img); } },
        { "btnAddBrightness", "增加亮度出错,错误：", [](imaging::ImageControl& img) { img.brightness(2); } },
        { "btnSubBrightness", "减少亮度出错,错误：", [](imaging::ImageControl& img) { img.brightness(-2); } },
        { "btnAddContrast", "增加对比度出错,错误：", [](imaging::ImageControl& img) { img.contrast(2); } },
        { "btnSubContrast", "减少对比度出错,错误：", [](imaging::ImageControl& img) { img.contrast(-2); } },
    };
    for (const auto& c : corrections)
        bind(panel, c.name, failedWith(QString::fromUtf8(c.failText)), [this, op = c.op] { correct(op); });

    bind(panel, "btnBlobRemoval", failedWith(QStringLiteral("去装订孔出错,错误：")),
        [this] { btnBlobRemoval_Click(); });
    bind(panel, "btnLineRemoval", failedWith(QStringLiteral("删除线出错,错误：")),
        [this] { btnLineRemoval_Click(); });
    bind(panel, "btnAddBlack", failedWith(QStringLiteral("加深颜色出错,错误：")), [this] { textStep(true); });
    bind(
        panel, "btnSubBlack", failedWith(QStringLiteral("变浅颜色出错,错误：")), [this] { textStep(false); });
    bind(panel, "btnSaveGotoNextPage",
        ImageProcessCommands::trap(
            QStringLiteral("btnSaveGotoNextPage_Click"), QStringLiteral("保存并下一页")),
        [this] { btnSaveGotoNextPage_Click(); });
    bind(panel, "btnCancle",
        ImageProcessCommands::trap(QStringLiteral("btnCancle_Click"), QStringLiteral("撤消")),
        [this] { btnCancle_Click(); });
}

void ImageProcessCorrections::bind(const ImageProcessPanel& panel, const char* name,
    const ui::CommandTrap& trap, const std::function<void()>& handler)
{
    m_commands.bind(panel.control<QPushButton>(name), trap, handler);
}

void ImageProcessCorrections::dropUntouchedCopy()
{
    m_imagSF.clearPicture();
}

bool ImageProcessCorrections::confirmBlackAndWhite()
{
    if (m_view.control().bitsPerPixel() <= 1)
        return true;
    return platform::prompts().message(platform::Icon::None, QStringLiteral("提醒"),
               QStringLiteral("该功能只支持黑白图像！是否继续操作？"), platform::Buttons::YesNo)
        == platform::Answer::Yes;
}

void ImageProcessCorrections::correct(const Operation& op, bool hourglass)
{
    if (!m_modes.batchMode()) {
        std::optional<platform::WaitCursor> wait;
        if (hourglass)
            wait.emplace();
        op(m_view.control());
        m_view.imageChanged();
        m_host.fitView();
        return;
    }
    correctChosenPages(op, hourglass);
}

// Each chosen page in turn: shown, corrected, saved over its own file. A
// page whose file does not load is told by ShowPage and skipped, never
// saved; a page that fails to save is logged by the save and told once at
// the end. When the correction itself fails the batch ends there, and N
// follows the page on screen.
void ImageProcessCorrections::correctChosenPages(const Operation& op, bool hourglass)
{
    frmPageArea area(m_dialogParent);
    area.InitFrom(m_host.pageCount());
    {
        platform::BusyPause answer;
        area.exec();
    }
    if (!area.IsSelectted)
        return;
    std::optional<platform::WaitCursor> wait;
    if (hourglass)
        wait.emplace();
    viewer::PageView& view = m_view;
    const QList<int> pages = area.SelectPages;
    QList<int> failedSaves;
    for (const int p : pages) {
        m_host.ShowPage(p, true);
        if (!m_host.viewShows(p))
            continue;
        try {
            op(view.control());
        } catch (...) {
            view.imageChanged();
            m_host.setCurrentPage(p);
            m_host.UpdatePageNavigation(p);
            throw;
        }
        view.imageChanged();
        if (!mdlImageProcess::SaveImageEx2(view.control(), m_host.pagePath(p), true, false))
            failedSaves << p;
    }
    if (!pages.isEmpty()) {
        m_host.setCurrentPage(pages.last());
        m_host.UpdatePageNavigation(pages.last());
    }
    m_host.fitView();
    wait.reset();
    if (!failedSaves.isEmpty())
        platform::prompts().message(
            platform::Icon::Critical, QStringLiteral("修图"), pc::failedSavesText(failedSaves));
}

// ---- Turns -------------------------------------------------------------------

void ImageProcessCorrections::RotateImage(int iRotate)
{
    const Operation turn = [iRotate](imaging::ImageControl& img) { img.rotate(iRotate); };
    if (!m_modes.batchMode()) {
        turn(m_view.control());
        m_view.imageChanged();
        m_host.fitView();
        return;
    }
    correctChosenPages(turn, false);
}

// ---- Punch holes and lines -----------------------------------------------------

// The workers catch their own failures: the command, and a batch, go on.
void ImageProcessCorrections::RemoveBlobFromImage(int iSelectIndex)
{
    platform::WaitCursor wait;
    failedWith(QStringLiteral("当前页去装订孔时出错,错误：")).run([&] {
        pc::CleanUpStep step;
        step.kind = pc::CleanUp::PunchHoles;
        step.location = iSelectIndex;
        pc::cleanUp(m_view.control(), m_sf, step, pc::kQualityCleanUp);
    });
    m_view.imageChanged();
    m_host.fitView();
}

void ImageProcessCorrections::RemoveLineFromImage()
{
    platform::WaitCursor wait;
    failedWith(QStringLiteral("当前页去线时出错,错误：")).run([&] {
        pc::CleanUpStep step;
        step.kind = pc::CleanUp::Lines;
        pc::cleanUp(m_view.control(), m_sf, step, pc::kQualityCleanUp);
    });
    m_view.imageChanged();
    m_host.fitView();
}

void ImageProcessCorrections::btnBlobRemoval_Click()
{
    if (!confirmBlackAndWhite())
        return;
    frmBlobRemoval where(m_dialogParent);
    {
        platform::BusyPause answer;
        where.exec();
    }
    if (!where.IsSuccess)
        return;
    const int location = where.iSelectIndex;
    if (!m_modes.batchMode()) {
        RemoveBlobFromImage(location);
        return;
    }
    correctChosenPages([this, location](imaging::ImageControl&) { RemoveBlobFromImage(location); }, true);
}

void ImageProcessCorrections::btnLineRemoval_Click()
{
    if (!confirmBlackAndWhite())
        return;
    if (!m_modes.batchMode()) {
        RemoveLineFromImage();
        return;
    }
    correctChosenPages([this](imaging::ImageControl&) { RemoveLineFromImage(); }, true);
}

// ---- Text darker and lighter -----------------------------------------------------

// Each press works again from the untouched copy of the page, so presses do
// not compound; the threshold carries on from the last press.
void ImageProcessCorrections::textStep(bool darker)
{
    if (!confirmBlackAndWhite())
        return;
    platform::WaitCursor wait;
    imaging::ImageControl& view = m_view.control();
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
        m_view.imageChanged();
        throw;
    }
    m_view.imageChanged();
    m_host.fitView();
}

// ---- Save and undo -------------------------------------------------------------

void ImageProcessCorrections::btnSaveGotoNextPage_Click()
{
    const int n = m_host.currentPage();
    // Only the page the view shows is written, and only over its own file.
    const bool saved = m_host.viewShows(n)
        && mdlImageProcess::SaveImageEx2(m_view.control(), m_host.pagePath(n), true, false);
    if (saved) {
        if (n > 0 && n < m_host.pageCount()) {
            m_host.ShowPage(n + 1, true);
            m_host.setCurrentPage(n + 1);
            m_host.UpdatePageNavigation(n + 1);
        } else if (n == m_host.pageCount()) {
            platform::prompts().message(
                platform::Icon::Information, QStringLiteral("提醒"), QStringLiteral("已经是最后一页!"));
        }
    } else {
        platform::prompts().message(
            platform::Icon::Critical, QStringLiteral("提醒"), QStringLiteral("保存失败，请重试!"));
    }
    dropUntouchedCopy();
}

void ImageProcessCorrections::btnCancle_Click()
{
    const int n = m_host.currentPage();
    if (n >= 1 && n <= m_host.pageCount())
        m_host.ShowPage(n, true);
    dropUntouchedCopy();
}

} // namespace quality
