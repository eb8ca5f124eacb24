// The workspace's imports: an image file made a document of the open batch,
// named after the file.
#include "scan/ScanView.h"

#include "platform/AppFolder.h"
#include "platform/Prompts.h"
#include "scan/FileDialogs.h"
#include "scan/ScanCommandFlow.h"
#include "scan/ScanPageHandler.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlImageProcess.h"
#include "store/mdlLog.h"

#include <exception>

namespace {

QString errIndex(const char* member, const std::exception& e, int stage)
{
    return QString::fromLatin1(member) + QStringLiteral("-Err:") + QString::fromUtf8(e.what())
        + QStringLiteral(" ErrIndex = ") + QString::number(stage);
}

} // namespace

void ScanView::importFailed()
{
    platform::prompts().message(
        platform::Icon::Critical, platform::appTitle(), QStringLiteral("导入文档失败!"));
}

bool ScanView::ImportDocumentEX(const QString& sFileName)
{
    int stage = 0;
    bool made = false;
    try {
        m_pageHandler->setScanMode(ScanPageHandler::Nothing);
        m_scanFlow->setDocumentID(mdlFolderAndFile::GetFileBaseName(sFileName));
        stage = 1;
        // An archive number that is not a valid name fails here, before
        // anything is written.
        made = mdlImageProcess::CreateDocumentForImage(m_imgControl, m_imgPageCount, sFileName, DocumentID());
        if (made)
            stage = 3;
        else
            importFailed();
    } catch (const std::exception& e) {
        writeLog(errIndex("ImportDocumentEX", e, stage));
        made = false;
    }
    RefreshScanButtons();
    return made;
}

bool ScanView::ImportDocument()
{
    int stage = 0;
    bool shown = false;
    try {
        QString folder;
        const QString path = FileDialogs::SelectImageFile(folder).trimmed();
        if (path.isEmpty()) {
            RefreshScanButtons();
            return false;
        }
        m_pageHandler->setScanMode(ScanPageHandler::Nothing);
        m_scanFlow->setDocumentID(mdlFolderAndFile::GetFileBaseName(path));
        stage = 1;
        if (!mdlImageProcess::CreateDocumentForImage(m_imgControl, m_imgPageCount, path, DocumentID())) {
            importFailed();
        } else {
            stage = 2;
            m_view->LoadImage(DocumentID());
            stage = 3;
            shown = true;
        }
    } catch (const std::exception& e) {
        writeLog(errIndex("ImportDocument", e, stage));
        shown = false;
    }
    RefreshScanButtons();
    return shown;
}
