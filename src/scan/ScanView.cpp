// The workspace itself: its children made and laid out, and the members that
// hand on to the viewer. The scanner box, the scanner and its scan commands,
// the tool tabs, the key map, the import and the page-file commands each
// have their own file.
#include "scan/ScanView.h"

#include "platform/AppFolder.h"
#include "scan/ScanPageHandler.h"
#include "scan/ScanViewFlowWorkspace.h"
#include "scan/ScanViewLayout.h"
#include "scan/ScanViewWidgets.h"
#include "scan/ScannerConnection.h"
#include "scan/ToolTarget.h"
#include "store/mdlGlobal.h"
#include "store/mdlLog.h"
#include "viewer/PageView.h"

#include <QApplication>
#include <QFrame>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTabBar>

#include <exception>

namespace {

using L = ScanViewLayout;
using scanwidgets::make;

} // namespace

ScanView::ScanView(QWidget* parent)
    : QWidget(parent)
{
    resize(L::toPixels(14205), L::toPixels(11700));

    m_view = new Viewer(this);
    m_view->setObjectName(QStringLiteral("ImageView1"));
    connect(m_view, &Viewer::SelectedPageNumEvent, this, &ScanView::SelectedPageNumEvent);
    m_viewerTarget = std::make_unique<ViewerToolTarget>(*m_view);
    m_toolTarget = m_viewerTarget.get();

    // The live preview lies over the viewer and is shown only while a scan
    // command runs.
    m_preview = new viewer::PageView(0, this);
    m_preview->setObjectName(QStringLiteral("scanImgView"));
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
    buildScannerBox();
    buildToolTabs();
    buildScanCommands();

    // Creation: the scan buttons follow the (empty) viewer, the viewer may
    // delete by key and draw bands, and erasing is the band action.
    RefreshScanButtons();
    m_view->CanUseDeleteKey = true;
    m_view->setAllowDrawing(true);
    loadReplaceColor();
    connect(m_view, &Viewer::SelecttedColorNumEvent, this, &ScanView::loadReplaceColor);
    m_optMouseSelect[3]->setChecked(true);
    optMouseSelect_Click(3);

    m_showScanProfile = false;
    layoutControl();

    // Keys pressed inside the control reach its key map first.
    qApp->installEventFilter(this);
}

ScanView::~ScanView() = default;

void ScanView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutControl();
}

void ScanView::layoutControl()
{
    const ScanViewLayout l(L::toTwips(width()), L::toTwips(height()), m_showScanProfile);
    m_view->setGeometry(L::toPixels(l.viewer()));
    m_frameScanner->setGeometry(L::toPixels(l.panel()));
    const int tabWidth = m_frameScanner->width();
    m_tabIO->setGeometry(0, L::toPixels(ScanViewLayout::kTabTop), tabWidth, L::toPixels(l.tabHeight()));
    const int header = L::toPixels(ScanViewLayout::kTabHeaderHeight);
    m_tabBar->setGeometry(0, 0, tabWidth, header);
    for (QFrame* f : m_frameIO)
        f->setGeometry(f->x(), header, tabWidth, L::toPixels(l.frameHeight()));
    m_preview->setGeometry(L::toPixels(l.preview()));
    m_frameScanner->setVisible(l.panelVisible());
}

void ScanView::writeLog(const QString& message) const
{
    mdlLog::WriteLog(message, platform::appTitle() + QStringLiteral("[ScanView]"));
}

void ScanView::logFailure(const char* member, const std::function<void()>& body) const
{
    try {
        body();
    } catch (const std::exception& e) {
        writeLog(QString::fromLatin1(member) + QStringLiteral("-Err:") + QString::fromUtf8(e.what()));
    }
}

void ScanView::LoadImage(const QString& sDocumentName, int iSelectedPageNum)
{
    m_view->LoadImage(sDocumentName, iSelectedPageNum);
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

void ScanView::Terminate()
{
    m_view->Terminate();
    for (imaging::ImageControl* c : { &m_imgControl, &m_imgCrop, &m_imgDelete, &m_imgInsert, &m_imgMerge }) {
        c->load(QString());
        c->clearPicture();
    }
    CloseScan();
    mdlGlobal::CloseGlobalVariable();
}

void ScanView::Refresh()
{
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
    m_view->SelectPage(m_view->SelectedPageNum() - 1);
}

void ScanView::FristPage()
{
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
    logFailure("ViewMode", [this, vNewValue] { m_view->setViewMode(int(vNewValue)); });
}

void ScanView::ViewDocument(const QString& sFilePath)
{
    logFailure("ViewDocument", [this, &sFilePath] {
        m_pageHandler->setScanMode(ScanPageHandler::Nothing);
        m_view->LoadImage(sFilePath);
    });
}

void ScanView::Rotate(int iRotateValue)
{
    logFailure("Rotate", [this, iRotateValue] { m_view->Rotate(iRotateValue); });
}

void ScanView::Deskew(bool bSave)
{
    logFailure("Deskew", [this, bSave] { m_view->Deskew(bSave); });
}

void ScanView::Despeckle(bool bSave)
{
    logFailure("Despeckle", [this, bSave] { m_view->Despeckle(bSave); });
}

void ScanView::AutoClearBlack(bool bSave, double sBlackRate)
{
    logFailure("AutoClearBlack", [this, bSave, sBlackRate] { m_view->AutoClearBlack(bSave, sBlackRate); });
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
