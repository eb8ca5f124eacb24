#pragma once
// What the parts of the quality-check window reach of its paging: the
// document under check, the page N in the view, and the view itself. The
// paging part implements it; the correction, page-file and band parts are
// given it and reach nothing else of the paging.
#include <QString>

class Document;

namespace viewer {
class PageView;
}

namespace quality {

class ImageProcessPages {
public:
    virtual ~ImageProcessPages() = default;

    // The view Img, in which every correction works.
    virtual viewer::PageView& view() = 0;
    // Fits the whole page to the view.
    virtual void fitView() = 0;

    virtual Document& document() = 0;
    virtual int pageCount() const = 0;
    // The page file of page n of the document.
    virtual QString pagePath(int n) const = 0;
    // True when the view holds the image of page n as ShowPage loaded it.
    virtual bool viewShows(int n) const = 0;

    // N, the page in the view.
    virtual int currentPage() const = 0;
    virtual void setCurrentPage(int n) = 0;

    // Loads page n into the view (N unchanged). A failure to load is told
    // in its box; with tellFailure false (a command that has told the
    // operator already) it is only logged.
    virtual void ShowPage(int n, bool tellFailure) = 0;
    // Fits the view and sets the navigation buttons and the page box to n.
    virtual void UpdatePageNavigation(int n) = 0;
    // "总页数：" and the page count.
    virtual void showPageCount() = 0;
};

} // namespace quality
