#pragma once
// The two modes of the quality-check window, opIPType(0) "单页处理" (at
// start) and opIPType(1) "批量处理". In batch mode the controls that only
// make sense on the page in view (the band group, the text steps, save and
// undo) are disabled; nothing else changes.
#include <QList>

class QRadioButton;
class QWidget;

namespace quality {

class ImageProcessCommands;
class ImageProcessPanel;

class ImageProcessModes {
public:
    ImageProcessModes(const ImageProcessPanel& panel, ImageProcessCommands& commands);

    bool batchMode() const;

private:
    void opIPType_Click();

    QRadioButton* m_opIPType[2];
    // Enabled in single-page mode only.
    QList<QWidget*> m_singlePageOnly;
};

} // namespace quality
