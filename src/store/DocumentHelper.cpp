/*
 * Implements the helper on its four hidden image controls. Each member except
 * CreateDocumentForImageFile first empties all four, so nothing from an earlier call carries over.
 * It then either hands the work to mdlImageProcess or mdlDocumentHelper, or drives the controls
 * itself to delete a page or make a thumbnail. Exceptions of type std::exception are caught and
 * turned into a false result; only DeletePage and Terminate log them.
 */
#include "store/DocumentHelper.h"

#include "platform/AppFolder.h"
#include "store/SaveAsDocument.h"
#include "store/mdlDocumentHelper.h"
#include "store/mdlGlobal.h"
#include "store/mdlImageProcess.h"
#include "store/mdlLog.h"

namespace {

// Loads an empty path and then clears the picture, which leaves the control with neither a file
// nor an image.
void empty(imaging::ImageControl& img)
{
    img.load(QString());
    img.clearPicture();
}

} // namespace

void DocumentHelper::emptyImages()
{
    for (imaging::ImageControl* img : { &m_imgControl, &m_imgPageCount, &m_imgCrop, &m_imgDelete })
        empty(*img);
}

bool DocumentHelper::CreateDocumentForImageFile(const QString& sFilePath, const QString& sDocumentName)
{
    return mdlImageProcess::CreateDocumentForImage(m_imgControl, m_imgPageCount, sFilePath, sDocumentName);
}

bool DocumentHelper::SaveAsDocument(const QString& DocumentID, int SaveFileType, bool IsPageFile,
    int CompressionType, int CompressionRatios, const QString& SavePath, const QString& SubFolderType,
    const QString& NewDocumentID, const mdlDocumentHelper::PageWritten& pageWritten)
{
    try {
        // Emptying happens inside the try, so an exception raised while clearing also ends in
        // false.
        emptyImages();
        return mdlDocumentHelper::SaveAsDocument(m_imgControl, DocumentID, SaveFileType, IsPageFile,
            CompressionType, CompressionRatios, SavePath, SubFolderType, NewDocumentID, pageWritten);
    } catch (const std::exception&) {
        return false;
    }
}

bool DocumentHelper::DeletePage(const QString& sFileName, int iPageNum)
{
    emptyImages();
    try {
        m_imgDelete.deletePage(sFileName, iPageNum);
        return true;
    } catch (const std::exception& e) {
        // The error code is read before empty() loads an empty path into the same control.
        const int code = m_imgDelete.lastError();
        empty(m_imgDelete);
        mdlLog::WriteLog(QStringLiteral("DocumentHelper-DeletePage-Err:") + QString::fromUtf8(e.what())
                + QStringLiteral(" ImgDelete.ImagError=") + QString::number(code),
            platform::appTitle());
        return false;
    }
}

bool DocumentHelper::DeleteDocumentForDocumentID(const QString& sDocumentID)
{
    emptyImages();
    return mdlDocumentHelper::DeleteDocumentEx(sDocumentID);
}

bool DocumentHelper::CreateThumbnailImage(const QString& sFilePath, int ImageThumbSize)
{
    emptyImages();
    try {
        // A size of zero would divide by zero in the resize below, and a negative one would give
        // negative dimensions, so both are refused before anything is loaded.
        if (ImageThumbSize <= 0)
            throw std::runtime_error("ImageThumbSize");
        m_imgControl.setPageNumber(1);
        m_imgControl.load(sFilePath);
        if (m_imgControl.lastError() != 0 || !m_imgControl.hasImage())
            throw std::runtime_error("load");
        m_imgControl.copyPictureTo(m_imgCrop);
        // Integer division: a 2480 x 3508 page with ImageThumbSize 10 becomes 248 x 350.
        m_imgCrop.resize(0, m_imgCrop.width() / ImageThumbSize, m_imgCrop.height() / ImageThumbSize);
        m_imgCrop.setSaveFileName(sFilePath + QStringLiteral("_B"));
        m_imgCrop.setSaveFileType(imaging::FileType::Jpeg);
        m_imgCrop.setAppend(false);
        m_imgCrop.save();
        const bool ok = m_imgCrop.lastError() == 0;
        // Both work images are emptied on success and on failure, so the next call starts from
        // blank controls.
        empty(m_imgControl);
        empty(m_imgCrop);
        return ok;
    } catch (const std::exception&) {
        empty(m_imgControl);
        empty(m_imgCrop);
        return false;
    }
}

void DocumentHelper::Terminate()
{
    try {
        emptyImages();
        // Terminate returns nothing, so an exception from releasing the program-wide state is only
        // logged, under the application title with "[DocumentHelper]".
        mdlGlobal::CloseGlobalVariable();
    } catch (const std::exception& e) {
        mdlLog::WriteLog(QStringLiteral("Terminate-Err:") + QString::fromUtf8(e.what()),
            platform::appTitle() + QStringLiteral("[DocumentHelper]"));
    }
}
