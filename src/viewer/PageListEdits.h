#pragma once
// PageListEdits: the page-list edits of ImageView (move by number or by a
// drop, insert, append, delete, split and merge) and the start of the
// outside editor, with their boxes, log lines and the shifts of the view
// images that spare a reload. Split and merge take the selected page from
// the image on screen, so unsaved corrections go into their result, and
// refuse when the selected view does not show the selected page. The files
// and "Doc.dat" are written by PageEdits (store), which saves the list
// before it deletes anything and puts everything back on failure; this
// class brings the views up to date afterwards through the paging. It owns
// the hidden work images of the edits.
#include "imaging/ImageControl.h"

#include <QString>

#include <utility>
#include <vector>

class QWidget;

namespace viewer {

class PageView;
class PageViews;
class ViewerPaging;
struct WorkImages;

class PageListEdits {
public:
    // dialogParent: the window of the split and merge dialogs.
    PageListEdits(QWidget& dialogParent, PageViews& views, ViewerPaging& paging, WorkImages& work);

    void MovePage(int InsertBefore);
    void ImgView_DragDrop(int Index, PageView* Source);
    void RefreshMovedPage(int Index, int Source);
    // allPages: every page of the file (IsInsertAllPage, IsAppendAllPage),
    // otherwise its first.
    bool InsertIntoPage(const QString& sSourceFile, bool allPages);
    bool AppendPage(const QString& sSourceFile, bool allPages);
    void RefreshAppendedPage();
    bool DeletePage();
    void RefreshDeletedPage();
    bool CheckPageNumber(int n, bool showBox);
    void ReleaseWorkImages();

    void IO_SplitPage();
    void IO_MergePage();
    // Starts sExeFilePath with the selected page's file as its one argument
    // (no shell); true when started. It does not wait.
    bool IO_ModifyPage(const QString& sExeFilePath);

    // After view `source` was dropped on view `target` and the page moved
    // before the target's page: each pair (view, from) gives a view that
    // takes the image view `from` had. Views in between shift by one towards
    // the source; the dragged image lands where its page now stands.
    static std::vector<std::pair<int, int>> dropShift(int source, int target);

private:
    void refillPageBox();
    // The image view `from` had goes into `to` (a copy), fitted to the page
    // and marked as showing the page of its tag.
    void takeImage(PageView& to, const PageView& from);

    QWidget& m_parent;
    PageViews& m_views;
    ViewerPaging& m_paging;
    WorkImages& m_work;
    imaging::ImageControl m_imgTemp;
    imaging::ImageControl m_imgCrop;
    imaging::ImageControl m_imgInsert;
    imaging::ImageControl m_imgDelete;
    imaging::ImageControl m_imgPageCount;
};

} // namespace viewer
