#pragma once
// The paging of the quality-check window: the document under check, N (the
// page in the view), the document name, the page total, the navigation
// buttons and the page box. It loads pages into the view and tells its host
// each time it does, so whoever keeps a copy of the page in view (the
// untouched copy of the text steps) drops it. The other parts reach the
// paging only through their own hosts, which the window forwards here.
#include <QString>

#include <memory>

class Document;
class QLabel;
class QLineEdit;
class QPushButton;

namespace viewer {
class PageView;
}

namespace quality {

class ImageProcessCommands;
class ImageProcessPanel;

class ImageProcessPaging {
public:
    class Host {
    public:
        // A page is about to be loaded into the view.
        virtual void pageLoaded() = 0;

    protected:
        ~Host() = default;
    };

    ImageProcessPaging(
        const ImageProcessPanel& panel, viewer::PageView& view, ImageProcessCommands& commands, Host& host);
    ~ImageProcessPaging();

    // Opens on document sDocName of the open batch, page 1 shown.
    void InitForm(const QString& sDocName);

    // Enter in the page box, as a command of the window.
    void pageBoxEnter();
    QLineEdit* pageBox() const { return m_txtCurPage; }

    // Fits the whole page to the view.
    void fitView();
    Document& document() { return *m_document; }
    int pageCount() const;
    // The page file of page n of the document.
    QString pagePath(int n) const;
    // True when the view holds the image of page n as ShowPage loaded it.
    bool viewShows(int n) const;

    // N, the page in the view.
    int currentPage() const { return CurrentPageNum; }
    void setCurrentPage(int n) { CurrentPageNum = n; }

    // Loads page n into the view (N unchanged). A failure to load is told
    // in its box; with tellFailure false (a command that has told the
    // operator already) it is only logged.
    void ShowPage(int n, bool tellFailure);
    // Fits the view and sets the navigation buttons and the page box to n.
    void UpdatePageNavigation(int n);
    // "总页数：" and the page count.
    void showPageCount();

private:
    void btnPrePage_Click();
    void btnNextPage_Click();
    void txtCurPage_Enter();

    viewer::PageView& m_img;
    ImageProcessCommands& m_commands;
    Host& m_host;
    std::unique_ptr<Document> m_document;
    int CurrentPageNum = 0;
    QLabel* m_txtDocName;
    QLabel* m_lblPageCount;
    QLineEdit* m_txtCurPage;
    QPushButton* m_btnPrePage;
    QPushButton* m_btnNextPage;
};

} // namespace quality
