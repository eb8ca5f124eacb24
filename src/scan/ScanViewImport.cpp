// The workspace's imports: an image file made a document of the open batch,
// named after the file.
#include "scan/ScanViewImport.h"

#include "platform/AppFolder.h"
#include "platform/Prompts.h"
#include "scan/FileDialogs.h"
#include "scan/ScanCommandFlow.h"
#include "scan/ScanPageHandler.h"
#include "scan/ScanViewLog.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlImageProcess.h"
#include "viewer/ImageView.h"

#include <exception>

namespace {

// The stage says how far the import got: 0 before the archive number is set, 1 once it is set, 2
// before the viewer loads, 3 after success. For example, a throw inside CreateDocumentForImage
// logs "ImportDocumentEX-Err:<what> ErrIndex = 1".
QString errIndex(const char* member, const std::exception& e, int stage)
{
    return QString::fromLatin1(member) + QStringLiteral("-Err:") + QString::fromUtf8(e.what())
        + QStringLiteral(" ErrIndex = ") + QString::number(stage);
}

// Shown only when CreateDocumentForImage returns false; an exception goes to the log without this
// box.
void importFailed()
{
    platform::prompts().message(
        platform::Icon::Critical, platform::appTitle(), QStringLiteral("导入文档失败!"));
}

} // namespace

ScanViewImport::ScanViewImport(ScanPageHandler& pageHandler, ScanCommandFlow& flow, viewer::ImageView& view,
    std::function<void()> refreshScanButtons)
    : m_pageHandler(pageHandler)
    , m_flow(flow)
    , m_view(view)
    , m_refreshScanButtons(std::move(refreshScanButtons))
{
}

bool ScanViewImport::ImportDocumentEX(const QString& sFileName)
{
    int stage = 0;
    bool made = false;
    try {
        // The scan mode is set to Nothing first, so a page the scanner delivers meanwhile is taken
        // into no document.
        m_pageHandler.setScanMode(ScanPageHandler::Nothing);
        m_flow.setDocumentID(mdlFolderAndFile::GetFileBaseName(sFileName));
        stage = 1;
        // An archive number that is not a valid name fails here, before
        // anything is written; a made document goes by the id it was made
        // under.
        QString madeId;
        made = mdlImageProcess::CreateDocumentForImage(
            m_imgControl, m_imgPageCount, sFileName, m_flow.DocumentID(), &madeId);
        if (made) {
            // From here the flow goes by the id the document was actually made under, which may
            // differ from the requested one.
            m_flow.setDocumentID(madeId);
            stage = 3;
        } else {
            importFailed();
        }
    } catch (const std::exception& e) {
        ScanViewLog::write(errIndex("ImportDocumentEX", e, stage));
        made = false;
    }
    // Reached after success, failure and a caught exception alike, so the buttons always follow
    // the current state.
    m_refreshScanButtons();
    return made;
}

bool ScanViewImport::ImportDocument()
{
    int stage = 0;
    bool shown = false;
    try {
        QString folder;
        const QString path = FileDialogs::SelectImageFile(folder).trimmed();
        // A cancelled dialog, or a path of only spaces, returns before the scan mode or the
        // archive number is touched.
        if (path.isEmpty()) {
            m_refreshScanButtons();
            return false;
        }
        m_pageHandler.setScanMode(ScanPageHandler::Nothing);
        m_flow.setDocumentID(mdlFolderAndFile::GetFileBaseName(path));
        stage = 1;
        QString madeId;
        if (!mdlImageProcess::CreateDocumentForImage(
                m_imgControl, m_imgPageCount, path, m_flow.DocumentID(), &madeId)) {
            importFailed();
        } else {
            m_flow.setDocumentID(madeId);
            stage = 2;
            // Only this import shows the new document; a throw here leaves the document made but
            // logs stage 2.
            m_view.LoadImage(m_flow.DocumentID());
            stage = 3;
            shown = true;
        }
    } catch (const std::exception& e) {
        ScanViewLog::write(errIndex("ImportDocument", e, stage));
        shown = false;
    }
    m_refreshScanButtons();
    return shown;
}
