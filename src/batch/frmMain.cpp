/*
 * The start window lists working batches, folders under BatchRootPath with their creation dates,
 * and backups, folders under CommittedBatchRootPath with modification dates, filled only when 显示
 * is pressed. Scan, import and open set mdlGlobal::CurrentBatchPath and then call the opener the
 * caller installed, which runs the batch work; afterwards Form_Load reloads the working list from
 * disk. Each button handler runs inside a CommandTrap carrying its own message prefix. Import
 * first has one document made for each .tif or .jpg file directly in the chosen folder, with a
 * progress panel drawn over the window.
 */
#include "batch/frmMain.h"

#include "batch/FolderListing.h"
#include "batch/frmAbout.h"
#include "batch/frmNewBatch.h"
#include "platform/AppFolder.h"
#include "platform/MessagePump.h"
#include "platform/PathCase.h"
#include "platform/Prompts.h"
#include "platform/Twips.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "store/mdlLog.h"
#include "ui/CommandTrap.h"
#include "ui/NamedChild.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// Title of the reminder prompts.
const QString kRemind = QStringLiteral("提醒");

// Builds one of the two read-only lists: name and date columns, widths in twips rounded down to
// pixels, whole rows highlighted, one row selectable.
QTreeWidget* batchList(const QString& name, const QString& dateColumn, int dateWidth, QWidget* parent)
{
    auto* l = new QTreeWidget(parent);
    l->setObjectName(name);
    l->setColumnCount(2);
    l->setHeaderLabels({ QStringLiteral("档案包名称"), dateColumn });
    l->setRootIsDecorated(false);
    l->setItemsExpandable(false);
    l->setUniformRowHeights(true);
    l->setAllColumnsShowFocus(true);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are names kept with the row, never edited in place.
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->header()->setStretchLastSection(false);
    l->setColumnWidth(0, platform::twipsToPixelsDown(3800));
    l->setColumnWidth(1, platform::twipsToPixelsDown(dateWidth));
    return l;
}

} // namespace

frmMain::frmMain(QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tessaroll【Pindrel】"));
    setFixedSize(platform::twipsToPixelsDown(13515), platform::twipsToPixelsDown(7740));
    buildLayout();
    // Centred after the size is fixed, so rect() has its final size; without a primary screen the
    // window is not moved.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    // Only the working list is filled now; the backup list stays empty until 显示.
    Form_Load();
}

frmMain::~frmMain()
{
    // The helper used for imports is told to end when the window goes.
    m_documentHelper1.Terminate();
}

