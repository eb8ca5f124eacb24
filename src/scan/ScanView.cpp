// The workspace itself: its parts made and laid out, and the members that
// hand on to the parts and the viewer. The scanner box, the scan commands,
// the tool tabs, the key map, the import and the page-file commands each
// are a part in their own file.
#include "scan/ScanView.h"

#include "scan/ScanPageHandler.h"
#include "scan/ScanViewImport.h"
#include "scan/ScanViewKeys.h"
#include "scan/ScanViewLayout.h"
#include "scan/ScanViewLog.h"
#include "scan/ScanViewPageFiles.h"
#include "scan/ScanViewScannerBox.h"
#include "scan/ScanViewScanning.h"
#include "scan/ScanViewSource.h"
#include "scan/ScanViewToolTabs.h"
#include "scan/ScanViewWidgets.h"
#include "scan/ScannerConnection.h"
#include "store/mdlGlobal.h"
#include "viewer/PageView.h"

#include <QApplication>
#include <QFrame>
#include <QResizeEvent>

namespace {

using L = ScanViewLayout;
using scanwidgets::make;

} // namespace

ScanView::ScanView(QWidget* parent)
    : QWidget(parent)
{
    // Like every layout figure, the starting size is given in twips and converted to pixels here.
    resize(L::toPixels(14205), L::toPixels(11700));

    m_view = new Viewer(this);
    m_view->setObjectName(QStringLiteral("ImageView1"));
    // The viewer's page-selection signal is passed on as the control's own signal of the same
    // name.
    connect(m_view, &Viewer::SelectedPageNumEvent, this, &ScanView::SelectedPageNumEvent);

    // The live preview lies over the viewer and is shown only while a scan
    // command runs.
    m_preview = new viewer::PageView(0, this);
    m_preview->setObjectName(QStringLiteral("scanImgView"));
    // Hidden until a scan command shows it over the viewer.
    m_preview->hide();

    m_frameScanner = make<QFrame>(this, "FrameScanner");
    m_frameScanner->setAutoFillBackground(true);
    QPalette yellow = m_frameScanner->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 192));
    m_frameScanner->setPalette(yellow);
    // The panel is laid out in twips for a 9-point face.
    QFont small = m_frameScanner->font();
    small.setPixelSize(12);
    m_frameScanner->setFont(small);

    // The construction order follows the references each part takes. The scanner connection comes
    // first, then the box that uses it, then the scan part that uses both.
    m_scanner = ScanViewSource::connect(*this);
    m_box = std::make_unique<ScanViewScannerBox>(
        *m_frameScanner, *m_scanner, static_cast<ScanViewScannerBox::Host&>(*this));
    m_tools = std::make_unique<ScanViewToolTabs>(*m_frameScanner, *m_view);
    m_scanning = std::make_unique<ScanViewScanning>(*this, *m_scanner, *m_box, *m_view, *m_preview,
        ScanDuplex, static_cast<ScanViewScanning::Host&>(*this));
    // The import and the page-file parts share the scan part's page handler (and the import also
    // its flow), so they can only be made after m_scanning.
    m_import = std::make_unique<ScanViewImport>(
        m_scanning->pageHandler(), m_scanning->flow(), *m_view, static_cast<ScanViewImport::Host&>(*this));
    m_pageFiles = std::make_unique<ScanViewPageFiles>(
        *this, m_scanning->pageHandler(), *m_view, static_cast<ScanViewPageFiles::Host&>(*this));
    // The key map gets the tool tabs so that a bound key can press their buttons.
    m_keys = std::make_unique<ScanViewKeys>(*this, *m_tools, static_cast<ScanViewKeys::Host&>(*this));

    // Creation: the scan buttons follow the (empty) viewer, the viewer may
    // delete by key and draw bands, and erasing is the band action.
    RefreshScanButtons();
    m_view->CanUseDeleteKey = true;
    m_view->setAllowDrawing(true);
    m_tools->start();

    // The first layout runs with the scanner panel hidden.
    m_showScanProfile = false;
    layoutControl();

    // Keys pressed inside the control reach its key map first.
    qApp->installEventFilter(m_keys.get());
}

