/*
 * Finds the two mode radio buttons and the single-page-only controls on the panel by name, and
 * binds both radios to one command that enables or disables those controls. batchMode reads the
 * second radio's checked state on each call, so no mode is stored here.
 */
#include "quality/ImageProcessModes.h"

#include "quality/ImageProcessCommands.h"
#include "quality/ImageProcessPanel.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace quality {

ImageProcessModes::ImageProcessModes(const ImageProcessPanel& panel, ImageProcessCommands& commands)
    : m_opIPType { panel.control<QRadioButton>("opIPType(0)"), panel.control<QRadioButton>("opIPType(1)") }
{
    m_singlePageOnly << panel.control<QGroupBox>("FrameDrop");
    for (const char* name : { "btnAddBlack", "btnSubBlack", "btnSaveGotoNextPage", "btnCancle" })
        m_singlePageOnly << panel.control<QPushButton>(name);
    for (QRadioButton* mode : m_opIPType)
        commands.bind(mode,
            ImageProcessCommands::trap(QStringLiteral("opIPType_Click"), QStringLiteral("切换处理方式")),
            [this] { opIPType_Click(); });
}

bool ImageProcessModes::batchMode() const
{
    return m_opIPType[1]->isChecked();
}

void ImageProcessModes::opIPType_Click()
{
    // Both radios share this handler, so a click on either one applies the state the radios now
    // show.
    const bool single = !batchMode();
    for (QWidget* w : m_singlePageOnly)
        w->setEnabled(single);
}

} // namespace quality
