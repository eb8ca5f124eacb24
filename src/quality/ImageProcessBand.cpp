// The rubber band of the quality-check window: with "剪切" the page in the view
// is cut down to the band, with "擦除" the band is erased with the erase colour,
// and after "更换" the next erase band becomes the erase colour instead. Like
// every single-page change, only the image in the view changes.
#include "quality/ImageProcessBand.h"

#include "platform/AppFolder.h"
#include "platform/Prompts.h"
#include "platform/Twips.h"
#include "quality/ImageProcessCommands.h"
#include "quality/ImageProcessPanel.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlImageProcess.h"
#include "store/mdlLog.h"
#include "viewer/BandAction.h"
#include "viewer/BandErase.h"
#include "viewer/PageView.h"

#include <QPushButton>
#include <QRadioButton>

namespace quality {

ImageProcessBand::ImageProcessBand(const ImageProcessPanel& panel, ImageProcessCommands& commands,
    viewer::PageView& view, imaging::ImageControl& eraseCanvas, Host& host)
    : m_commands(commands)
    , m_view(view)
    , m_imgMerge(eraseCanvas)
    , m_host(host)
    , m_imgReplace(panel.control<viewer::PageView>("ImgReplace"))
    , m_optCur(panel.control<QRadioButton>("optCur"))
    , m_optDelete(panel.control<QRadioButton>("optDelete"))
    , m_btnChangeColor(panel.control<QPushButton>("btnChangeColor"))
{
    viewer::PageView* img = &m_view;
    QObject::connect(img, &viewer::PageView::mouseDown, img,
        [this](int button, int shift, float x, float y) { Img_MouseDown(button, shift, x, y); });
    QObject::connect(img, &viewer::PageView::mouseMove, img,
        [this](int button, int shift, float x, float y) { Img_MouseMove(button, shift, x, y); });
    QObject::connect(img, &viewer::PageView::mouseUp, img,
        [this](int button, int shift, float x, float y) { Img_MouseUp(button, shift, x, y); });
    const QString what = QStringLiteral("画选操作");
    m_commands.bind(m_optCur, ImageProcessCommands::trap(QStringLiteral("optCur_Click"), what),
        [this] { optCur_Click(); });
    m_commands.bind(m_optDelete, ImageProcessCommands::trap(QStringLiteral("optDelete_Click"), what),
        [this] { optDelete_Click(); });
    m_commands.bind(m_btnChangeColor,
        ImageProcessCommands::trap(QStringLiteral("btnChangeColor_Click"), what),
        [this] { btnChangeColor_Click(); });
}

// The window's load handler: the erase colour shared with the workspace.
void ImageProcessBand::Form_Load()
{
    const QString sample = platform::appFolder() + QStringLiteral("/ReplaceColor.tif");
    if (mdlFolderAndFile::FileExist(sample) && m_imgReplace->load(sample) == 0)
        m_imgReplace->zoomToFit(2);
}

void ImageProcessBand::Img_MouseDown(int /*button*/, int /*shift*/, float x, float y)
{
    // A page command in progress takes no band.
    if (m_commands.busy())
        return;
    m_view.setRubberBand(true, platform::twipsToBandPixels(x), platform::twipsToBandPixels(y), 0);
    IsBandDrawing = true;
}

void ImageProcessBand::Img_MouseMove(int /*button*/, int /*shift*/, float x, float y)
{
    if (IsBandDrawing && !m_commands.busy())
        m_view.updateRubberBand(platform::twipsToBandPixels(x), platform::twipsToBandPixels(y));
}

void ImageProcessBand::Img_MouseUp(int /*button*/, int /*shift*/, float /*x*/, float /*y*/)
{
    if (!IsBandDrawing)
        return;
    IsBandDrawing = false;
    ui::CommandTrap bandFailed = ImageProcessCommands::box(
        platform::Icon::Critical, QStringLiteral("错误"), QStringLiteral("清除选择/剪取的内容,错误："));
    bandFailed.restore = [this] { IsPickColor = false; };
    m_commands.run(
        ImageProcessCommands::trap(QStringLiteral("Img_MouseUp"), QStringLiteral("画选操作")), [&] {
            viewer::PageView& img = m_view;
            bandFailed.run([&] {
                if (img.rubberBandWidthPx() > 2 && img.rubberBandHeightPx() > 2)
                    runBand();
            });
            // Whatever the band did, it ends here.
            img.setRubberBand(false, 0, 0, 0);
            img.imageChanged();
            m_host.fitView();
        });
}

void ImageProcessBand::runBand()
{
    imaging::ImageControl& view = m_view.control();
    if (m_optCur->isChecked()) {
        viewer::BandAction::make(viewer::BandAction::kCutToBand, {})->run(view);
        return;
    }
    if (IsPickColor) {
        // The band becomes the erase colour, here and for the workspace.
        m_imgReplace->control().assignHandle(view.rubberBandImage());
        m_imgReplace->imageChanged();
        m_imgReplace->zoomToFit(2);
        mdlImageProcess::SaveImageEx2(m_imgReplace->control(),
            platform::appFolder() + QStringLiteral("/ReplaceColor.tif"), true, false);
        IsPickColor = false;
        return;
    }
    viewer::EraseSample erase;
    erase.hasSample = [this] { return m_imgReplace->control().hasImage(); };
    erase.eraseInside = [this](imaging::ImageControl&) { return DeleteSelectBlobFromImage(); };
    erase.askForSample = viewer::askForEraseSample;
    viewer::BandAction::make(viewer::BandAction::kErase, erase)->run(view);
}

// Catches its own failure: logged with the view's image handle, the view
// unchanged.
bool ImageProcessBand::DeleteSelectBlobFromImage()
{
    imaging::ImageControl& view = m_view.control();
    ui::CommandTrap failed;
    failed.showBox = false;
    failed.log = [&view](const QString& description) {
        mdlLog::WriteLog(QStringLiteral("frmImageProcess-DeleteSelectBlobFromImage Err:") + description
                + QStringLiteral(" Img.hDIB=")
                + QString::number(reinterpret_cast<quintptr>(view.handle().get())),
            platform::appTitle());
    };
    return failed.run([&] { viewer::eraseBandWithSample(view, m_imgMerge, m_imgReplace->control()); });
}

void ImageProcessBand::optCur_Click()
{
    m_btnChangeColor->setEnabled(m_optDelete->isChecked());
    m_view.setFocus();
}

void ImageProcessBand::optDelete_Click()
{
    m_btnChangeColor->setEnabled(m_optDelete->isChecked());
    m_view.setFocus();
}

void ImageProcessBand::btnChangeColor_Click()
{
    IsPickColor = true;
    m_view.setFocus();
}

} // namespace quality
