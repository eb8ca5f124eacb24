#include "batch/FrmScanMain.h"

#include "batch/DocumentList.h"
#include "batch/FolderListing.h"
#include "batch/ScanMainStatus.h"
#include "platform/AppFolder.h"
#include "platform/MessagePump.h"
#include "platform/Prompts.h"
#include "platform/Twips.h"
#include "scan/ScanView.h"
#include "scan/ScanViewLayout.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "store/mdlLog.h"
#include "ui/CommandTrap.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace {

constexpr int kToolbarHeight = 795;
constexpr int kStatusHeight = 375;
constexpr int kListWidth = 2295;
constexpr int kWorkspaceTop = 800;

} // namespace

FrmScanMain::FrmScanMain(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmScanMain"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    resize(platform::twipsToPixelsDown(17310), platform::twipsToPixelsDown(10650));
    setWindowState(Qt::WindowMaximized);

    m_toolbar = std::make_unique<ScanMainToolbar>(this, static_cast<ScanMainToolbar::Host&>(*this));
    m_scanView = new ScanView(this);
    m_scanView->setObjectName(QStringLiteral("ScanView1"));
    connect(m_scanView, &ScanView::SelectedPageNumEvent, this, &FrmScanMain::ScanView1_SelectedPageNumEvent);
    connect(
        m_scanView, &ScanView::ScanedNewDocumentEvent, this, &FrmScanMain::ScanView1_ScanedNewDocumentEvent);
    m_documents = std::make_unique<ScanMainDocuments>(this, static_cast<ScanMainDocuments::Host&>(*this));
    m_status = std::make_unique<ScanMainStatus>(this);
    fitMinimumSize();

    m_captionTimer = new QTimer(this);
    m_captionTimer->setObjectName(QStringLiteral("tmrCaption"));
    m_captionTimer->setInterval(15000);
    connect(m_captionTimer, &QTimer::timeout, this, &FrmScanMain::setCaption);
    m_captionTimer->start();

    // The window sees every key before its controls.
    m_keys = std::make_unique<ScanMainKeys>(*this, *m_scanView, static_cast<ScanMainKeys::Host&>(*this));

    // Loading.
    m_scanView->LoadSetting();
    m_scanView->setIsAppendAllPage(true);
    m_scanView->setIsInsertAllPage(true);
    m_scanView->setShowScanProfile(true);
    setCaption();
    QAction* scan = m_toolbar->button("ScanDocument");
    scan->setChecked(true);
    tlMain_ButtonClick(scan);
    RefreshToolbar();
    layoutWindow();
}

FrmScanMain::~FrmScanMain()
{
    // No key reaches a window on its way out.
    m_keys.reset();
}

void FrmScanMain::setCaption()
{
    setWindowTitle(QStringLiteral("加工处理【") + mdlGlobal::GetBatchName() + QStringLiteral("】-Tessaroll"));
}

void FrmScanMain::NewBatch()
{
    if (!mdlGlobal::CurrentBatchPath.isEmpty()) {
        m_scanView->ClearAll();
        m_scanView->setRootPath(mdlGlobal::CurrentBatchPath);
        LoadDocumentList();
        m_scanView->setShowScanProfile(true);
    }
    RefreshToolbar();
}

void FrmScanMain::OpenBatch()
{
    ShowStatus(QStringLiteral("  打开档案包..."));
    LoadDocumentList();
    RefreshToolbar();
    ShowStatus(QString());
}

void FrmScanMain::LoadDocumentList()
{
    platform::WaitCursor wait;
    m_documents->clear();
    // A window that lists no document binds none in its viewer.
    if (mdlGlobal::CurrentBatchPath.isEmpty()) {
        m_scanView->CloseDocument();
        return;
    }
    if (!mdlFolderAndFile::FolderExist(mdlGlobal::CurrentBatchPath))
        mdlFolderAndFile::CreateFolderTree(mdlGlobal::CurrentBatchPath);
    // One listing of the batch and one reading of each page list give the
    // rows and their page counts.
    for (const FolderListing::DocumentRow& row : FolderListing::documents())
        m_documents->add(row.name, row.pages);
    m_scanView->setRootPath(mdlGlobal::CurrentBatchPath);
    if (m_documents->count() == 0)
        m_scanView->CloseDocument();
    else
        showRow(0);
    ShowStatus(QString());
}

void FrmScanMain::showRow(int row)
{
    m_documents->select(row);
    lstView_ItemClick(row);
}

