#pragma once
// frmImageProcess: the quality-check window. One document of the open batch,
// shown page by page in its own view Img, fitted to the window. In
// single-page mode (opIPType(0)) a correction, cut or erase changes only the
// image in the view: "保存并下一页[F]" writes it over the page file, "撤消[H]",
// any page change and closing drop it. In batch mode (opIPType(1)) a
// correction asks for pages and saves each at once. Delete, split and merge
// change the page list and the page files at once, in either mode.
//
// The opener makes a fresh window per check, calls InitForm with the
// archive number, shows it maximised and modal, and afterwards reloads the
// document from disk: everything kept is on disk by then. Restored, the
// window fits its screen, title bar included.
//
// Nothing is written over a page file unless the view holds the image of
// that page (a page that did not load is never written). While a command
// runs the window refuses its buttons, keys and bands, and what the operator
// pressed meanwhile is dropped when it ends, never run afterwards.
//
// The window is made of parts, each owning its state: the panel (its
// controls and layout), the commands (one at a time, each in its trap), the
// paging (the document, N, the page box), the modes, the corrections (with
// save and undo), the page files, the band and the keys. A part reaches the
// window only through its Host, which the window implements privately by
// forwarding to the part that does it. The window itself holds the view,
// the status bar, the work image the erase and the merge share, and "退出 ".
// The members and the part that does each:
//   InitForm                   ImageProcessPaging, then ImageProcessPanel widens
//   DeleteSelectBlobFromImage  ImageProcessBand
//   fitView                    ImageProcessPaging
//   document                   ImageProcessPaging
//   pageCount                  ImageProcessPaging
//   pagePath                   ImageProcessPaging
//   viewShows                  ImageProcessPaging
//   currentPage                ImageProcessPaging
//   setCurrentPage             ImageProcessPaging
//   ShowPage                   ImageProcessPaging
//   UpdatePageNavigation       ImageProcessPaging
//   showPageCount              ImageProcessPaging
//   pageBoxEnter               ImageProcessPaging
//   pageLoaded                 ImageProcessCorrections (drops the untouched copy)
//   the layout on a resize     ImageProcessPanel, then the view and the status bar
//   "退出 ", Esc, the close box  the window itself
#include "imaging/ImageControl.h"
#include "quality/ImageProcessBand.h"
#include "quality/ImageProcessCorrections.h"
#include "quality/ImageProcessKeyboard.h"
#include "quality/ImageProcessPageFiles.h"
#include "quality/ImageProcessPaging.h"

#include <QDialog>
#include <QString>

#include <memory>

class QStatusBar;

namespace viewer {
class PageView;
}

namespace quality {
class ImageProcessCommands;
class ImageProcessModes;
class ImageProcessPanel;
} // namespace quality

class frmImageProcess : public QDialog,
                        private quality::ImageProcessPaging::Host,
                        private quality::ImageProcessCorrections::Host,
                        private quality::ImageProcessPageFiles::Host,
                        private quality::ImageProcessBand::Host,
                        private quality::ImageProcessKeyboard::Host {
    Q_OBJECT
public:
    explicit frmImageProcess(QWidget* parent = nullptr);
    ~frmImageProcess() override;

    // Opens the window on document sDocName of the open batch, page 1 shown.
    void InitForm(const QString& sDocName);
    // Erases the band of the view with the erase colour; true on success.
    bool DeleteSelectBlobFromImage();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The paging, for ImageProcessCorrections::Host (no document and no
    // showPageCount), ImageProcessPageFiles::Host (no fitView) and
    // ImageProcessBand::Host (fitView only).
    void fitView() override;
    Document& document() override;
    int pageCount() const override;
    QString pagePath(int n) const override;
    bool viewShows(int n) const override;
    int currentPage() const override;
    void setCurrentPage(int n) override;
    void ShowPage(int n, bool tellFailure) override;
    void UpdatePageNavigation(int n) override;
    void showPageCount() override;
    // ImageProcessPaging::Host
    void pageLoaded() override;
    // ImageProcessKeyboard::Host
    void pageBoxEnter() override;

    void layoutWindow();
    // The restored (not maximised) window, frame included, within the
    // available part of its screen: sized down and moved in where needed.
    void fitRestoredIntoScreen();
    void btnExit_Click();

    viewer::PageView* m_img = nullptr; // Img
    QStatusBar* m_sBar = nullptr;
    // ImgMerge: the erase worker's canvas and the merge canvas.
    imaging::ImageControl m_imgMerge;

    std::unique_ptr<quality::ImageProcessCommands> m_commands;
    std::unique_ptr<quality::ImageProcessPanel> m_panel;
    std::unique_ptr<quality::ImageProcessPaging> m_paging;
    std::unique_ptr<quality::ImageProcessModes> m_modes;
    std::unique_ptr<quality::ImageProcessCorrections> m_corrections;
    std::unique_ptr<quality::ImageProcessPageFiles> m_pageFiles;
    std::unique_ptr<quality::ImageProcessBand> m_band;
    std::unique_ptr<quality::ImageProcessKeyboard> m_keyboard;
};
