/*
 * A dialog that previews one of three corrections of a source image while its slider moves.
 * InitForm picks the kind, sets the slider's range and start value, and draws the first preview.
 * Each slider change then reruns that kind's worker from m_imgSource into the preview view m_img,
 * so successive moves never stack. OK copies the preview image and the slider value into
 * AdjustValue, AdjusttedHDIB and bAdjustted, and done releases both images however the dialog
 * closes.
 */
#include "viewer/frmAdjustValue.h"

#include "platform/AppFolder.h"
#include "platform/Prompts.h"
#include "platform/Twips.h"
#include "store/mdlLog.h"
#include "ui/CommandTrap.h"
#include "viewer/PageCorrections.h"
#include "viewer/PageView.h"
#include "viewer/Viewport.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <stdexcept>

namespace {

// One row per kind: the window caption, the slider range and the value the slider starts at.
struct Kind {
    const char* caption;
    int minimum, maximum, start;
};

// Kinds 1..3. The start value of contrast and brightness is 1, not 0.
const Kind kKinds[] = {
    { "调整背景", -100, 100, 1 },
    { "调整亮度", -100, 100, 1 },
    { "调整文字深浅", 1, 255, 170 },
};

} // namespace

frmAdjustValue::frmAdjustValue(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_label(new QLabel(QStringLiteral("调整值："), this))
    , m_sValue(new QSlider(Qt::Horizontal, this))
    , m_img(new viewer::PageView(0, this))
    , m_cmdOK(new QPushButton(QStringLiteral("确定"), this))
    , m_cmdCancel(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("frmAdjustValue"));
    setWindowTitle(QStringLiteral("调整"));
    m_label->setObjectName(QStringLiteral("Label1"));
    m_sValue->setObjectName(QStringLiteral("SValue"));
    m_img->setObjectName(QStringLiteral("Img"));
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Neither button is auto-default, so Enter does not press either one.
    m_cmdOK->setAutoDefault(false);
    m_cmdCancel->setAutoDefault(false);

    m_label->setGeometry(platform::twipsToWholePixels(120), platform::twipsToWholePixels(180),
        platform::twipsToWholePixels(900), platform::twipsToWholePixels(300));
    m_sValue->setGeometry(platform::twipsToWholePixels(1080), platform::twipsToWholePixels(120),
        platform::twipsToWholePixels(7700), platform::twipsToWholePixels(420));
    m_img->setGeometry(platform::twipsToWholePixels(120), platform::twipsToWholePixels(660),
        platform::twipsToWholePixels(8760), platform::twipsToWholePixels(9000));
    m_cmdOK->setGeometry(platform::twipsToWholePixels(5760), platform::twipsToWholePixels(9780),
        platform::twipsToWholePixels(1335), platform::twipsToWholePixels(420));
    m_cmdCancel->setGeometry(platform::twipsToWholePixels(7440), platform::twipsToWholePixels(9780),
        platform::twipsToWholePixels(1335), platform::twipsToWholePixels(420));
    // All positions and sizes are twip values turned into whole pixels; layoutControls later
    // stretches the slider and the preview to the window.
    resize(platform::twipsToWholePixels(9000), platform::twipsToWholePixels(10320));

    connect(m_sValue, &QSlider::valueChanged, this, &frmAdjustValue::sValueChanged);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmAdjustValue::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmAdjustValue::cmdCancel_Click);
}

frmAdjustValue::~frmAdjustValue() = default;

void frmAdjustValue::InitForm(int iAdjustType)
{
    ui::CommandTrap trap(
        platform::Icon::None, QStringLiteral("初始化窗体时失败 [错误-"), QStringLiteral("]"));
    trap.run([&] {
        // Stored before the range check, so an out-of-range kind leaves sValueChanged doing
        // nothing.
        m_adjustType = iAdjustType;
        if (iAdjustType < kContrast || iAdjustType > kTextDarkness)
            return;
        // Kinds count from 1, so the table is read at iAdjustType - 1.
        const Kind& k = kKinds[iAdjustType - 1];
        setWindowTitle(QString::fromUtf8(k.caption));
        // The range is set quietly; setting the start value is the change
        // that draws the first preview.
        {
            // Blocking keeps the range change from previewing at a clamped in-between value. For
            // example, a slider left at 170 by text darkness drops silently to 100 when contrast
            // sets its maximum.
            const QSignalBlocker quiet(m_sValue);
            m_sValue->setMinimum(k.minimum);
            m_sValue->setMaximum(k.maximum);
        }
        // setValue emits nothing when the value is unchanged, so that case calls sValueChanged
        // itself; either way exactly one preview is drawn.
        if (m_sValue->value() == k.start)
            sValueChanged();
        else
            m_sValue->setValue(k.start);
    });
}

