#pragma once
// The paging of the quality-check window: the document under check, N (the
// page in the view), the document name, the page total, the navigation
// buttons and the page box. It loads pages into the view and tells whoever
// keeps a copy of the page in view (the untouched copy of the text steps)
// that a page was loaded.
#include "quality/ImageProcessPages.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quality {

class ImageProcessCommands;
class ImageProcessPanel;

class ImageProcessPaging : public ImageProcessPages {
public:
    ImageProcessPaging(const ImageProcessPanel& panel, viewer::PageView& view, ImageProcessCommands& commands,
        std::function<void()> pageLoaded);
    ~ImageProcessPaging() override;

    // Opens on document sDocName of the open batch, page 1 shown.
    void InitForm(const QString& sDocName);

    // Enter in the page box, as a command of the window.
    void pageBoxEnter();
    QLineEdit* pageBox() const { return m_txtCurPage; }

    viewer::PageView& view() override { return m_img; }
    void fitView() override;
    Document& document() override { return *m_document; }
    int pageCount() const override;
    QString pagePath(int n) const override;
    bool viewShows(int n) const override;
    int currentPage() const override { return CurrentPageNum; }
    void setCurrentPage(int n) override { CurrentPageNum = n; }
    void ShowPage(int n, bool tellFailure) override;
    void UpdatePageNavigation(int n) override;
    void showPageCount() override;

private:
    void btnPrePage_Click();
    void btnNextPage_Click();
    void txtCurPage_Enter();

    viewer::PageView& m_img;
    ImageProcessCommands& m_commands;
    std::function<void()> m_pageLoaded;
    std::unique_ptr<Document> m_document;
    int CurrentPageNum = 0;
    QLabel* m_txtDocName;
    QLabel* m_lblPageCount;
    QLineEdit* m_txtCurPage;
    QPushButton* m_btnPrePage;
    QPushButton* m_btnNextPage;
};

} // namespace quality
