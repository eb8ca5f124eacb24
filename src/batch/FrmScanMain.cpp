#include "batch/FrmScanMain.h"

#include "batch/DocumentList.h"
#include "batch/FolderListing.h"
#include "platform/AppFolder.h"
#include "platform/MessagePump.h"
#include "platform/Prompts.h"
#include "platform/Twips.h"
#include "platform/VirtualKey.h"
#include "scan/ScanView.h"
#include "scan/ScanViewLayout.h"
#include "store/Document.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "store/mdlLog.h"
#include "ui/CommandTrap.h"
#include "ui/TextEntry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kToolbarHeight = 795;
constexpr int kStatusHeight = 375;
constexpr int kListWidth = 2295;
constexpr int kWorkspaceTop = 800;
constexpr int kPageCountRole = Qt::UserRole + 1;

constexpr int kPageUp = 33;
constexpr int kPageDown = 34;

struct ToolbarButton {
    const char* key;
    const char* caption;
    const char* tip; // "" for none
    QStyle::StandardPixmap icon;
};

const ToolbarButton kButtons[] = {
    { "ScanDocument", "显示工具栏", "扫描和修图工具栏", QStyle::SP_DesktopIcon },
    { "ImageProcess", "修图和质检", "", QStyle::SP_FileDialogContentsView },
    { "CommitBatch", "完成档案包", "扫描和处理后完成档案包", QStyle::SP_DialogApplyButton },
    { "DeleteBatch", "删除档案包", "删除档案包", QStyle::SP_TrashIcon },
    { "ImportDocument", "导入档案", "导入图像文件", QStyle::SP_DirOpenIcon },
    { "DeleteDocument", "删除档案", "删除文档", QStyle::SP_DialogDiscardButton },
    { "AppendPageFromFile", "导入追加页", "选择已扫描的图像追加到档案文件中", QStyle::SP_FileDialogEnd },
    { "InsertPageFromFile", "导入插入页", "选择已扫描的图像插入到档案文件中", QStyle::SP_FileDialogStart },
    { "MovePage", "移动档案页", "移动档案图像中的页", QStyle::SP_ArrowDown },
    { "DeletePage", "删除档案页", "删除档案文件中的页", QStyle::SP_DialogCloseButton },
    { "Exit", "退出", "退出当前窗体", QStyle::SP_DialogCancelButton },
};

struct StatusPanel {
    const char* text; // fixed text of a label panel, "" for a value panel
    const char* key; // "" for none
    int width; // twips
};

const StatusPanel kPanels[FrmScanMain::kPanelCount] = {
    { "档案包", "", 800 },
    { "", "BatchName", 2340 },
    { "档案总数", "", 1040 },
    { "", "", 600 },
    { "总页数", "", 700 },
    { "", "", 900 },
    { "当前选定档案:", "", 1280 },
    { "", "CurrentDocument", 2300 },
    { "页:", "", 400 },
    { "", "Page", 600 },
    { "页图像属性", "", 5000 },
    { "操作状态：", "", 1440 },
    { "", "", 1440 },
};

// The texts of the running operations that panel 13 shows.
const char* const kOperationTexts[]
    = { "  打开档案包...", "  加载档案...", "  扫描...", "  导入档案...", "  删除档案...",
          "正在对档案进行图像批量处理...", "正在删除目录...", "正在导出档案包...", "导出档案包格式设置..." };

// The operation panel is as wide as its widest text needs as the label
// measures it (frame, indent and text); the spare panel, a label that never
// shows a value, gives up that room, so the status bar keeps its width.
void fitOperationPanel(QLabel* operation, QLabel* spare)
{
    const int width = operation->minimumWidth();
    int need = width;
    for (const char* text : kOperationTexts) {
        operation->setText(QString::fromUtf8(text));
        need = std::max(need, operation->sizeHint().width());
    }
    operation->setText(QString());
    operation->setFixedWidth(need);
    spare->setFixedWidth(std::max(spare->sizeHint().width(), spare->minimumWidth() - (need - width)));
}