void frmAdjustValue::sValueChanged()
{
    switch (m_adjustType) {
    case kContrast:
        AdjustContrast();
        break;
    case kBrightness:
        AdjustBrightness();
        break;
    case kTextDarkness:
        AdjustFontBlack();
        break;
    default:
        break;
    }
}

namespace {

// Runs one preview worker; a failure is logged and told, and the dialog
// stays open with the slider at its new value.
template <typename Work> void preview(const char* logName, const char* boxText, Work work)
{
    ui::CommandTrap trap(platform::Icon::Critical, QString::fromUtf8(boxText));
    trap.title = QStringLiteral("错误");
    trap.log = [logName](const QString& why) {
        // Log lines read "<logName>-Err:" plus the reason, with frmAdjustValue as their source.
        mdlLog::WriteLog(
            QString::fromLatin1(logName) + QStringLiteral("-Err:") + why, QStringLiteral("frmAdjustValue"));
    };
    trap.run([&] {
        platform::WaitCursor wait;
        work();
    });
}

} // namespace

void frmAdjustValue::AdjustContrast()
{
    preview("AdjustContrast", "调整背景出错,错误：", [this] {
        // Contrast and brightness share previewLevels and differ only in the mode number passed
        // with the slider value; the result is written into the preview's own control.
        viewer::PageCorrections::previewLevels(m_imgSource, m_img->control(), 1, m_sValue->value());
        m_img->imageChanged();
    });
}

void frmAdjustValue::AdjustBrightness()
{
    preview("AdjustBrightness", "调整亮度出错,错误：", [this] {
        viewer::PageCorrections::previewLevels(m_imgSource, m_img->control(), 2, m_sValue->value());
        m_img->imageChanged();
    });
}

void frmAdjustValue::AdjustFontBlack()
{
    preview("AdjustFontBlack", "调整字体深浅出错,错误：", [this] {
        namespace pc = viewer::PageCorrections;
        // The worker gets a fresh copy of the source each time, so the preview shows the current
        // value applied once to the original.
        m_sf.loadHandle(m_imgSource.copyHandle());
        m_sf.textDarkness(pc::textDarknessOptions(m_sValue->value(), pc::kViewerCleanUp));
        m_img->control().assignHandle(m_sf.resultHandle(false));
        m_img->imageChanged();
    });
}

void frmAdjustValue::cmdOK_Click()
{
    ui::CommandTrap trap(
        platform::Icon::None, QStringLiteral("保存调整结果时失败 [错误-"), QStringLiteral("]"));
    trap.run([&] {
        const int value = m_sValue->value();
        // The throw ends the lambda before any result is set or the dialog is accepted.
        if (!m_img->control().hasImage())
            throw std::runtime_error("没有预览图像");
        // The copy is taken before any field is set, so a failing copy leaves all three unchanged.
        imaging::PixHandle copy = m_img->control().copyHandle();
        AdjustValue = value;
        AdjusttedHDIB = std::move(copy);
        bAdjustted = true;
        // accept comes last, so the results are in place before done() releases the images.
        accept();
    });
}

void frmAdjustValue::cmdCancel_Click()
{
    bAdjustted = false;
    reject();
}

void frmAdjustValue::done(int r)
{
    QDialog::done(r);
    // Runs after QDialog::done whatever the result, so the images are released on OK, Cancel and
    // Escape alike; OK has already copied what it keeps.
    m_imgSource.load(QString());
    m_imgSource.clearPicture();
    m_img->unload();
}

void frmAdjustValue::keyPressEvent(QKeyEvent* e)
{
    // "取消" is the window's cancel button.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        // Escape goes through the button, so cmdCancel_Click clears bAdjustted; QDialog's own
        // Escape handling would call reject directly.
        m_cmdCancel->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmAdjustValue::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    layoutControls();
}

// The slider and the preview follow the window's width, the preview its
// height too, leaving the bottom strip to the buttons, which keep their
// distance from the left and from the bottom edge.
void frmAdjustValue::layoutControls()
{
    const int margin = platform::twipsToWholePixels(100);
    const int inner = width();
    const int innerH = height();
    // Each width runs from the control's left edge to one margin before the window's right edge;
    // std::max(..., 1) keeps the sizes positive in a window too small for them.
    m_sValue->resize(std::max(inner - m_sValue->x() - margin, 1), m_sValue->height());
    const int previewH = std::max(innerH - m_img->y() - m_cmdOK->height() - margin, 1);
    m_img->resize(std::max(inner - m_img->x() - margin, 1), previewH);
    // The buttons sit half a margin below the preview and keep their own x.
    const int buttonsTop = m_img->y() + previewH + margin / 2;
    m_cmdOK->move(m_cmdOK->x(), buttonsTop);
    m_cmdCancel->move(m_cmdCancel->x(), buttonsTop);
    // Refit after each resize so that the whole page fills the new preview area.
    m_img->zoomToFit(viewer::Viewport::kFitWholePage);
}