void frmMain::buildLayout()
{
    auto* working = new QGroupBox(QStringLiteral("处理列表"), this);
    working->setObjectName(QStringLiteral("Frame1"));
    m_cmdScanBatch = ui::plainButton(QStringLiteral("扫描新档案包"), QStringLiteral("cmdScanBatch"), working);
    m_cmdImportBatch
        = ui::plainButton(QStringLiteral("导入生成档案包"), QStringLiteral("cmdImportBatch"), working);
    m_cmdOpenBatch
        = ui::plainButton(QStringLiteral("打开未完成档案包"), QStringLiteral("cmdOpenBatch"), working);
    m_lstBatchView = batchList(QStringLiteral("lstBatchView"), QStringLiteral("创建日期"), 2340, working);
    auto* workingButtons = new QHBoxLayout;
    workingButtons->addWidget(m_cmdScanBatch);
    workingButtons->addWidget(m_cmdImportBatch);
    workingButtons->addWidget(m_cmdOpenBatch);
    auto* workingLayout = new QVBoxLayout(working);
    workingLayout->setContentsMargins(6, 6, 6, 6);
    workingLayout->addLayout(workingButtons);
    workingLayout->addWidget(m_lstBatchView);

    auto* backup = new QGroupBox(QStringLiteral("备份列表（成功导出后的备份档案包）"), this);
    backup->setObjectName(QStringLiteral("Frame2"));
    m_btnShowList = ui::plainButton(QStringLiteral("显示"), QStringLiteral("btnShowList"), backup);
    m_btnDeleteCommitBatch
        = ui::plainButton(QStringLiteral("删除档案包"), QStringLiteral("btnDeleteCommitBatch"), backup);
    m_btnMoveCommitBatch = ui::plainButton(
        QStringLiteral("移到处理列表（重新处理）"), QStringLiteral("btnMoveCommitBatch"), backup);
    m_lstCommitBatchView
        = batchList(QStringLiteral("lstCommitBatchView"), QStringLiteral("完成日期"), 2400, backup);
    auto* backupButtons = new QHBoxLayout;
    backupButtons->addWidget(m_btnShowList);
    backupButtons->addWidget(m_btnDeleteCommitBatch);
    backupButtons->addWidget(m_btnMoveCommitBatch);
    auto* backupLayout = new QVBoxLayout(backup);
    backupLayout->setContentsMargins(6, 6, 6, 6);
    backupLayout->addLayout(backupButtons);
    backupLayout->addWidget(m_lstCommitBatchView);

    m_btnHelp = ui::plainButton(QStringLiteral("系统帮助"), QStringLiteral("btnHelp"), this);
    m_cmdExit = ui::plainButton(QStringLiteral("退出"), QStringLiteral("cmdExit"), this);

    auto* frames = new QHBoxLayout;
    frames->addWidget(working, 1);
    frames->addWidget(backup, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_btnHelp);
    bottom->addStretch();
    bottom->addWidget(m_cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(frames);
    layout->addLayout(bottom);

    // The folder-import progress, over the middle of the window.
    m_frameProccess = new QFrame(this);
    m_frameProccess->setObjectName(QStringLiteral("frameProccess"));
    m_frameProccess->setFrameShape(QFrame::NoFrame);
    m_frameProccess->setAutoFillBackground(true);
    auto* proLabel = new QLabel(QStringLiteral("文件夹转换档案包进度："), m_frameProccess);
    proLabel->setObjectName(QStringLiteral("lblPro"));
    m_lblProValue = new QLabel(m_frameProccess);
    m_lblProValue->setObjectName(QStringLiteral("lblProValue"));
    m_ProBar = new QProgressBar(m_frameProccess);
    m_ProBar->setObjectName(QStringLiteral("ProBar"));
    m_ProBar->setTextVisible(false);
    auto* proLayout = new QGridLayout(m_frameProccess);
    proLayout->addWidget(proLabel, 0, 0);
    proLayout->addWidget(m_lblProValue, 0, 1);
    proLayout->addWidget(m_ProBar, 1, 0, 1, 2);
    // buildLayout runs after setFixedSize, so width() and height() are final and the panel, 7000
    // by 1200 twips, lands centred.
    m_frameProccess->setGeometry((width() - platform::twipsToPixelsDown(7000)) / 2,
        (height() - platform::twipsToPixelsDown(1200)) / 2, platform::twipsToPixelsDown(7000),
        platform::twipsToPixelsDown(1200));
    m_frameProccess->hide();

    connect(m_cmdScanBatch, &QPushButton::clicked, this, &frmMain::cmdScanBatch_Click);
    connect(m_cmdImportBatch, &QPushButton::clicked, this, &frmMain::cmdImportBatch_Click);
    connect(m_cmdOpenBatch, &QPushButton::clicked, this, &frmMain::cmdOpenBatch_Click);
    connect(m_btnShowList, &QPushButton::clicked, this, &frmMain::btnShowList_Click);
    connect(m_btnDeleteCommitBatch, &QPushButton::clicked, this, &frmMain::btnDeleteCommitBatch_Click);
    connect(m_btnMoveCommitBatch, &QPushButton::clicked, this, &frmMain::btnMoveCommitBatch_Click);
    connect(m_btnHelp, &QPushButton::clicked, this, &frmMain::btnHelp_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &frmMain::cmdExit_Click);
}

// Rows are appended, never replaced, so every caller clears the list first; the folder name is
// also stored in the item's user data, where selectedName reads it.
void frmMain::fillList(QTreeWidget* list, const QString& root, bool created)
{
    const auto rows = FolderListing::subFolders(
        root, created ? FolderListing::DateKind::Created : FolderListing::DateKind::Modified);
    for (const FolderListing::Entry& e : rows) {
        auto* item = new QTreeWidgetItem(list, { e.name, FolderListing::dateText(e.date) });
        item->setData(0, Qt::UserRole, e.name);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
}

QString frmMain::selectedName(QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> rows = list->selectedItems();
    // An empty name means nothing is selected; each handler turns that into a prompt.
    return rows.isEmpty() ? QString() : rows.front()->data(0, Qt::UserRole).toString();
}

void frmMain::Form_Load()
{
    ui::CommandTrap(Icon::Critical, QStringLiteral("打开扫描列表时出错 Err:")).run([this]() {
        platform::WaitCursor wait;
        m_frameProccess->hide();
        m_lstBatchView->clear();
        // A missing root is created before listing, so the first start shows an empty list instead
        // of failing.
        if (!mdlFolderAndFile::FolderExist(mdlGlobal::BatchRootPath))
            mdlFolderAndFile::CreateFolderTree(mdlGlobal::BatchRootPath);
        fillList(m_lstBatchView, mdlGlobal::BatchRootPath, true);
    });
}

void frmMain::btnShowList_Click()
{
    ui::CommandTrap(Icon::Critical, QStringLiteral("显示已完成（并且已导出）列表时出错 Err:")).run([this]() {
        platform::WaitCursor wait;
        m_lstCommitBatchView->clear();
        if (!mdlFolderAndFile::FolderExist(mdlGlobal::CommittedBatchRootPath))
            mdlFolderAndFile::CreateFolderTree(mdlGlobal::CommittedBatchRootPath);
        fillList(m_lstCommitBatchView, mdlGlobal::CommittedBatchRootPath, false);
    });
}

void frmMain::openBatchWindow(BatchOpen how)
{
    // Without an installed opener the batch window is not shown, and the handler goes on to reload
    // the list.
    if (m_openBatchWindow)
        m_openBatchWindow(this, how);
}

void frmMain::cmdScanBatch_Click()
{
    ui::CommandTrap(Icon::Critical, QStringLiteral("创建档案包时出错 Err:")).run([this]() {
        // Cleared before the dialog so that only a path set while the dialog ran can open the
        // batch window; cleared again afterwards so no stale path lingers.
        mdlGlobal::CurrentBatchPath.clear();
        bool created = false;
        {
            // The dialog lives in its own block, so it is gone before the batch window opens.
            frmNewBatch dlg(this);
            dlg.exec();
            created = dlg.CreateSuccess;
        }
        if (created && !mdlGlobal::CurrentBatchPath.isEmpty())
            openBatchWindow(BatchOpen::NewBatch);
        mdlGlobal::CurrentBatchPath.clear();
        Form_Load();
    });
}

void frmMain::cmdOpenBatch_Click()
{
    ui::CommandTrap(Icon::Critical, QStringLiteral("打开档案包时出错 Err:")).run([this]() {
        const QString name = selectedName(m_lstBatchView);
        if (name.isEmpty()) {
            platform::prompts().message(
                Icon::Information, platform::appTitle(), QStringLiteral("请选择要打开的档案包!"));
        } else {
            // The batch window finds the batch through this global path, root plus the selected
            // folder name.
            mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QLatin1Char('/') + name;
            openBatchWindow(BatchOpen::OpenBatch);
        }
        Form_Load();
    });
}

void frmMain::cmdImportBatch_Click()
{
    ui::CommandTrap(Icon::Critical, QStringLiteral("导入生成档案包时出错 Err:")).run([this]() {
        QString folder = mdlFolderAndFile::BrowseForFolder(QStringLiteral("请选择要生成档案包的文件夹"));
        // An empty result, taken as a cancelled browse, or a folder that no longer exists only
        // reloads the list.
        if (folder.isEmpty() || !mdlFolderAndFile::FolderExist(folder)) {
            Form_Load();
            return;
        }
        folder = platform::resolvePath(folder);
        // Trailing slashes are dropped but a lone "/" is kept: "D:/scans/" becomes "D:/scans",
        // whose last segment "scans" is offered as the batch name.
        while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        // Only the files lying directly in the folder count, in listing order.
        const QStringList files = platform::listFolder(folder, platform::Entries::Files);
        if (files.isEmpty()) {
            platform::prompts().message(
                Icon::Information, kRemind, QStringLiteral("选择的文件夹是空的，不能执行该操作！"));
            // An empty folder ends the command here without a list reload.
            return;
        }
        mdlGlobal::CurrentBatchPath.clear();
        bool created = false;
        {
            frmNewBatch dlg(this);
            dlg.DefaultName = folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1);
            dlg.exec();
            created = dlg.CreateSuccess;
        }
        if (created && !mdlGlobal::CurrentBatchPath.isEmpty()) {
            // Documents are made before the window opens, so it is opened as an existing batch
            // with them listed.
            importFiles(folder, files);
            openBatchWindow(BatchOpen::OpenBatch);
        }
        Form_Load();
    });
}

void frmMain::importFiles(const QString& folder, const QStringList& files)
{
    m_frameProccess->show();
    m_frameProccess->raise();
    // The bar counts 1 .. N and the label shows the value before it steps: three files show 1/3,
    // 2/3, 3/3, and the step stops at the maximum.
    m_ProBar->setRange(1, static_cast<int>(files.size()));
    m_ProBar->setValue(1);
    for (const QString& name : files) {
        // Only the last four characters, lowered, are compared: "A.TIF" counts, while ".tiff" and
        // ".jpeg" files are skipped but still stepped.
        const QString ext = name.right(4).toLower();
        if ((ext == QLatin1String(".tif") || ext == QLatin1String(".jpg"))
            && !CreateDocument(folder + QLatin1Char('/') + name))
            platform::prompts().message(Icon::None, kRemind,
                QStringLiteral("【") + name
                    + QStringLiteral("】图像导入失败，建议稍后通过【导入档案】功能导入"));
        // Every file counts in the progress, image or not.
        m_lblProValue->setText(QStringLiteral("%1/%2").arg(m_ProBar->value()).arg(m_ProBar->maximum()));
        if (m_ProBar->value() < m_ProBar->maximum())
            m_ProBar->setValue(m_ProBar->value() + 1);
        m_lblProValue->repaint();
        m_ProBar->repaint();
        // Events are pumped each file so the panel repaints and the window keeps responding during
        // a long import.
        platform::pumpMessages();
    }
    m_frameProccess->hide();
}

// The archive number is the file's base name. A helper failure shows its own critical message and
// returns false, so importFiles adds its per-file reminder as well; a thrown std::exception is
// only logged and returns false.
bool frmMain::CreateDocument(const QString& sFilePath)
{
    try {
        const QString archiveNumber = mdlFolderAndFile::GetFileBaseName(sFilePath);
        if (m_documentHelper1.CreateDocumentForImageFile(sFilePath, archiveNumber))
            return true;
        platform::prompts().message(Icon::Critical, platform::appTitle(), QStringLiteral("导入文档失败!"));
        return false;
    } catch (const std::exception& e) {
        mdlLog::WriteLog(
            QStringLiteral("CreateDocument-Err:") + QString::fromUtf8(e.what()), QStringLiteral("frmMain"));
        return false;
    }
}

void frmMain::btnMoveCommitBatch_Click()
{
    ui::CommandTrap(Icon::None, QStringLiteral("移到档案包到处理列表时出错[错误-"), QStringLiteral("]"))
        .run([this]() {
            const QString name = selectedName(m_lstCommitBatchView);
            if (name.isEmpty()) {
                platform::prompts().message(
                    Icon::Information, kRemind, QStringLiteral("请选择要移动的档案包！"));
                return;
            }
            if (platform::prompts().message(Icon::None, kRemind,
                    QStringLiteral("确认移动档案包【") + name + QStringLiteral("】？"), Buttons::YesNo)
                != Answer::Yes)
                return;
            // The move reports its own failures; a working batch of the same
            // name is replaced only once the moved copy stands.
            const QString source = mdlGlobal::CommittedBatchRootPath + QLatin1Char('/') + name;
            const QString target = mdlGlobal::BatchRootPath + QLatin1Char('/') + name;
            // A failed move is tried a second time; the result of that second try is not checked.
            if (!mdlFolderAndFile::FolderMove(source, target))
                mdlFolderAndFile::FolderMove(source, target);
            // Whatever the outcome, both lists show what is on disk now.
            m_lstCommitBatchView->clear();
            fillList(m_lstCommitBatchView, mdlGlobal::CommittedBatchRootPath, false);
            Form_Load();
        });
}

void frmMain::btnDeleteCommitBatch_Click()
{
    ui::CommandTrap(Icon::None, QStringLiteral("删除档案包时出错[错误-"), QStringLiteral("]")).run([this]() {
        const QString name = selectedName(m_lstCommitBatchView);
        if (name.isEmpty()) {
            platform::prompts().message(Icon::Information, kRemind, QStringLiteral("请选择要删除的档案包！"));
            return;
        }
        if (platform::prompts().message(Icon::None, kRemind,
                QStringLiteral("确认删除档案包【") + name + QStringLiteral("】？"), Buttons::YesNo)
            != Answer::Yes)
            return;
        const QString path = mdlGlobal::CommittedBatchRootPath + QLatin1Char('/') + name;
        // The delete routine is silent; its failure is told here.
        if (!mdlFolderAndFile::FolderDelete(path) && !mdlFolderAndFile::FolderDelete(path))
            platform::prompts().message(
                Icon::Critical, kRemind, QStringLiteral("删除档案包【") + name + QStringLiteral("】失败！"));
        // Reloaded whatever the outcome, so the list matches the disk.
        m_lstCommitBatchView->clear();
        fillList(m_lstCommitBatchView, mdlGlobal::CommittedBatchRootPath, false);
    });
}

void frmMain::btnHelp_Click()
{
    // Modal; the handler returns once the box is closed.
    frmAbout about(this);
    about.exec();
}

void frmMain::cmdExit_Click()
{
    // The start window is the only window left when its buttons can be
    // pressed, so closing it ends the application.
    close();
}
