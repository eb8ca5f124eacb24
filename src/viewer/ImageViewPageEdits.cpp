// The page-list edits, split, merge and the outside editor: PageListEdits'.
#include "viewer/ImageView.h"

#include "viewer/PageListEdits.h"

namespace viewer {

// Each edit here builds a fresh PageListEdits over this view and passes its arguments on
// unchanged. The helper is a temporary that lives only for the one call, so nothing it holds
// carries over to the next edit; whatever persists must be kept by ImageView itself.
void ImageView::MovePage(int InsertBefore)
{
    PageListEdits(*this).MovePage(InsertBefore);
}

void ImageView::ImgView_DragDrop(int Index, PageView* Source)
{
    PageListEdits(*this).ImgView_DragDrop(Index, Source);
}

void ImageView::RefreshMovedPage(int Index, int Source)
{
    PageListEdits(*this).RefreshMovedPage(Index, Source);
}

// The bool methods return whatever PageListEdits reports for the same operation, with no added
// checks on this side.
bool ImageView::InsertIntoPage(const QString& sSourceFile)
{
    return PageListEdits(*this).InsertIntoPage(sSourceFile);
}

bool ImageView::AppendPage(const QString& sSourceFile)
{
    return PageListEdits(*this).AppendPage(sSourceFile);
}

void ImageView::RefreshAppendedPage()
{
    PageListEdits(*this).RefreshAppendedPage();
}

bool ImageView::DeletePage()
{
    return PageListEdits(*this).DeletePage();
}

void ImageView::RefreshDeletedPage()
{
    PageListEdits(*this).RefreshDeletedPage();
}

// showBox is passed through as given. Whether a message box appears for a bad number is decided
// inside PageListEdits.
bool ImageView::CheckPageNumber(int n, bool showBox)
{
    return PageListEdits(*this).CheckPageNumber(n, showBox);
}

void ImageView::ReleaseWorkImages()
{
    PageListEdits(*this).ReleaseWorkImages();
}

void ImageView::IO_SplitPage()
{
    PageListEdits(*this).IO_SplitPage();
}

void ImageView::IO_MergePage()
{
    PageListEdits(*this).IO_MergePage();
}

// The editor's executable path is forwarded as given, and its result is returned as PageListEdits
// reports it.
bool ImageView::IO_ModifyPage(const QString& sExeFilePath)
{
    return PageListEdits(*this).IO_ModifyPage(sExeFilePath);
}

} // namespace viewer
