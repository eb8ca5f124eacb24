// The rubber band of the quality-check window: with "剪切" the page in the view
// is cut down to the band, with "擦除" the band is erased with the erase colour,
// and after "更换" the next erase band becomes the erase colour instead. Like
// every single-page change, only the image in the view changes.
#include "quality/frmImageProcess.h"

#include "platform/AppFolder.h"
#include "platform/Prompts.h"
#include "platform/Twips.h"
#include "store/mdlImageProcess.h"
#include "store/mdlLog.h"
#include "viewer/BandAction.h"
#include "viewer/BandErase.h"
#include "viewer/PageView.h"

#include <QPushButton>
#include <QRadioButton>

void frmImageProcess::Img_MouseDown(int /*button*/, int /*shift*/, float x, float y)
{
    // A page command in progress takes no band.
    if (m_busy)
        return;
    m_img->setRubberBand(true, platform::twipsToBandPixels(x), platform::twipsToBandPixels(y), 0);
    IsBandDrawing = true;
}

void frmImageProcess::Img_MouseMove(int /*button*/, int /*shift*/, float x, float y)
{
    if (IsBandDrawing && !m_busy)
        m_img->updateRubberBand(platform::twipsToBandPixels(x), platform::twipsToBandPixels(y));
}

void frmImageProcess::Img_MouseUp(int /*button*/, int /*shift*/, float /*x*/, float /*y*/)
{
    if (!IsBandDrawing)
        return;
    IsBandDrawing = false;
    command([this] {
        try {
            if (m_img->rubberBandWidthPx() > 2 && m_img->rubberBandHeightPx() > 2)
                runBand();
        } catch (const std::exception& e) {
            IsPickColor = false;
            platform::prompts().message(platform::Icon::Critical, QStringLiteral("错误"),
                QStringLiteral("清除选择/剪取的内容,错误：") + QString::fromUtf8(e.what()));
        }
        m_img->setRubberBand(false, 0, 0, 0);
        m_img->imageChanged();
        fitView();
    });
}

void frmImageProcess::runBand()
{
    imaging::ImageControl& view = m_img->control();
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

bool frmImageProcess::DeleteSelectBlobFromImage()
{
    try {
        viewer::eraseBandWithSample(m_img->control(), m_imgMerge, m_imgReplace->control());
        return true;
    } catch (const std::exception& e) {
        mdlLog::WriteLog(QStringLiteral("frmImageProcess-DeleteSelectBlobFromImage Err:")
                + QString::fromUtf8(e.what()) + QStringLiteral(" Img.hDIB=")
                + QString::number(reinterpret_cast<quintptr>(m_img->control().handle().get())),
            platform::appTitle());
        return false;
    }
}

void frmImageProcess::optCur_Click()
{
    m_btnChangeColor->setEnabled(m_optDelete->isChecked());
    m_img->setFocus();
}

void frmImageProcess::optDelete_Click()
{
    m_btnChangeColor->setEnabled(m_optDelete->isChecked());
    m_img->setFocus();
}

void frmImageProcess::btnChangeColor_Click()
{
    IsPickColor = true;
    m_img->setFocus();
}
