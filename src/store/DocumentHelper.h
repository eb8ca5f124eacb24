#pragma once
// DocumentHelper: the import and export worker of windows that have no image
// controls of their own (the start window's folder import, the export run).
// It carries four hidden work images and keeps nothing between calls except
// what those happen to hold; every member but CreateDocumentForImageFile
// empties them first. Its host window owns one instance and ends it with
// itself (calling Terminate).
#include "imaging/ImageControl.h"
#include "store/SaveAsDocument.h"

#include <QString>

class DocumentHelper {
public:
    // The caption of the invisible frame that holds the hidden images.
    static QString frameCaption() { return QStringLiteral("临时处理的Imaging控件"); }

    // Makes sDocumentName a document of the open batch from every page of
    // sFilePath (mdlImageProcess::CreateDocumentForImage).
    bool CreateDocumentForImageFile(const QString& sFilePath, const QString& sDocumentName);

    // Empties the hidden images, then exports document DocumentID under
    // NewDocumentID with ImgControl as work image
    // (mdlDocumentHelper::SaveAsDocument, which tells what is written and
    // logs its failures). A failure of its own gives false, nothing logged.
    bool SaveAsDocument(const QString& DocumentID, int SaveFileType, bool IsPageFile, int CompressionType,
        int CompressionRatios, const QString& SavePath, const QString& SubFolderType,
        const QString& NewDocumentID, const mdlDocumentHelper::PageWritten& pageWritten = {});

    // Removes page iPageNum from the multi-page image file sFileName. A
    // failure is logged "DocumentHelper-DeletePage-Err:…" and gives false.
    bool DeletePage(const QString& sFileName, int iPageNum);
    // mdlDocumentHelper::DeleteDocumentEx of it.
    bool DeleteDocumentForDocumentID(const QString& sDocumentID);
    // Page 1 of sFilePath, shrunk by ImageThumbSize (width and height divided,
    // remainder dropped), saved as JPEG to sFilePath + "_B". False after any
    // failure, nothing logged.
    bool CreateThumbnailImage(const QString& sFilePath, int ImageThumbSize);
    // Empties the hidden images and releases the program-wide state.
    void Terminate();

    imaging::ImageControl& ImgControl() { return m_imgControl; }
    imaging::ImageControl& ImgPageCount() { return m_imgPageCount; }

private:
    void emptyImages();

    imaging::ImageControl m_imgControl; // the work image of every member
    imaging::ImageControl m_imgPageCount; // page counts
    imaging::ImageControl m_imgCrop; // thumbnails
    imaging::ImageControl m_imgDelete; // page deletion in a multi-page file
};
