// The workspace's scan commands: the scan buttons' runs in their trap, the
// flow's and the page handler's view of the workspace, the live preview and
// the document-number dialog.
#include "scan/ScanViewScanning.h"

#include "platform/MessagePump.h"
#include "platform/Prompts.h"
#include "scan/ScanViewLog.h"
#include "scan/ScanViewScannerBox.h"
#include "scan/ScannerConnection.h"
#include "scan/frmNewDocumentID.h"
#include "ui/CommandTrap.h"
#include "viewer/ImageView.h"
#include "viewer/PageView.h"

#include <cstring>
#include <exception>

ScanViewScanning::ScanViewScanning(QWidget& dialogParent, ScannerConnection& scanner, ScanViewScannerBox& box,
    viewer::ImageView& view, viewer::PageView& preview, int& scanDuplex, Host& host)
    : m_dialogParent(dialogParent)
    , m_scanner(scanner)
    , m_box(box)
    , m_view(view)
    , m_preview(preview)
    , m_scanDuplex(scanDuplex)
    , m_host(host)
{
    // The page handler is made first because the flow takes it by reference. Both get this object
    // as their Host, cast to the matching base, and m_imgCrop is declared before them, so it
    // already exists when the handler receives it.
    m_pageHandler = std::make_unique<ScanPageHandler>(
        m_preview.control(), m_imgCrop, static_cast<ScanPageHandler::Host&>(*this));
    m_scanFlow = std::make_unique<ScanCommandFlow>(
        static_cast<ScanCommandFlow::Host&>(*this), m_scanner, *m_pageHandler);
}

// Members are destroyed in reverse order of declaration, so the flow goes before the page handler
// it refers to.
ScanViewScanning::~ScanViewScanning() = default;

void ScanViewScanning::runScanButton(int duplex, Command command)
{
    // No scan inside a running one (a key or a timer while pages arrive).
    if (platform::BusyGuard::busy())
        return;
    // The buttons go off before the flag is set and the command runs, so a second click during the
    // scan finds them disabled.
    m_box.setScanButtonsEnabled(false);
    m_scanDuplex = duplex;
    // Whatever escapes the command, the scanner is closed, the viewer shown
    // again and the buttons come back.
    ui::CommandTrap trap(platform::Icon::Critical, QStringLiteral("扫描时出错 Err:"));
    trap.log = [](const QString& detail) { ScanViewLog::write(QStringLiteral("ScanButton-Err:") + detail); };
    trap.restore = [this] {
        m_scanner.CloseScan();
        showPreview(false);
    };
    trap.run([this, command] { run(command); });
    // Appending and inserting need a shown document, also after a scan that
    // failed or left the viewer empty.
    m_box.scanEnded();
}

// A Command value not listed in the switch does nothing.
void ScanViewScanning::run(Command command)
{
    switch (command) {
    case Command::NewDocument:
        ScanNewDocument();
        return;
    case Command::AppendPage:
        AppendPageFromScan();
        return;
    case Command::InsertPage:
        InsertPageFromScan();
        return;
    }
}

// These names must match the object names given in ScanViewScannerBox; an unknown name matches no
// row. Duplex 0 is the single-sided group and 1 the double-sided one, so btnDoubleScanAppendPage
// runs AppendPage with m_scanDuplex set to 1.
void ScanViewScanning::pressScanButton(const char* name)
{
    const struct {
        const char* name;
        int duplex;
        Command command;
    } buttons[] = {
        { "btnScanNewDoc", 0, Command::NewDocument },
        { "btnScanAppendPage", 0, Command::AppendPage },
        { "btnScanInsertPage", 0, Command::InsertPage },
        { "btnDoubleScanNewDoc", 1, Command::NewDocument },
        { "btnDoubleScanAppendPage", 1, Command::AppendPage },
        { "btnDoubleScanInsertPage", 1, Command::InsertPage },
    };
    for (const auto& b : buttons) {
        if (std::strcmp(b.name, name) == 0)
            runScanButton(b.duplex, b.command);
    }
}

// Each command hands the current m_scanDuplex to the flow first, because the shared flag may have
// been changed by a button or by loaded settings since the last scan.
void ScanViewScanning::StartScan()
{
    m_scanFlow->setScanDuplex(m_scanDuplex);
    m_scanFlow->StartScan();
}

bool ScanViewScanning::ScanNewDocument()
{
    m_scanFlow->setScanDuplex(m_scanDuplex);
    return m_scanFlow->ScanNewDocument();
}

void ScanViewScanning::AppendPageFromScan()
{
    m_scanFlow->setScanDuplex(m_scanDuplex);
    m_scanFlow->AppendPageFromScan();
}

void ScanViewScanning::InsertPageFromScan()
{
    m_scanFlow->setScanDuplex(m_scanDuplex);
    m_scanFlow->InsertPageFromScan();
}

// The viewer members pass straight through to the ImageView, so the flow sees the viewer's live
// state at each call.
std::shared_ptr<Document> ScanViewScanning::viewerDocument()
{
    return m_view.Document();
}

int ScanViewScanning::viewerPageCount()
{
    return m_view.PageCount();
}

int ScanViewScanning::viewerSelectedPageNum()
{
    return m_view.SelectedPageNum();
}

bool ScanViewScanning::viewerIsAppendAllPage()
{
    return m_view.IsAppendAllPage;
}

bool ScanViewScanning::viewerIsInsertAllPage()
{
    return m_view.IsInsertAllPage;
}

void ScanViewScanning::viewerClearAll()
{
    m_view.ClearAll();
}

void ScanViewScanning::viewerLoadImage(const QString& sDocName, int iSelectedPageNum)
{
    m_view.LoadImage(sDocName, iSelectedPageNum);
}

// When on, the preview takes the viewer's current geometry and is raised over it before the viewer
// hides. When off, the viewer comes back first and the preview then drops its image and hides.
void ScanViewScanning::showPreview(bool on)
{
    if (on) {
        m_preview.setGeometry(m_view.geometry());
        m_preview.show();
        m_preview.raise();
        m_view.hide();
        return;
    }
    m_view.show();
    m_preview.unload();
    m_preview.hide();
}

// The page handler calls this for each change; the preview is repainted first, then refitted.
void ScanViewScanning::previewChanged()
{
    m_preview.imageChanged();
    m_preview.zoomToFit(2);
}

void ScanViewScanning::RefreshScanButtons()
{
    m_box.RefreshScanButtons();
}

// The flow's current DocumentID is offered as the default. A failure while the dialog runs is
// logged and gives an empty string, the same result as cancelling.
QString ScanViewScanning::GetNewDocumentID()
{
    try {
        frmNewDocumentID dialog(&m_dialogParent);
        dialog.DefaultName = m_scanFlow->DocumentID();
        dialog.InitForm(QStringLiteral("档案号"), QStringLiteral("请输入要扫描的档案号"), false, true);
        return dialog.sName;
    } catch (const std::exception& e) {
        ScanViewLog::write(QStringLiteral("GetNewDocumentID-Err:") + QString::fromUtf8(e.what()));
        return {};
    }
}

// These read through to the box at each call, so options changed between scans reach the flow.
QString ScanViewScanning::scannerLabel()
{
    return m_box.scannerLabel();
}

bool ScanViewScanning::showScanDlgChecked()
{
    return m_box.showScanDlgChecked();
}

ScanPageHandler::Options ScanViewScanning::scanOptions()
{
    return m_box.scanOptions();
}