// Defined in this file, where the part types are included, so the unique_ptr members can delete
// them.
ScanView::~ScanView() = default;

void ScanView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Every resize lays the control out again from its new width and height.
    layoutControl();
}

void ScanView::layoutControl()
{
    // The layout works in twips: the pixel size goes in as twips, and each rectangle it returns is
    // converted back to pixels.
    const ScanViewLayout l(L::toTwips(width()), L::toTwips(height()), m_showScanProfile);
    m_view->setGeometry(L::toPixels(l.viewer()));
    m_frameScanner->setGeometry(L::toPixels(l.panel()));
    // Has to follow the panel's setGeometry, because the tabs take the panel's width just set.
    m_tools->place(L::toPixels(ScanViewLayout::kTabTop), m_frameScanner->width(), L::toPixels(l.tabHeight()),
        L::toPixels(ScanViewLayout::kTabHeaderHeight), L::toPixels(l.frameHeight()));
    m_preview->setGeometry(L::toPixels(l.preview()));
    // Visibility is set after the geometry and comes from the layout, which follows
    // m_showScanProfile.
    m_frameScanner->setVisible(l.panelVisible());
}

void ScanView::pressScanButton(const char* button)
{
    m_scanning->pressScanButton(button);
}

bool ScanView::hasShownDocument() const
{
    // A shown document needs an open batch (a non-empty CurrentBatchPath) and a selected page of 1
    // or more; a selection of -1 counts as none.
    return !mdlGlobal::CurrentBatchPath.isEmpty() && m_view->SelectedPageNum() >= 1;
}

// ---- The scanner box and the scan commands ----------------------------------

void ScanView::btnDoubleScanAppendPage_Click()
{
    // The first argument is the duplex flag: 1 for the three double-sided buttons and 0 for the
    // three single-sided ones.
    m_scanning->runScanButton(1, ScanViewScanning::Command::AppendPage);
}

void ScanView::btnDoubleScanInsertPage_Click()
{
    m_scanning->runScanButton(1, ScanViewScanning::Command::InsertPage);
}

void ScanView::btnDoubleScanNewDoc_Click()
{
    m_scanning->runScanButton(1, ScanViewScanning::Command::NewDocument);
}

void ScanView::btnScanAppendPage_Click()
{
    m_scanning->runScanButton(0, ScanViewScanning::Command::AppendPage);
}

void ScanView::btnScanInsertPage_Click()
{
    m_scanning->runScanButton(0, ScanViewScanning::Command::InsertPage);
}

void ScanView::btnScanNewDoc_Click()
{
    m_scanning->runScanButton(0, ScanViewScanning::Command::NewDocument);
}