void FrmScanMain::lstView_ItemClick(int row)
{
    if (row < 0 || row >= m_documents->count())
        return;
    const QString name = m_documents->name(row);
    commandTrap(QStringLiteral("加载档案"), QStringLiteral("lstView_ItemClick")).run([this, &name] {
        platform::WaitCursor wait;
        ShowStatus(QStringLiteral("  加载档案..."));
        m_scanView->LoadImage(name);
        ShowStatus(QString());
    });
}

void FrmScanMain::mnuReflash_Click()
{
    commandTrap(QStringLiteral("刷新"), QStringLiteral("mnuReflash_Click")).run([this] { OpenBatch(); });
}

ui::CommandTrap FrmScanMain::commandTrap(const QString& caption, const QString& logName)
{
    ui::CommandTrap trap(platform::Icon::Critical, caption + QStringLiteral("时出错 Err:"));
    trap.log = [logName](const QString& description) {
        mdlLog::WriteLog(logName + QStringLiteral("-Err:") + description, platform::appTitle());
    };
    trap.restore = [this] {
        if (!m_closed)
            m_toolbar->bar()->setEnabled(true);
    };
    return trap;
}

void FrmScanMain::tlMain_ButtonClick(QAction* a)
{
    m_toolbar->bar()->setEnabled(false);
    const ui::CommandTrap trap = commandTrap(a->text(), QStringLiteral("tlMain_ButtonClick"));
    trap.run([this, a] { runToolbarCommand(a); });
    if (m_closed)
        return; // a closed window stays closed: nothing more is done to it
    // What was clicked or pressed while the command ran is dropped, not run
    // once the toolbar is back.
    platform::dropPendingInput();
    trap.run([this] {
        m_toolbar->bar()->setEnabled(true);
        RefreshToolbar();
        ShowStatus(QString());
    });
}

void FrmScanMain::runToolbarCommand(QAction* a)
{
    const QString key = a->objectName();
    if (key == QLatin1String("ScanDocument")) {
        if (a->isChecked()) {
            m_toolbar->button("DeleteBatch")->setEnabled(false);
            ShowScanPanel();
        } else {
            m_scanView->setShowScanProfile(false);
        }
    } else if (key == QLatin1String("CommitBatch")) {
        const auto answer = platform::prompts().message(platform::Icon::None, QStringLiteral("提交"),
            QStringLiteral("确认完成档案包【") + mdlGlobal::GetBatchName() + QStringLiteral("】？"),
            platform::Buttons::YesNo);
        if (answer == platform::Answer::Yes)
            AutoCommitBatch();
    } else if (key == QLatin1String("ImageProcess")) {
        DocImageProcess();
    } else if (key == QLatin1String("DeleteBatch")) {
        DeleteBatch(true);
    } else if (key == QLatin1String("ImportDocument")) {
        ImportDocumentsFromFiles();
    } else if (key == QLatin1String("DeleteDocument")) {
        DeleteSelectedDocument();
    } else if (key == QLatin1String("AppendPageFromFile")) {
        m_scanView->AppendPageFromFile();
    } else if (key == QLatin1String("InsertPageFromFile")) {
        m_scanView->InsertPageFromFile();
    } else if (key == QLatin1String("MovePage")) {
        m_scanView->MovePage();
    } else if (key == QLatin1String("DeletePage")) {
        m_scanView->DeletePage();
    } else if (key == QLatin1String("Exit")) {
        CloseWindow();
    }
}

void FrmScanMain::tlMain_ButtonMenuClick(QAction* entry)
{
    const ui::CommandTrap trap = commandTrap(entry->text(), QStringLiteral("tlMain_ButtonMenuClick"));
    trap.run([this, entry] {
        ShowStatus(QStringLiteral("导出档案包格式设置..."));
        if (entry->objectName() == QLatin1String("CommitSetting"))
            CommitBatchEx();
    });
    if (m_closed)
        return;
    trap.run([this] {
        RefreshToolbar();
        ShowStatus(QString());
    });
}

void FrmScanMain::ShowScanPanel()
{
    ShowStatus(QStringLiteral("  扫描..."));
    {
        platform::WaitCursor wait;
        m_scanView->setShowScanProfile(true);
    }
    ShowStatus(QString());
}

void FrmScanMain::RefreshToolbar()
{
    m_toolbar->refresh(
        !mdlGlobal::CurrentBatchPath.isEmpty(), m_documents->count() > 0, m_scanView->SelectedPageNum() >= 1);
}