int documentPageCount(const QString& name)
{
    Document d;
    if (!d.LoadDocument(name))
        return 0;
    return d.PageCount();
}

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

    buildToolbar();
    m_scanView = new ScanView(this);
    m_scanView->setObjectName(QStringLiteral("ScanView1"));
    connect(m_scanView, &ScanView::SelectedPageNumEvent, this, &FrmScanMain::ScanView1_SelectedPageNumEvent);
    connect(
        m_scanView, &ScanView::ScanedNewDocumentEvent, this, &FrmScanMain::ScanView1_ScanedNewDocumentEvent);
    buildList();
    buildStatusBar();
    fitMinimumSize();

    m_captionTimer = new QTimer(this);
    m_captionTimer->setObjectName(QStringLiteral("tmrCaption"));
    m_captionTimer->setInterval(15000);
    connect(m_captionTimer, &QTimer::timeout, this, &FrmScanMain::setCaption);
    m_captionTimer->start();

    // The window sees every key before its controls.
    qApp->installEventFilter(this);

    // Loading.
    m_scanView->LoadSetting();
    m_scanView->setIsAppendAllPage(true);
    m_scanView->setIsInsertAllPage(true);
    m_scanView->setShowScanProfile(true);
    setCaption();
    QAction* scan = button("ScanDocument");
    scan->setChecked(true);
    tlMain_ButtonClick(scan);
    RefreshToolbar();
    layoutWindow();
}

FrmScanMain::~FrmScanMain()
{
    qApp->removeEventFilter(this);
}

void FrmScanMain::buildToolbar()
{
    m_tlMain = new QToolBar(this);
    m_tlMain->setObjectName(QStringLiteral("tlMain"));
    m_tlMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_tlMain->setMovable(false);
    m_tlMain->setIconSize(QSize(24, 24));
    for (const ToolbarButton& b : kButtons) {
        auto* a = new QAction(style()->standardIcon(b.icon), QString::fromUtf8(b.caption), m_tlMain);
        a->setObjectName(QLatin1String(b.key));
        a->setToolTip(QString::fromUtf8(b.tip)); // an empty tip shows none
        m_tlMain->addAction(a);
        if (qstrcmp(b.key, "ScanDocument") == 0)
            a->setCheckable(true);
        if (qstrcmp(b.key, "CommitBatch") == 0) {
            auto* menu = new QMenu(m_tlMain);
            menu->setObjectName(QStringLiteral("CommitBatchMenu"));
            QAction* entry = menu->addAction(QStringLiteral("导出格式设置"));
            entry->setObjectName(QStringLiteral("CommitSetting"));
            a->setMenu(menu);
            if (auto* tb = qobject_cast<QToolButton*>(m_tlMain->widgetForAction(a)))
                tb->setPopupMode(QToolButton::MenuButtonPopup);
            connect(menu, &QMenu::triggered, this, &FrmScanMain::tlMain_ButtonMenuClick);
        }
        connect(a, &QAction::triggered, this, [this, a] { tlMain_ButtonClick(a); });
    }
}

void FrmScanMain::buildList()
{
    m_lstView = new DocumentList(this);
    m_lstView->setObjectName(QStringLiteral("lstView"));
    m_lstView->setColumnCount(1);
    m_lstView->setHeaderLabels({ QStringLiteral("档案（件）列表") });
    m_lstView->header()->setStretchLastSection(false);
    m_lstView->setColumnWidth(0, platform::twipsToPixelsDown(3500));
    m_lstView->setRootIsDecorated(false);
    m_lstView->setUniformRowHeights(true);
    m_lstView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lstView->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_lstView, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem* item) { lstView_ItemClick(item); });
    // A row chosen by the keyboard loads like a click; a mouse press is
    // followed by its click, and rows the code selects load themselves.
    connect(m_lstView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!m_selectingByCode && item && QApplication::mouseButtons() == Qt::NoButton)
            lstView_ItemClick(item);
    });

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("mnuPopup"));
    QAction* refresh = m_popup->addAction(QStringLiteral("刷新"));
    refresh->setObjectName(QStringLiteral("mnuReflash"));
    connect(refresh, &QAction::triggered, this, &FrmScanMain::mnuReflash_Click);
    m_lstView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_lstView, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { m_popup->popup(m_lstView->viewport()->mapToGlobal(pos)); });
}

void FrmScanMain::buildStatusBar()
{
    m_sBarMain = new QStatusBar(this);
    m_sBarMain->setObjectName(QStringLiteral("sBarMain"));
    m_sBarMain->setSizeGripEnabled(false);
    QFont small = m_sBarMain->font();
    small.setPixelSize(12);
    m_sBarMain->setFont(small);
    for (int i = 0; i < kPanelCount; ++i) {
        const StatusPanel& p = kPanels[i];
        auto* l = new QLabel(m_sBarMain);
        l->setObjectName(QStringLiteral("Panel(%1)").arg(i + 1));
        if (*p.key)
            l->setProperty("key", QLatin1String(p.key));
        l->setFixedWidth(platform::twipsToPixelsDown(p.width));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        const QString text = QString::fromUtf8(p.text);
        l->setText(text);
        l->setToolTip(text);
        m_sBarMain->addWidget(l);
        m_panels[i] = l;
    }
    fitOperationPanel(m_panels[12], m_panels[10]);
}

