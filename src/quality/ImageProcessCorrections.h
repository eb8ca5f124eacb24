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
// control sf; the window drops the copy through dropUntouchedCopy whenever
// its paging loads a page. The page in view and N are its host's.
#include "imaging/CleanUpControl.h"
#include "imaging/ImageControl.h"

#include <QString>

#include <functional>

class QWidget;

namespace ui {
struct CommandTrap;
}

namespace viewer {
class PageView;
}

namespace quality {

class ImageProcessCommands;
class ImageProcessModes;
class ImageProcessPanel;

class ImageProcessCorrections {
public:
    class Host {
    public:
        // Fits the whole page to the view.
        virtual void fitView() = 0;
        virtual int pageCount() const = 0;
        // The page file of page n of the document.
        virtual QString pagePath(int n) const = 0;
        // True when the view holds the image of page n as ShowPage loaded it.
        virtual bool viewShows(int n) const = 0;
        // N, the page in the view.
        virtual int currentPage() const = 0;
        virtual void setCurrentPage(int n) = 0;
        // Loads page n into the view (N unchanged); a failure to load is
        // told in its box (tellFailure) or only logged.
        virtual void ShowPage(int n, bool tellFailure) = 0;
        // Fits the view and sets the navigation buttons and the page box to n.
        virtual void UpdatePageNavigation(int n) = 0;

    protected:
        ~Host() = default;
    };

    // Every correction works in view; dialogParent owns the page, punch-hole
    // and question dialogs.
    ImageProcessCorrections(const ImageProcessPanel& panel, ImageProcessCommands& commands,
        viewer::PageView& view, const ImageProcessModes& modes, Host& host, QWidget* dialogParent);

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
    viewer::PageView& m_view;
    const ImageProcessModes& m_modes;
    Host& m_host;
    QWidget* m_dialogParent;
    int FontBlackValue = 0;
    imaging::ImageControl m_imagSF; // ImagSF, the untouched copy
    imaging::CleanUpControl m_sf;
};

} // namespace quality
