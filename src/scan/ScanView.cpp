#include "scan/ScanView.h"

#include "platform/AppFolder.h"
#include "platform/MessagePump.h"
#include "platform/Prompts.h"
#include "scan/FileDialogs.h"
#include "scan/ScanCommandFlow.h"
#include "scan/ScanPageHandler.h"
#include "scan/ScanViewLayout.h"
#include "scan/ScanViewSettings.h"
#include "scan/ScanViewWidgets.h"
#include "scan/ScannerConnection.h"
#include "scan/ScannerOptionsDialog.h"
#include "scan/SelectSourceDialog.h"
#include "scan/ToolTarget.h"
#include "scan/frmNewDocumentID.h"
#include "scanner/NoPageSource.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "store/mdlINI.h"
#include "store/mdlLog.h"
#include "ui/CommandTrap.h"
#include "viewer/PageView.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTabBar>

#include <exception>

namespace {

using L = ScanViewLayout;
using scanwidgets::make;
using scanwidgets::tw;

const QString kNoDefaultScanner = QStringLiteral("默认选择的扫描仪不可用!");
const QString kNoChosenScanner = QStringLiteral("选择的扫描仪不可用!");

// The two texts the scanner label shows when no scanner is known: status
// messages, never a scanner's name.
bool isScannerMessage(const QString& text)
{
    return text == kNoDefaultScanner || text == kNoChosenScanner;
}

QFont frameFont()
{
    QFont f;
    f.setFamilies({ QStringLiteral("宋体"), QStringLiteral("Noto Sans CJK SC") });
    f.setPixelSize(12);
    f.setBold(true);
    return f;
}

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

void ScanView::buildScannerBox()
{
    m_frameSubScanner = make<QFrame>(m_frameScanner, "FrameSubScanner");
    m_frameSubScanner->setGeometry(tw(0, 0, 3135, 2955));

    m_lblCurrentScannerName = make<QLabel>(m_frameSubScanner, "lblCurrentScannerName");
    m_lblCurrentScannerName->setGeometry(tw(50, 135, 3045, 435));
    m_chkShowScanDlg
        = make<QCheckBox>(m_frameSubScanner, "chkShowScanDlg", QStringLiteral("显示扫描设置界面"));
    m_chkShowScanDlg->setGeometry(tw(120, 480, 1815, 375));
    m_btnSelectScanner
        = make<QPushButton>(m_frameSubScanner, "btnSelectScanner", QStringLiteral("选择扫描仪"));
    m_btnSelectScanner->setGeometry(tw(1940, 450, 1095, 375));
    m_chkDeleteBlankPage = make<QCheckBox>(m_frameSubScanner, "chkDeleteBlankPage", QStringLiteral("去白页"));
    m_chkDeleteBlankPage->setGeometry(tw(120, 825, 975, 375));
    m_chkBackClear = make<QCheckBox>(m_frameSubScanner, "chkBackClear", QStringLiteral("去黑边"));
    m_chkBackClear->setGeometry(tw(1080, 825, 855, 375));
    m_chkAutoDeskew = make<QCheckBox>(m_frameSubScanner, "chkAutoDeskew", QStringLiteral("自动纠偏"));
    m_chkAutoDeskew->setGeometry(tw(2040, 825, 1095, 375));

    auto* frame3 = make<QGroupBox>(m_frameSubScanner, "Frame3", QStringLiteral("单面扫描"));
    frame3->setGeometry(tw(0, 1200, 3135, 855));
    frame3->setFont(frameFont());
    auto* frame2 = make<QGroupBox>(m_frameSubScanner, "Frame2", QStringLiteral("双面扫描"));
    frame2->setGeometry(tw(0, 2115, 3135, 855));
    frame2->setFont(frameFont());

    auto scanButton = [](QGroupBox* box, const char* name, const QString& caption, int left) {
        auto* b = make<QPushButton>(box, name, caption);
        QFont f = box->parentWidget()->font();
        f.setBold(false);
        b->setFont(f);
        b->setGeometry(tw(left, 240, 855, 495));
        return b;
    };
    m_btnScanNewDoc = scanButton(frame3, "btnScanNewDoc", QStringLiteral("新档案 F2"), 120);
    m_btnScanAppendPage = scanButton(frame3, "btnScanAppendPage", QStringLiteral("追加页 F3"), 1140);
    m_btnScanInsertPage = scanButton(frame3, "btnScanInsertPage", QStringLiteral("插入页 F5"), 2160);
    m_btnDoubleScanNewDoc = scanButton(frame2, "btnDoubleScanNewDoc", QStringLiteral("新档案 F6"), 120);
    m_btnDoubleScanAppendPage
        = scanButton(frame2, "btnDoubleScanAppendPage", QStringLiteral("追加页 F7"), 1140);
    m_btnDoubleScanInsertPage
        = scanButton(frame2, "btnDoubleScanInsertPage", QStringLiteral("插入页 F8"), 2160);

    connect(m_btnScanNewDoc, &QPushButton::clicked, this, &ScanView::btnScanNewDoc_Click);
    connect(m_btnScanAppendPage, &QPushButton::clicked, this, &ScanView::btnScanAppendPage_Click);
    connect(m_btnScanInsertPage, &QPushButton::clicked, this, &ScanView::btnScanInsertPage_Click);
    connect(m_btnDoubleScanNewDoc, &QPushButton::clicked, this, &ScanView::btnDoubleScanNewDoc_Click);
    connect(m_btnDoubleScanAppendPage, &QPushButton::clicked, this, &ScanView::btnDoubleScanAppendPage_Click);
    connect(m_btnDoubleScanInsertPage, &QPushButton::clicked, this, &ScanView::btnDoubleScanInsertPage_Click);
}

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

void ScanView::setShowScanProfile(bool v)
{
    m_showScanProfile = v;
    layoutControl();
    if (!v)
        return; // hiding the panel leaves the scan buttons as they are
    const QString name = m_lblCurrentScannerName->text();
    const bool known = !name.isEmpty() && !isScannerMessage(name);
    if (known) {
        setScannerLabel(name, false);
        m_btnScanNewDoc->setEnabled(true);
        m_btnDoubleScanNewDoc->setEnabled(true);
        RefreshScanButtons();
    } else {
        setScannerLabel(kNoDefaultScanner, true);
        for (QPushButton* b : { m_btnScanNewDoc, m_btnScanAppendPage, m_btnScanInsertPage,
                 m_btnDoubleScanNewDoc, m_btnDoubleScanAppendPage, m_btnDoubleScanInsertPage })
            b->setEnabled(false);
    }
}

void ScanView::setScannerLabel(const QString& text, bool red)
{
    m_lblCurrentScannerName->setText(text);
    QPalette p = m_lblCurrentScannerName->palette();
    p.setColor(QPalette::WindowText, red ? QColor(Qt::red) : QColor(Qt::black));
    m_lblCurrentScannerName->setPalette(p);
}

bool ScanView::HasShownDocument() const
{
    return !mdlGlobal::CurrentBatchPath.isEmpty() && m_view->SelectedPageNum() >= 1;
}

void ScanView::RefreshScanButtons()
{
    const bool shown = HasShownDocument();
    for (QPushButton* b :
        { m_btnScanAppendPage, m_btnScanInsertPage, m_btnDoubleScanAppendPage, m_btnDoubleScanInsertPage })
        b->setEnabled(shown);
}

void ScanView::writeLog(const QString& message) const
{
    mdlLog::WriteLog(message, platform::appTitle() + QStringLiteral("[ScanView]"));
}

void ScanView::btnDoubleScanAppendPage_Click()
{
    runScanButton(1, [this] { AppendPageFromScan(); });
}

void ScanView::btnDoubleScanInsertPage_Click()
{
    runScanButton(1, [this] { InsertPageFromScan(); });
}

void ScanView::btnDoubleScanNewDoc_Click()
{
    runScanButton(1, [this] { ScanNewDocument(); });
}

void ScanView::btnScanAppendPage_Click()
{
    runScanButton(0, [this] { AppendPageFromScan(); });
}

void ScanView::btnScanInsertPage_Click()
{
    runScanButton(0, [this] { InsertPageFromScan(); });
}

void ScanView::btnScanNewDoc_Click()
{
    runScanButton(0, [this] { ScanNewDocument(); });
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

void ScanView::setIsAppendAllPage(bool v)
{
    m_view->IsAppendAllPage = v;
}

bool ScanView::IsInsertAllPage() const
{
    return m_view->IsInsertAllPage;
}

void ScanView::setIsInsertAllPage(bool v)
{
    m_view->IsInsertAllPage = v;
}

void ScanView::ZoomToFit(long eType)
{
    m_view->ZoomToFit(eType);
}

void ScanView::LoadSetting()
{
    ScanViewSettings s;
    s.Load(mdlGlobal::IniFilePath, platform::appTitle() + QStringLiteral("[ScanView]"));
    m_lblCurrentScannerName->setText(s.ScannerName);
    m_scannerName = isScannerMessage(s.ScannerName) ? QString() : s.ScannerName;
    ScanDuplex = s.Duplex;
    m_chkShowScanDlg->setChecked(s.ShowScanner);
    m_chkDeleteBlankPage->setChecked(s.DelBlankPage);
    m_chkBackClear->setChecked(s.BackClear);
    m_chkAutoDeskew->setChecked(s.AutoDeskew);
    // SANE keeps no default source: the device last chosen comes back when
    // the scanner is first used.
    m_scanner->RestoreDevice(s.ScannerName);
}

void ScanView::SaveSetting()
{
    ScanViewSettings s;
    // The label may show a status message; the stored name stays the
    // scanner last known.
    s.ScannerName = m_scannerName;
    s.ShowScanner = m_chkShowScanDlg->isChecked();
    s.DelBlankPage = m_chkDeleteBlankPage->isChecked();
    s.BackClear = m_chkBackClear->isChecked();
    s.AutoDeskew = m_chkAutoDeskew->isChecked();
    s.Save(mdlGlobal::IniFilePath);
}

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

// What the scan commands see of the workspace.
class ScanView::FlowWorkspace : public ScanCommandFlow::Workspace {
public:
    explicit FlowWorkspace(ScanView& v)
        : m_v(v)
    {
    }
    std::shared_ptr<Document> ViewerDocument() override { return m_v.m_view->Document(); }
    int ViewerPageCount() override { return m_v.m_view->PageCount(); }
    int ViewerSelectedPageNum() override { return m_v.m_view->SelectedPageNum(); }
    bool ViewerIsAppendAllPage() override { return m_v.m_view->IsAppendAllPage; }
    bool ViewerIsInsertAllPage() override { return m_v.m_view->IsInsertAllPage; }
    void ViewerClearAll() override { m_v.m_view->ClearAll(); }
    void ViewerLoadImage(const QString& sDocName, int iSelectedPageNum) override
    {
        m_v.m_view->LoadImage(sDocName, iSelectedPageNum);
    }
    void ShowPreview(bool on) override { m_v.showPreview(on); }
    void RefreshScanButtons() override { m_v.RefreshScanButtons(); }
    QString GetNewDocumentID() override { return m_v.GetNewDocumentID(); }
    QString ScannerLabel() override { return m_v.m_lblCurrentScannerName->text(); }
    bool ShowScanDlgChecked() override { return m_v.m_chkShowScanDlg->isChecked(); }
    ScanPageHandler::Options ScanOptions() override
    {
        ScanPageHandler::Options o;
        o.deleteBlankPage = m_v.m_chkDeleteBlankPage->isChecked();
        o.backClear = m_v.m_chkBackClear->isChecked();
        o.autoDeskew = m_v.m_chkAutoDeskew->isChecked();
        return o;
    }

private:
    ScanView& m_v;
};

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

void ScanView::setScanButtonsEnabled(bool on)
{
    for (QPushButton* b : { m_btnScanNewDoc, m_btnScanAppendPage, m_btnScanInsertPage, m_btnDoubleScanNewDoc,
             m_btnDoubleScanAppendPage, m_btnDoubleScanInsertPage })
        b->setEnabled(on);
}

void ScanView::runScanButton(int duplex, const std::function<void()>& command)
{
    // No scan inside a running one (a key or a timer while pages arrive).
    if (platform::BusyGuard::busy())
        return;
    setScanButtonsEnabled(false);
    ScanDuplex = duplex;
    // Whatever escapes the command, the scanner is closed, the viewer shown
    // again and the buttons come back.
    ui::CommandTrap trap(platform::Icon::Critical, QStringLiteral("扫描时出错 Err:"));
    trap.log = [this](const QString& d) { writeLog(QStringLiteral("ScanButton-Err:") + d); };
    trap.restore = [this] {
        m_scanner->CloseScan();
        showPreview(false);
    };
    trap.run(command);
    // Appending and inserting need a shown document, also after a scan that
    // failed or left the viewer empty.
    m_btnScanNewDoc->setEnabled(true);
    m_btnDoubleScanNewDoc->setEnabled(true);
    RefreshScanButtons();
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

void ScanView::SetTwain1CapOut(long eType, const QString& value)
{
    m_scanner->SetTwain1CapOut(eType, value);
}

void ScanView::SelectScanner()
{
    try {
        m_scanner->ChooseSource();
        const QString name = ScannerName();
        if (!name.isEmpty()) {
            m_scannerName = name;
            setScannerLabel(name, false);
            m_btnScanNewDoc->setEnabled(true);
            m_btnDoubleScanNewDoc->setEnabled(true);
            RefreshScanButtons();
        } else {
            setScannerLabel(kNoChosenScanner, true);
            setScanButtonsEnabled(false);
        }
    } catch (const std::exception& e) {
        writeLog(QStringLiteral("SelectScanner-Err:") + QString::fromUtf8(e.what()));
    }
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
