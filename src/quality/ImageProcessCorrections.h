#pragma once
// The corrections of the quality-check window, with save-and-next and undo:
// everything that changes the page in view. In single-page mode each
// correction changes the image in the view only, until "保存并下一页[F]"
// writes it over the page file; in batch mode the operator picks pages in
// frmPageArea and every chosen page is loaded, corrected and saved over its
// own file at once.
//
// It owns the untouched copy of the page in view (ImagSF, kept by the text
// darker and lighter steps), their threshold FontBlackValue and the clean-up
// control sf; the paging drops the copy through dropUntouchedCopy whenever
// it loads a page.
#include "imaging/CleanUpControl.h"
#include "imaging/ImageControl.h"

#include <QString>

#include <functional>

class QWidget;

namespace ui {
struct CommandTrap;
}

namespace quality {

class ImageProcessCommands;
class ImageProcessModes;
class ImageProcessPages;
class ImageProcessPanel;

class ImageProcessCorrections {
public:
    // dialogParent owns the page, punch-hole and question dialogs.
    ImageProcessCorrections(const ImageProcessPanel& panel, ImageProcessCommands& commands,
        ImageProcessPages& pages, const ImageProcessModes& modes, QWidget* dialogParent);

    void dropUntouchedCopy();

private:
    using Operation = std::function<void(imaging::ImageControl&)>;
    // Binds the button named name to handler, its failures told with its
    // own box.
    void bind(const ImageProcessPanel& panel, const char* name, const ui::CommandTrap& trap,
        const std::function<void()>& handler);

    // Single-page mode: the operation on the view. Batch mode: on every
    // page chosen in frmPageArea, each saved over its own file at once.
    void correct(const Operation& op, bool hourglass = true);
    void correctChosenPages(const Operation& op, bool hourglass);
    // "该功能只支持黑白图像！是否继续操作？" for a page deeper than 1 bit; false on No.
    bool confirmBlackAndWhite();
    void RotateImage(int iRotate);
    void RemoveBlobFromImage(int iSelectIndex);
    void RemoveLineFromImage();
    void textStep(bool darker);

    void btnBlobRemoval_Click();
    void btnLineRemoval_Click();
    void btnSaveGotoNextPage_Click();
    void btnCancle_Click();

    ImageProcessCommands& m_commands;
    ImageProcessPages& m_pages;
    const ImageProcessModes& m_modes;
    QWidget* m_dialogParent;
    int FontBlackValue = 0;
    imaging::ImageControl m_imagSF; // ImagSF, the untouched copy
    imaging::CleanUpControl m_sf;
};

} // namespace quality