QAction* FrmScanMain::button(const char* key) const
{
    return m_tlMain->findChild<QAction*>(QLatin1String(key), Qt::FindDirectChildrenOnly);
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
    m_lstView->clear();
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
        addRow(row.name, row.pages);
    m_scanView->setRootPath(mdlGlobal::CurrentBatchPath);
    if (m_lstView->topLevelItemCount() == 0) {
        m_scanView->CloseDocument();
    } else {
        QTreeWidgetItem* first = m_lstView->topLevelItem(0);
        selectRow(first);
        lstView_ItemClick(first);
    }
    ShowStatus(QString());
}

QTreeWidgetItem* FrmScanMain::addRow(const QString& name)
{
    return addRow(name, documentPageCount(name));
}

QTreeWidgetItem* FrmScanMain::addRow(const QString& name, int pages)
{
    auto* item = new QTreeWidgetItem(m_lstView, QStringList { name });
    item->setData(0, Qt::UserRole, name);
    item->setData(0, kPageCountRole, pages);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QTreeWidgetItem* FrmScanMain::rowFor(const QString& name)
{
    // Rows are names: a number that is already listed keeps its one row,
    // which now counts the pages of the document made anew.
    for (int i = 0; i < m_lstView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_lstView->topLevelItem(i);
        if (rowName(row).compare(name, Qt::CaseInsensitive) == 0) {
            row->setData(0, kPageCountRole, documentPageCount(rowName(row)));
            return row;
        }
    }
    return addRow(name);
}

QString FrmScanMain::rowName(const QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

QTreeWidgetItem* FrmScanMain::selectedRow() const
{
    const auto items = m_lstView->selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

void FrmScanMain::selectRow(QTreeWidgetItem* item)
{
    m_selectingByCode = true;
    m_lstView->setCurrentItem(item);
    item->setSelected(true);
    m_lstView->scrollToItem(item);
    m_selectingByCode = false;
}

void FrmScanMain::lstView_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString name = rowName(item);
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
            m_tlMain->setEnabled(true);
    };
    return trap;
}

void FrmScanMain::tlMain_ButtonClick(QAction* a)
{
    m_tlMain->setEnabled(false);
    const ui::CommandTrap trap = commandTrap(a->text(), QStringLiteral("tlMain_ButtonClick"));
    trap.run([this, a] { runToolbarCommand(a); });
    if (m_closed)
        return; // a closed window stays closed: nothing more is done to it
    // What was clicked or pressed while the command ran is dropped, not run
    // once the toolbar is back.
    platform::dropPendingInput();
    trap.run([this] {
        m_tlMain->setEnabled(true);
        RefreshToolbar();
        ShowStatus(QString());
    });
}

void FrmScanMain::runToolbarCommand(QAction* a)
{
    const QString key = a->objectName();
    if (key == QLatin1String("ScanDocument")) {
        if (a->isChecked()) {
            button("DeleteBatch")->setEnabled(false);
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
    const bool open = !mdlGlobal::CurrentBatchPath.isEmpty();
    const bool rows = m_lstView->topLevelItemCount() > 0;
    const char* const pageButtons[]
        = { "AppendPageFromFile", "InsertPageFromFile", "MovePage", "DeletePage" };
    if (!open) {
        for (QAction* a : m_tlMain->actions())
            a->setEnabled(a->objectName() == QLatin1String("Exit"));
        return;
    }
    button("ScanDocument")->setEnabled(true);
    button("ImportDocument")->setEnabled(true);
    button("DeleteBatch")->setEnabled(!button("ScanDocument")->isChecked());
    for (const char* k : { "DeleteDocument", "ImageProcess", "CommitBatch" })
        button(k)->setEnabled(rows);
    if (!rows) {
        for (const char* k : pageButtons)
            button(k)->setEnabled(false);
    }
    // The page buttons come on with a shown page; without one they keep the
    // state they have.
    if (m_scanView->SelectedPageNum() >= 1) {
        for (const char* k : pageButtons)
            button(k)->setEnabled(true);
    }
    button("Exit")->setEnabled(true);
}

int FrmScanMain::batchPageTotal()
{
    // Each row keeps the page count its page list had when it was listed;
    // the document the viewer holds counts as the viewer holds it, under its
    // own row (not under the selected one, which a row click changes before
    // the document is loaded).
    const std::shared_ptr<Document> shown = m_scanView->imageView()->Document();
    bool loaded = false;
    const int shownPages = shown ? shown->PageCount(&loaded) : 0;
    int total = 0;
    for (int i = 0; i < m_lstView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_lstView->topLevelItem(i);
        if (loaded && rowName(row).compare(shown->DocName(), Qt::CaseInsensitive) == 0)
            row->setData(0, kPageCountRole, shownPages);
        total += row->data(0, kPageCountRole).toInt();
    }
    return total;
}

void FrmScanMain::ShowStatus(const QString& text)
{
    auto set = [this](int panel, const QString& t) {
        m_panels[panel - 1]->setText(t);
        m_panels[panel - 1]->setToolTip(t);
    };
    // A count panel keeps its width unless its number needs more, so that
    // "123/4567" of a long document is read whole.
    auto setCount = [this, &set](int panel, const QString& t) {
        set(panel, t);
        QLabel* l = m_panels[panel - 1];
        l->setFixedWidth(
            std::max(platform::twipsToPixelsDown(kPanels[panel - 1].width), l->sizeHint().width()));
    };
    set(13, text);
    set(2, mdlGlobal::GetBatchName());
    setCount(4, QString::number(m_lstView->topLevelItemCount()));
    setCount(6, QString::number(batchPageTotal()));
    QTreeWidgetItem* sel = selectedRow();
    if (!sel) {
        set(8, QString());
        setCount(10, QString());
    } else {
        set(8, rowName(sel));
        // An emptied viewer (while a row is loaded again) has no page count
        // to ask for: asking would log a failure that is none.
        const int pages = m_scanView->imageView()->Document() ? m_scanView->PageCount() : 0;
        setCount(
            10, QString::number(m_scanView->SelectedPageNum()) + QLatin1Char('/') + QString::number(pages));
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
    QTreeWidgetItem* row = rowFor(id);
    selectRow(row);
    lstView_ItemClick(row);
    RefreshToolbar();
}

bool FrmScanMain::windowKeyDown(QKeyEvent* e)
{
    int code = platform::virtualKey(e->key(), e->modifiers().testFlag(Qt::KeypadModifier));
    if (code == 0)
        return false;
    // Keys pressed while a key's command runs are dropped when it ends.
    if (code == kPageUp) {
        m_scanView->PrePage();
        platform::dropPendingInput();
        return true;
    }
    if (code == kPageDown) {
        m_scanView->NextPage();
        platform::dropPendingInput();
        return true;
    }
    // What is typed into a text field (the zoom box, a page number) is the
    // field's: a letter there is not a page command.
    if (ui::takesTypedText(QApplication::focusWidget()))
        return false;
    int shift = platform::shiftState(e->modifiers());
    m_scanView->UserControl_KeyDown(code, shift);
    if (code != 0)
        return false;
    // A key command may have changed the page list (Delete, Space): the
    // status panels follow it, as they do after a toolbar command.
    if (!m_closed && !platform::BusyGuard::busy())
        ShowStatus(QString());
    platform::dropPendingInput();
    return true;
}

bool FrmScanMain::eventFilter(QObject* watched, QEvent* e)
{
    // A key reaches the window once, at the widget that has the focus (or
    // the window itself), before that widget handles it.
    if (e->type() == QEvent::KeyPress && !m_closed) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this && (w == QApplication::focusWidget() || w == this)) {
            if (windowKeyDown(static_cast<QKeyEvent*>(e)))
                return true;
        }
    }
    return QDialog::eventFilter(watched, e);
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
    const int width = std::max(m_tlMain->sizeHint().width(),
        workspace + platform::twipsToPixelsDown(50) + platform::twipsToPixelsDown(kListWidth));
    setMinimumSize(width, platform::twipsToPixelsDown(10650));
    resize(size().expandedTo(minimumSize()));
}

int FrmScanMain::toolbarHeight() const
{
    return std::max(platform::twipsToPixelsDown(kToolbarHeight), m_tlMain->sizeHint().height());
}

void FrmScanMain::layoutWindow()
{
    if (!m_lstView || !m_sBarMain)
        return;
    const int w = width();
    const int h = height();
    // A font taller than the design's makes the toolbar higher; the list and
    // the workspace then start below it.
    const int toolbar = toolbarHeight();
    const int workspaceTop
        = std::max(platform::twipsToPixelsDown(kWorkspaceTop), toolbar + platform::twipsToPixelsDown(5));
    m_tlMain->setGeometry(0, 0, w, toolbar);
    m_sBarMain->setGeometry(
        0, h - platform::twipsToPixelsDown(kStatusHeight), w, platform::twipsToPixelsDown(kStatusHeight));
    const int listWidth = platform::twipsToPixelsDown(kListWidth);
    const int listLeft = w - listWidth;
    const int listHeight
        = std::max(0, h - m_tlMain->y() - toolbar - platform::twipsToPixelsDown(kStatusHeight));
    m_lstView->setGeometry(listLeft, workspaceTop, listWidth, listHeight);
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
