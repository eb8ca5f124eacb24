// The workspace's scanner and scan commands: the page source it is given,
// what the scan commands see of the workspace, the live preview, and the
// scanner operations the host calls.
#include "scan/ScanView.h"

#include "platform/MessagePump.h"
#include "scan/ScanCommandFlow.h"
#include "scan/ScanPageHandler.h"
#include "scan/ScanViewFlowWorkspace.h"
#include "scan/ScannerConnection.h"
#include "scan/ScannerOptionsDialog.h"
#include "scan/SelectSourceDialog.h"
#include "scan/frmNewDocumentID.h"
#include "scanner/NoPageSource.h"
#include "viewer/PageView.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <exception>

// ---- The scanner and the scan commands --------------------------------------
namespace {

// Installed by the program start (SANE) or by a test; empty until then.
ScanView::PageSourceFactory& pageSourceFactory()
{
    static ScanView::PageSourceFactory factory;
    return factory;
}

} // namespace

void ScanView::setPageSourceFactory(PageSourceFactory factory)
{
    pageSourceFactory() = std::move(factory);
}

std::unique_ptr<scanner::PageSource> ScanView::makePageSource() const
{
    std::unique_ptr<scanner::PageSource> source;
    if (const PageSourceFactory& factory = pageSourceFactory())
        source = factory();
    if (!source) {
        // A program built without a source: the workspace stays usable and
        // every scanner command ends as it does without a scanner.
        writeLog(QStringLiteral("PageSource-Err:") + scanner::NoPageSource::kReason);
        source = std::make_unique<scanner::NoPageSource>();
    }
    return source;
}

void ScanView::buildScanCommands()
{
    m_scanner = std::make_unique<ScannerConnection>([this]() {
        std::unique_ptr<scanner::PageSource> source = makePageSource();
        // The driver dialog is our own; it must take input inside the scan.
        scanner::PageSource::OptionsDialog dialog = ScannerOptionsDialog::hook(this);
        source->setOptionsDialog([dialog](scanner::PageSource& s) {
            platform::BusyPause pause;
            return dialog(s);
        });
        return source;
    });
    m_scanner->setSourceDialog([this](const QList<scanner::DeviceInfo>& devices, int current) {
        return SelectSourceDialog::choose(devices, current, this);
    });
    m_pageHandler = std::make_unique<ScanPageHandler>(m_preview->control(), m_imgCrop);
    m_pageHandler->setPreviewChanged([this] {
        m_preview->imageChanged();
        m_preview->zoomToFit(2);
    });
    m_flowWorkspace = std::make_unique<FlowWorkspace>(*this);
    m_scanFlow = std::make_unique<ScanCommandFlow>(*m_flowWorkspace, *m_scanner, *m_pageHandler);
    m_scanFlow->ScanedNewDocumentEvent = [this] { emit ScanedNewDocumentEvent(); };
    m_scanFlow->AppendPageScanedEvent = [this] { emit AppendPageScanedEvent(); };
    m_scanFlow->InsertPageScanedEvent = [this] { emit InsertPageScanedEvent(); };
    connect(m_btnSelectScanner, &QPushButton::clicked, this, &ScanView::SelectScanner);
}

void ScanView::showPreview(bool on)
{
    if (on) {
        m_preview->setGeometry(m_view->geometry());
        m_preview->show();
        m_preview->raise();
        m_view->hide();
        return;
    }
    m_view->show();
    m_preview->unload();
    m_preview->hide();
}

bool ScanView::ShowScanUI()
{
    return m_scanner->ShowScanUI();
}

void ScanView::setShowScanUI(bool on)
{
    m_scanner->setShowScanUI(on);
}

QString ScanView::ScannerName()
{
    return m_scanner->ScannerName();
}

void ScanView::SetTwain1CapOut(long capability, const QString& value)
{
    m_scanner->SetTwain1CapOut(capability, value);
}

void ScanView::StartScan()
{
    m_scanFlow->setScanDuplex(ScanDuplex);
    m_scanFlow->StartScan();
}

QString ScanView::DocumentID() const
{
    return m_scanFlow->DocumentID();
}

QString ScanView::ImageFullPath() const
{
    return m_scanFlow->ImageFullPath();
}

void ScanView::CloseScan()
{
    m_scanner->CloseScan();
}

bool ScanView::ScanNewDocument()
{
    m_scanFlow->setScanDuplex(ScanDuplex);
    return m_scanFlow->ScanNewDocument();
}

void ScanView::AppendPageFromScan()
{
    m_scanFlow->setScanDuplex(ScanDuplex);
    m_scanFlow->AppendPageFromScan();
}

void ScanView::InsertPageFromScan()
{
    m_scanFlow->setScanDuplex(ScanDuplex);
    m_scanFlow->InsertPageFromScan();
}

QString ScanView::GetNewDocumentID()
{
    try {
        frmNewDocumentID dialog(this);
        dialog.DefaultName = m_scanFlow->DocumentID();
        dialog.InitForm(QStringLiteral("档案号"), QStringLiteral("请输入要扫描的档案号"), false, true);
        return dialog.sName;
    } catch (const std::exception& e) {
        writeLog(QStringLiteral("GetNewDocumentID-Err:") + QString::fromUtf8(e.what()));
        return {};
    }
}