void FrmScanMain::ShowStatus(const QString& text)
{
    m_status->showOperation(text);
    m_status->showBatchName(mdlGlobal::GetBatchName());
    m_status->showDocumentCount(m_documents->count());
    m_status->showPageTotal(m_documents->pageTotal(m_scanView->imageView()->Document().get()));
    const int selected = m_documents->selected();
    if (selected < 0) {
        m_status->showDocumentName(QString());
        m_status->showPageOfDocument(QString());
    } else {
        m_status->showDocumentName(m_documents->name(selected));
        // An emptied viewer (while a row is loaded again) has no page count
        // to ask for: asking would log a failure that is none.
        const int pages = m_scanView->imageView()->Document() ? m_scanView->PageCount() : 0;
        m_status->showPageOfDocument(
            QString::number(m_scanView->SelectedPageNum()) + QLatin1Char('/') + QString::number(pages));
    }
}

void FrmScanMain::ScanView1_SelectedPageNumEvent()
{
    ShowStatus(QString());
}

void FrmScanMain::ScanView1_ScanedNewDocumentEvent()
{
    const QString id = m_scanView->DocumentID();
    if (id.isEmpty())
        return;
    showRow(m_documents->rowFor(id));
    RefreshToolbar();
}

void FrmScanMain::keyPressEvent(QKeyEvent* e)
{
    // The window has no cancel button and no default button: Esc does not
    // close it, and an Enter that the focused control left goes no further.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void FrmScanMain::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    // Showing a dialog makes its first push button the default one; this
    // window has none.
    if (visible) {
        for (QPushButton* b : findChildren<QPushButton*>()) {
            if (b->isDefault())
                b->setDefault(false);
        }
    }
}

bool FrmScanMain::event(QEvent* e)
{
    const bool r = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate)
        layoutWindow();
    return r;
}

void FrmScanMain::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    layoutWindow();
}

// The window is never narrower than its toolbars with every button shown,
// nor lower than its design height (the scan panel's tools need it); its
// own size grows to that minimum.
void FrmScanMain::fitMinimumSize()
{
    const auto* tlPage = m_scanView->findChild<QToolBar*>(QStringLiteral("tlPage"));
    const int workspace = platform::twipsToPixelsDown(ScanViewLayout::kPanelWidth + 80)
        + (tlPage ? tlPage->sizeHint().width() : 0);
    const int width = std::max(m_toolbar->bar()->sizeHint().width(),
        workspace + platform::twipsToPixelsDown(50) + platform::twipsToPixelsDown(kListWidth));
    setMinimumSize(width, platform::twipsToPixelsDown(10650));
    resize(size().expandedTo(minimumSize()));
}

int FrmScanMain::toolbarHeight() const
{
    return std::max(platform::twipsToPixelsDown(kToolbarHeight), m_toolbar->bar()->sizeHint().height());
}

void FrmScanMain::layoutWindow()
{
    if (!m_documents || !m_status)
        return;
    const int w = width();
    const int h = height();
    // A font taller than the design's makes the toolbar higher; the list and
    // the workspace then start below it.
    const int toolbar = toolbarHeight();
    const int workspaceTop
        = std::max(platform::twipsToPixelsDown(kWorkspaceTop), toolbar + platform::twipsToPixelsDown(5));
    QWidget* list = m_documents->widget();
    m_toolbar->bar()->setGeometry(0, 0, w, toolbar);
    m_status->bar()->setGeometry(
        0, h - platform::twipsToPixelsDown(kStatusHeight), w, platform::twipsToPixelsDown(kStatusHeight));
    const int listWidth = platform::twipsToPixelsDown(kListWidth);
    const int listLeft = w - listWidth;
    const int listHeight
        = std::max(0, h - m_toolbar->bar()->y() - toolbar - platform::twipsToPixelsDown(kStatusHeight));
    list->setGeometry(listLeft, workspaceTop, listWidth, listHeight);
    m_scanView->setGeometry(
        0, workspaceTop, std::max(0, listLeft - platform::twipsToPixelsDown(50)), listHeight);
    // Geometry only: the views keep their pages, zoom and selection (a view
    // that fits its page fits it again at the new size).
    m_scanView->Refresh();
}

void FrmScanMain::CloseWindow()
{
    close();
}

void FrmScanMain::closeEvent(QCloseEvent* e)
{
    // A scan in progress keeps the window: its pages are still arriving.
    if (platform::BusyGuard::busy()) {
        e->ignore();
        return;
    }
    if (!m_closed) {
        m_closed = true;
        m_captionTimer->stop();
        mdlGlobal::CurrentBatchPath.clear();
        m_scanView->SaveSetting();
        m_scanView->ClearAll();
        m_scanView->Terminate();
    }
    QDialog::closeEvent(e);
}
