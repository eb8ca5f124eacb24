#pragma once
// Delete, split and merge of the quality-check window, on the document and
// the page in view that the paging gives. It owns the work images of split
// (ImgCrop) and merge (ImgInsert, the other page); the merge canvas is the
// window's work image ImgMerge.
#include "imaging/ImageControl.h"

class QWidget;

namespace quality {

class ImageProcessCommands;
class ImageProcessPages;
class ImageProcessPanel;

class ImageProcessPageFiles {
public:
    // dialogParent owns the split and merge dialogs.
    ImageProcessPageFiles(const ImageProcessPanel& panel, ImageProcessCommands& commands,
        ImageProcessPages& pages, imaging::ImageControl& mergeCanvas, QWidget* dialogParent);

private:
    void btnDeletePage_Click();
    void btnSplitPage_Click();
    void btnMergePage_Click();

    ImageProcessPages& m_pages;
    imaging::ImageControl& m_imgMerge;
    QWidget* m_dialogParent;
    imaging::ImageControl m_imgInsert;
    imaging::ImageControl m_imgCrop;
};

} // namespace quality
