/*
 * Runs the scan commands for a new document, an appended page and an inserted page around one
 * acquisition routine. Each command refuses while busy, holds a ScanningScope for its length,
 * points the page handler at a target Document and calls StartScan, which sets the source's
 * capabilities and feeds each acquired page to handlePage. The command then closes the scanner,
 * saves the page list and reloads the viewer. Failures thrown inside a command end in its catch,
 * which closes the scanner, hides the preview and logs under the view source.
 */
#include "scan/ScanCommandFlow.h"

#include "platform/AppFolder.h"
#include "platform/ListingScope.h"
#include "platform/MessagePump.h"
#include "platform/Prompts.h"
#include "scan/ScannerConnection.h"
#include "store/Document.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "store/mdlLog.h"

#include <stdexcept>

namespace {

QString viewSource()
{
    return platform::appTitle() + QStringLiteral("[ScanView]");
}

void writeLog(const QString& message)
{
    mdlLog::WriteLog(message, viewSource());
}

// A box asked for inside a running command must take the operator's answer.
void criticalBox(const QString& text)
{
    platform::BusyPause pause;
    platform::prompts().message(platform::Icon::Critical, platform::appTitle(), text);
}

// Turns a false step result into an exception, so the command's single catch closes the scanner,
// hides the preview and logs the text.
struct CommandFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Marks a scan command as running for its whole length.
class ScanningScope {
public:
    // The destructor body clears the flag on every exit, early return or throw, before the listing
    // scope and then the busy guard are released in reverse member order.
    explicit ScanningScope(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~ScanningScope() { m_flag = false; }

private:
    bool& m_flag;
    platform::BusyGuard m_busy;
    // One listing of the document folder serves the whole stack.
    platform::ListingScope m_listing;
};

} // namespace

ScanCommandFlow::ScanCommandFlow(Host& host, ScannerConnection& scanner, ScanPageHandler& handler)
    : m_host(host)
    , m_scanner(scanner)
    , m_handler(handler)
{
}

ScanCommandFlow::~ScanCommandFlow() = default;

bool ScanCommandFlow::StartScan()
{
    if (m_handler.ScanMode() == ScanPageHandler::NewDocument) {
        // Built from m_documentID, which ScanNewDocument stores before calling; an empty path or a
        // failed CreateFolderTree returns false, which the callers turn into CommandFailure.
        QString folder = mdlGlobal::GetDocumentPath(m_documentID);
        if (folder.isEmpty() || !mdlFolderAndFile::CreateFolderTree(folder)) {
            writeLog(QStringLiteral("StartScan-Err:") + QStringLiteral("创建文件夹失败：") + folder);
            return false;
        }
        m_imageFullPath = folder;
    }
    scanner::PageSource& source = m_scanner.source();
    source.setShowUI(m_host.showScanDlgChecked());
    if (!source.open()) {
        writeLog(QStringLiteral("StartScan-Err:") + source.lastError());
        return true;
    }
    // Every scan sets what it uses from the device's start settings: a model
    // case of an earlier scan never carries over to this one.
    if (!source.restoreStartSettings())
        writeLog(QStringLiteral("StartScan-Err:") + source.lastError());
    m_scanner.SetTwain1CapOut(scanner::cap::Duplex, QString::number(m_scanDuplex));
    // Runs after restoreStartSettings and the duplex setting, so for a matching label these three
    // values replace what the start settings gave.
    if (m_host.scannerLabel().contains(QStringLiteral("9800"))) {
        m_scanner.SetTwain1CapOut(scanner::cap::XResolution, QStringLiteral("200"));
        m_scanner.SetTwain1CapOut(scanner::cap::YResolution, QStringLiteral("200"));
        m_scanner.SetTwain1CapOut(scanner::cap::PixelType, QString::number(scanner::cap::pixel::Colour));
    }
    source.setAcquisitionSettings(4, false);
    m_handler.setScanDuplex(m_scanDuplex);
    m_handler.setOptions(m_host.scanOptions());
    m_handler.setKeepAll(m_host.viewerIsAppendAllPage(), m_host.viewerIsInsertAllPage());
    // The handler gets mode, duplex, options and keep flags before beginAcquisition, since acquire
    // hands it each page as it arrives.
    m_handler.beginAcquisition();
    const scanner::AcquireOutcome outcome
        = source.acquire([this](imaging::PixHandle page) { return m_handler.handlePage(std::move(page)); });
    // Only a Failed end is logged and shown; the box counts the handler's saved pages, e.g.
    // "已保存3页。" after three pages.
    if (outcome.end == scanner::AcquireOutcome::End::Failed) {
        writeLog(QStringLiteral("StartScan-Err:") + outcome.statusText);
        tellScannerFailure(outcome.statusText);
    }
    return true;
}

void ScanCommandFlow::tellScannerFailure(const QString& statusText)
{
    criticalBox(QStringLiteral("扫描仪出错：") + statusText + QStringLiteral("，已保存")
        + QString::number(m_handler.savedPageCount()) + QStringLiteral("页。"));
}

bool ScanCommandFlow::saveScannedDocument(Document& doc)
{
    // A failed list save returns false whether or not a box was shown; the callers decide the
    // command's result from it.
    if (doc.SaveDocument())
        return true;
    // One failure, one box: a list that failed during the stack was told then.
    if (!m_handler.listSaveTold())
        criticalBox(QStringLiteral("保存档案数据文件失败！"));
    return false;
}

bool ScanCommandFlow::ScanNewDocument()
{
    // Another command or guarded operation in progress: refuse with no box and no log.
    if (platform::BusyGuard::busy())
        return false;
    ScanningScope scope(m_scanning);
    bool result = false;
    try {
        QString id;
        {
            platform::BusyPause pause;
            // The host's call runs with the busy state paused, so the operator's input is taken
            // while ScanningScope still holds the guard.
            id = m_host.GetNewDocumentID();
        }
        if (id.isEmpty())
            return false;
        // Stored before StartScan, which builds the document folder from it.
        m_documentID = id;
        m_target = std::make_shared<Document>();
        if (!m_target->CreateDocument(id)) {
            m_documentID.clear();
            return false;
        }
        m_handler.setTargetDocument(m_target.get());
        m_handler.setScanMode(ScanPageHandler::NewDocument);
        m_host.viewerClearAll();
        m_host.showPreview(true);
        if (!StartScan())
            throw CommandFailure("the document folder could not be created");
        m_host.RefreshScanButtons();
        m_scanner.CloseScan();
        // An empty scan saves no list and raises no event; the result stays false.
        if (m_target->PageCount() <= 0) {
            m_documentID.clear();
        } else if (!saveScannedDocument(*m_target)) {
            // The pages stay in the folder, with the list as it was last
            // saved during the stack; the command reports no document.
            m_documentID.clear();
        } else {
            m_host.viewerLoadImage(m_documentID, 0);
            m_host.ScanedNewDocumentEvent();
            result = true;
        }
        m_handler.setTargetDocument(nullptr);
        m_target.reset();
        m_host.showPreview(false);
    } catch (const std::exception& e) {
        // Runs whether the throw came before or after the normal CloseScan.
        m_scanner.CloseScan();
        m_host.showPreview(false);
        writeLog(QStringLiteral("ScanNewDocument-Err:") + QString::fromUtf8(e.what()));
        m_documentID.clear();
        result = false;
    }
    return result;
}

void ScanCommandFlow::AppendPageFromScan()
{
    appendOrInsert(ScanPageHandler::Append);
}

void ScanCommandFlow::InsertPageFromScan()
{
    appendOrInsert(ScanPageHandler::Insert);
}

bool ScanCommandFlow::appendOrInsert(int mode)
{
    const bool insert = mode == ScanPageHandler::Insert;
    // Pages go only into a document the viewer shows, of the open batch.
    if (platform::BusyGuard::busy() || m_host.viewerSelectedPageNum() < 1
        || mdlGlobal::CurrentBatchPath.isEmpty() || !m_host.viewerDocument())
        return false;
    ScanningScope scope(m_scanning);
    try {
        m_handler.setScanMode(mode);
        if (insert)
            m_handler.setInsertAt(m_host.viewerSelectedPageNum());
        m_host.showPreview(true);
        m_target = m_host.viewerDocument();
        if (!m_target)
            throw CommandFailure("no document in the viewer");
        Document* doc = m_target.get();
        m_handler.setTargetDocument(doc);
        if (!StartScan())
            throw CommandFailure("the scan could not start");
        m_scanner.CloseScan();
        // The save result decides the return value and the event, but the viewer reloads either
        // way.
        const bool saved = saveScannedDocument(*doc);
        if (insert)
            m_handler.setInsertAt(0);
        m_documentID = doc->DocName();
        m_handler.setTargetDocument(nullptr);
        m_target.reset();
        m_host.showPreview(false);
        // Both page numbers are read before the reload runs, so appending to a viewer showing four
        // pages selects page 4, the last page before the scan.
        m_host.viewerLoadImage(
            m_documentID, insert ? m_host.viewerSelectedPageNum() : m_host.viewerPageCount());
        if (saved) {
            if (insert)
                m_host.InsertPageScanedEvent();
            else
                m_host.AppendPageScanedEvent();
        }
        return saved;
    } catch (const std::exception& e) {
        m_scanner.CloseScan();
        m_host.showPreview(false);
        writeLog(
            (insert ? QStringLiteral("InsertPageFromScan-Err:") : QStringLiteral("AppendPageFromScan-Err:"))
            + QString::fromUtf8(e.what()));
        return false;
    }
}
