#pragma once
// Delete, split and merge of the quality-check window, on the document, N
// and the page files that its host gives and the image in the view. It owns
// the work images of split (ImgCrop) and merge (ImgInsert, the other page);
// the merge canvas is the window's work image ImgMerge.
#include "imaging/ImageControl.h"

#include <QString>

class Document;
class QWidget;

namespace viewer {
class PageView;
}

namespace quality {

class ImageProcessCommands;
class ImageProcessPanel;

class ImageProcessPageFiles {
public:
    class Host {
    public:
        // The document under check.
        virtual Document& document() = 0;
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
        // "总页数：" and the page count.
        virtual void showPageCount() = 0;

    protected:
        ~Host() = default;
    };

    // Split and merge take the image in view; dialogParent owns the split
    // and merge dialogs.
    ImageProcessPageFiles(const ImageProcessPanel& panel, ImageProcessCommands& commands,
        viewer::PageView& view, imaging::ImageControl& mergeCanvas, Host& host, QWidget* dialogParent);

private:
    void btnDeletePage_Click();
    void btnSplitPage_Click();
    void btnMergePage_Click();

    viewer::PageView& m_view;
    Host& m_host;
    imaging::ImageControl& m_imgMerge;
    QWidget* m_dialogParent;
    imaging::ImageControl m_imgInsert;
    imaging::ImageControl m_imgCrop;
};

} // namespace quality
