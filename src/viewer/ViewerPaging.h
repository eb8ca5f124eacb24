#pragma once
// ViewerPaging: the viewer's paging. It owns the bound document, the
// selected page (SelectedPageNum) and the page box cboPage; it fills the
// shown views with the selected page and its group, pages by groups and
// enables the paging buttons. The view mode, the zoom box, the layout and
// the viewer's signals are its host's (Host).
//
// A view shows a page when its tag is that page's number; the selected view
// and SelectedPageNum never part (selectView).
#include "store/Document.h"

#include <QObject>
#include <QString>

#include <memory>

class QComboBox;

namespace viewer {

class PageView;
class PageViews;
class ViewerToolbar;

class ViewerPaging : public QObject {
public:
    class Host {
    public:
        virtual int viewMode() const = 0;
        // The zoom box shows the selected view's factor.
        virtual void showZoomText() = 0;
        // Lays the views out again (ClearAll).
        virtual void relayout() = 0;
        // SelectedPageNumEvent, after a selection that did not fail.
        virtual void pageSelected() = 0;
        // PageViewType(0), by ClearAll.
        virtual void viewsCleared() = 0;

    protected:
        ~Host() = default;
    };

    ViewerPaging(PageViews& views, ViewerToolbar& toolbar, Host& host);

    void LoadImage(const QString& sDocName, int iSelectedPageNum);
    void SelectPage(int iPageNum);
    void NextPage();
    void PrePage();
    void ClearAll();
    // ClearAll, and no document bound any more: the page box lists nothing,
    // so no paging reaches the list of a document that is gone.
    void CloseDocument();
    int PageCount() const;
    std::shared_ptr<::Document> document() const { return m_document; }
    int selectedPageNum() const { return m_selectedPageNum; }
    // Pages shown at once in the view mode.
    int viewsShown() const;

    // Loads page n into view (its tag names n even when the file fails).
    void LoadImagePage(PageView& view, int n);
    // Unloads view and empties its tag.
    void emptyView(PageView& view);

    // The path of the selected page's file ("" without one).
    QString selectedPagePath() const;
    // True while the selected view holds an image of SelectedPageNum loaded
    // from the file that page names now: the one view a writer may save.
    bool selectedViewShowsSelectedPage() const;

    // A release or click on view i: it becomes the selected view, and the
    // page it shows the selected page.
    void selectView(int i);
    // After an edit that shifted the views' images: view viewIndex and page
    // become the selection, shown in the page box, the highlight and the
    // paging buttons.
    void showSelection(int viewIndex, int page);
    // The entries of the page box (1 .. count).
    int listedPages() const;
    // The page box lists 1 .. PageCount() again.
    void refillPageBox();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowOnePageView(int n);
    void showPageGroup(int n);
    void updatePagingButtons();
    void fillPageBox(int count);
    void setPageBoxText(int n);
    void pageBoxChosen(const QString& text);

    PageViews& m_views;
    ViewerToolbar& m_toolbar;
    Host& m_host;
    QComboBox* m_cboPage;
    // "N" while the box is changed by the program: its own activation is
    // not the operator's choice then.
    QString m_cboPageTag;
    std::shared_ptr<::Document> m_document;
    int m_selectedPageNum = -1;
};

} // namespace viewer