void ScanView::setPageSourceFactory(PageSourceFactory factory)
{
    // The factory is handed to ScanViewSource; this control does not keep it.
    ScanViewSource::setFactory(std::move(factory));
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

void ScanView::RefreshScanButtons()
{
    m_box->RefreshScanButtons();
}

void ScanView::SelectScanner()
{
    m_box->SelectScanner();
}

void ScanView::StartScan()
{
    m_scanning->StartScan();
}

void ScanView::CloseScan()
{
    m_scanner->CloseScan();
}

bool ScanView::ScanNewDocument()
{
    return m_scanning->ScanNewDocument();
}

void ScanView::AppendPageFromScan()
{
    m_scanning->AppendPageFromScan();
}

void ScanView::InsertPageFromScan()
{
    m_scanning->InsertPageFromScan();
}

QString ScanView::GetNewDocumentID()
{
    return m_scanning->GetNewDocumentID();
}

QString ScanView::DocumentID() const
{
    // Read from the scan flow, which keeps the document number between commands.
    return m_scanning->flow().DocumentID();
}

QString ScanView::ImageFullPath() const
{
    return m_scanning->flow().ImageFullPath();
}

void ScanView::setShowScanProfile(bool show)
{
    // The layout runs before the box is told, so by the time panelShown runs the panel is already
    // placed and visible.
    m_showScanProfile = show;
    layoutControl();
    // Hiding the panel leaves the scan buttons as they are.
    if (show)
        m_box->panelShown();
}

void ScanView::LoadSetting()
{
    // Of the loaded settings, only Duplex is copied into this control's ScanDuplex.
    ScanDuplex = m_box->LoadSetting().Duplex;
}

void ScanView::SaveSetting()
{
    m_box->SaveSetting();
}

imaging::ImageControl& ScanView::ImgCrop()
{
    // The work image belongs to the scan part; this member only hands it out.
    return m_scanning->ImgCrop();
}

// ---- The tool tabs and the key map ------------------------------------------

bool ScanView::IsOutsideEditing() const
{
    return m_tools->IsOutsideEditing();
}

void ScanView::setToolTarget(ToolTarget* target)
{
    m_tools->setToolTarget(target);
}

viewer::PageView* ScanView::ImgReplace() const
{
    return m_tools->ImgReplace();
}

void ScanView::UserControl_KeyDown(int& KeyCode, int& Shift)
{
    // Both arguments are non-const references, so the key map can change them for the caller.
    m_keys->UserControl_KeyDown(KeyCode, Shift);
}

// ---- The import and the page-file commands ----------------------------------

bool ScanView::ImportDocumentEX(const QString& sFileName)
{
    return m_import->ImportDocumentEX(sFileName);
}

bool ScanView::ImportDocument()
{
    return m_import->ImportDocument();
}

imaging::ImageControl& ScanView::ImgControl()
{
    return m_import->ImgControl();
}

imaging::ImageControl& ScanView::ImgPageCount()
{
    return m_import->ImgPageCount();
}

void ScanView::InsertPageFromFile()
{
    m_pageFiles->InsertPageFromFile();
}

void ScanView::AppendPageFromFile()
{
    m_pageFiles->AppendPageFromFile();
}

bool ScanView::MovePage()
{
    return m_pageFiles->MovePage();
}

void ScanView::DeletePage()
{
    m_pageFiles->DeletePage();
}

// ---- The viewer -------------------------------------------------------------

void ScanView::LoadImage(const QString& sDocumentName, int iSelectedPageNum)
{
    m_view->LoadImage(sDocumentName, iSelectedPageNum);
    // Each viewer call that can change the shown document is followed by RefreshScanButtons, so
    // the scan buttons keep up with the viewer.
    RefreshScanButtons();
}

QString ScanView::RootPath() const
{
    return mdlGlobal::CurrentBatchPath;
}

void ScanView::setRootPath(const QString& path)
{
    mdlGlobal::CurrentBatchPath = path;
}

void ScanView::ClearAll()
{
    m_view->ClearAll();
    RefreshScanButtons();
}

void ScanView::CloseDocument()
{
    m_view->CloseDocument();
    RefreshScanButtons();
}

void ScanView::Terminate()
{
    m_view->Terminate();
    // ImgControl and ImgCrop come from the import and scan parts; the other three images are
    // reached directly. Each one is unloaded and its picture cleared.
    for (imaging::ImageControl* c : { &ImgControl(), &ImgCrop(), &m_imgDelete, &m_imgInsert, &m_imgMerge }) {
        c->load(QString());
        c->clearPicture();
    }
    // The scanner is closed after the viewer and every image are released, and the global state is
    // closed last.
    CloseScan();
    mdlGlobal::CloseGlobalVariable();
}

void ScanView::Refresh()
{
    // The control is laid out again before the viewer repaints.
    layoutControl();
    m_view->Refresh();
}

int ScanView::PageCount() const
{
    return m_view->PageCount();
}

int ScanView::SelectedPageNum() const
{
    return m_view->SelectedPageNum();
}

void ScanView::PrePage()
{
    // The range is left to SelectPage: on page 1 this passes 0, and on the last page NextPage
    // passes PageCount + 1.
    m_view->SelectPage(m_view->SelectedPageNum() - 1);
}

void ScanView::FristPage()
{
    // Page numbers start at 1, so the last page's number is PageCount.
    m_view->SelectPage(1);
}

void ScanView::NextPage()
{
    m_view->SelectPage(m_view->SelectedPageNum() + 1);
}

void ScanView::LastPage()
{
    m_view->SelectPage(m_view->PageCount());
}

void ScanView::GotoPage(int iPageNum)
{
    m_view->SelectPage(iPageNum);
}

bool ScanView::IsAppendAllPage() const
{
    return m_view->IsAppendAllPage;
}

void ScanView::setIsAppendAllPage(bool allPages)
{
    m_view->IsAppendAllPage = allPages;
}

bool ScanView::IsInsertAllPage() const
{
    return m_view->IsInsertAllPage;
}

void ScanView::setIsInsertAllPage(bool allPages)
{
    m_view->IsInsertAllPage = allPages;
}

void ScanView::ZoomToFit(long eType)
{
    m_view->ZoomToFit(eType);
}

float ScanView::ZoomFactor() const
{
    return m_view->ZoomFactor();
}

void ScanView::setZoomFactor(float factor)
{
    m_view->setZoomFactor(factor);
}

long ScanView::ViewMode() const
{
    return m_view->ViewMode();
}

void ScanView::setViewMode(long vNewValue)
{
    // Like the viewer image commands below, the call is wrapped in logFailure under the member's
    // name; the long value is narrowed to int.
    ScanViewLog::logFailure("ViewMode", [this, vNewValue] { m_view->setViewMode(int(vNewValue)); });
}

void ScanView::ViewDocument(const QString& sFilePath)
{
    ScanViewLog::logFailure("ViewDocument", [this, &sFilePath] {
        // Before a plain file is loaded into the viewer, the page handler's mode is set to Nothing
        // so that it is left with no scan mode.
        m_scanning->pageHandler().setScanMode(ScanPageHandler::Nothing);
        m_view->LoadImage(sFilePath);
    });
}

void ScanView::Rotate(int iRotateValue)
{
    ScanViewLog::logFailure("Rotate", [this, iRotateValue] { m_view->Rotate(iRotateValue); });
}

void ScanView::Deskew(bool bSave)
{
    ScanViewLog::logFailure("Deskew", [this, bSave] { m_view->Deskew(bSave); });
}

void ScanView::Despeckle(bool bSave)
{
    ScanViewLog::logFailure("Despeckle", [this, bSave] { m_view->Despeckle(bSave); });
}

void ScanView::AutoClearBlack(bool bSave, double sBlackRate)
{
    ScanViewLog::logFailure(
        "AutoClearBlack", [this, bSave, sBlackRate] { m_view->AutoClearBlack(bSave, sBlackRate); });
}

bool ScanView::RotateAndSave() const
{
    return m_view->RotateAndSave();
}

void ScanView::setRotateAndSave(bool on)
{
    m_view->setRotateAndSave(on);
}

bool ScanView::CanUseSpacebarDeletePage() const
{
    // The property's name differs from the viewer's field: CanUseSpacebarDeletePage reads and
    // writes CanUseSpacebar.
    return m_view->CanUseSpacebar;
}

void ScanView::setCanUseSpacebarDeletePage(bool on)
{
    m_view->CanUseSpacebar = on;
}

bool ScanView::CanMovePage() const
{
    return m_view->CanMovePage;
}

void ScanView::setCanMovePage(bool on)
{
    m_view->CanMovePage = on;
}
