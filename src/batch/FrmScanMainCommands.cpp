// The batch commands of the batch work window: the import of image files as
// documents, the document and batch deletes, the quality check, and the
// export with the move to the backup and the question for the next batch.
// The toolbar click runs each with the toolbar disabled and afterwards
// enables it again, refreshes it and clears the operation text.
#include "batch/FrmScanMain.h"

#include "batch/frmNewBatch.h"
#include "export/frmCommitDocumentWizard.h"
#include "platform/AppFolder.h"
#include "platform/PathCase.h"
#include "platform/Prompts.h"
#include "quality/frmImageProcess.h"
#include "scan/FileDialogs.h"
#include "scan/ScanView.h"
#include "store/RoutineBoxesToLog.h"
#include "store/mdlDocumentHelper.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "ui/CommandTrap.h"

#include <algorithm>
#include <stdexcept>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

void FrmScanMain::DocImageProcess()
{
    ui::CommandTrap trap(
        Icon::Critical, QStringLiteral("档案图像批量处理操作失败 [错误-"), QStringLiteral("]"));
    trap.title = QStringLiteral("提醒");
    trap.restore = [this] { ShowStatus(QString()); };
    trap.run([this] {
        ShowStatus(QStringLiteral("正在对档案进行图像批量处理..."));
        const int row = m_documents->selected();
        if (row < 0)
            throw std::runtime_error("没有选定的档案");
        frmImageProcess check(this);
        {
            platform::WaitCursor wait;
            check.InitForm(m_documents->name(row));
        }
        check.setWindowState(Qt::WindowMaximized);
        check.exec();
        // The check wrote what it kept to disk: show the document from there.
        m_scanView->ClearAll();
        lstView_ItemClick(row);
        ShowStatus(QString());
    });
}

void FrmScanMain::ImportDocumentsFromFiles()
{
    ui::CommandTrap trap(Icon::None, QStringLiteral("导入档案包出错 [错误-"), QStringLiteral("]"));
    trap.title = QStringLiteral("提醒");
    trap.restore = [this] { ShowStatus(QString()); };
    trap.run([this] {
        ShowStatus(QStringLiteral("  导入档案..."));
        QString folder;
        const QStringList files = FileDialogs::SelectImageFiles(folder);
        if (!files.isEmpty()) {
            platform::WaitCursor wait;
            int imported = -1;
            for (const QString& file : files) {
                if (file.trimmed().isEmpty())
                    continue;
                // A file that fails has shown its box and adds no row.
                if (m_scanView->ImportDocumentEX(file))
                    imported = m_documents->rowFor(m_scanView->DocumentID());
            }
            const int count = m_documents->count();
            if (count > 0)
                showRow(imported >= 0 ? imported : count - 1);
        }
        ShowStatus(QString());
    });
}

void FrmScanMain::DeleteSelectedDocument()
{
    platform::WaitCursor wait;
    ShowStatus(QStringLiteral("  删除档案..."));
    const int position = m_documents->selected();
    if (position >= 0) {
        const QString name = m_documents->name(position);
        const auto answer = platform::prompts().message(Icon::None, QStringLiteral("删除档案"),
            QStringLiteral("确认删除档案[") + name + QStringLiteral("]?"), Buttons::YesNo);
        if (answer == Answer::Yes) {
            m_scanView->ClearAll();
            if (mdlDocumentHelper::DeleteDocumentEx(name)) {
                // The viewer keeps nothing of a deleted document's list.
                m_scanView->CloseDocument();
                m_documents->remove(position);
                const int count = m_documents->count();
                if (count > 0) {
                    const int next = std::min(position, count - 1);
                    m_documents->select(next);
                    m_scanView->LoadImage(m_documents->name(next));
                }
            } else {
                m_scanView->LoadImage(name);
                platform::prompts().message(
                    Icon::Critical, platform::appTitle(), QStringLiteral("删除档案失败!"));
            }
        }
    }
    ShowStatus(QString());
    RefreshToolbar();
}

void FrmScanMain::DeleteBatch(bool IsShowAwoke)
{
    const ui::CommandTrap trap(Icon::None, QStringLiteral("删除档案包出错 [错误-"), QStringLiteral("]"));
    trap.run([this, IsShowAwoke] {
        ShowStatus(QStringLiteral("正在删除目录..."));
        const QString name = mdlGlobal::GetBatchName();
        if (IsShowAwoke) {
            const auto answer = platform::prompts().message(Icon::None, platform::appTitle(),
                QStringLiteral("确认删除档案包[") + name + QStringLiteral("]?"), Buttons::YesNo);
            if (answer != Answer::Yes)
                return;
        }
        m_scanView->ClearAll();
        if (mdlFolderAndFile::FolderDelete(mdlGlobal::CurrentBatchPath)) {
            CloseWindow();
            return;
        }
        // The folder stays (whole or in part): the list still names it.
        ShowStatus(QString());
        platform::prompts().message(Icon::Critical, QStringLiteral("提醒"),
            QStringLiteral("删除档案包【") + name + QStringLiteral("】失败！"));
    });
}

void FrmScanMain::AutoCommitBatch()
{
    commitBatch(false);
}

void FrmScanMain::CommitBatchEx()
{
    commitBatch(true);
}

void FrmScanMain::commitBatch(bool showWizard)
{
    ui::CommandTrap trap(Icon::None, QStringLiteral("导出档案包出错[错误-"), QStringLiteral("]"));
    trap.run([this, showWizard] {
        ShowStatus(QStringLiteral("正在导出档案包..."));
        if (m_documents->count() == 0) {
            platform::prompts().message(Icon::Information, QStringLiteral("导出档案包"),
                QStringLiteral("当前档案包没有档案，不能导出！"));
            return;
        }
        // Every row goes to the export, however many there are.
        const QStringList docs = m_documents->names();
        bool exported = false;
        {
            // A saved setting that cannot be read makes the wizard refuse to
            // be made; the trap tells it and nothing is exported.
            frmCommitDocumentWizard wizard(this);
            wizard.aryDocs = docs;
            if (showWizard)
                wizard.exec();
            else
                wizard.RunCommitBatch();
            exported = wizard.IsCommitSuccess;
        }
        if (!exported) {
            ShowStatus(QString());
            return;
        }
        const QString name = mdlGlobal::GetBatchName();
        const QString folder = mdlGlobal::CurrentBatchPath;
        QString leftover;
        const bool moved = MoveBatchToCommitted(&leftover);
        if (moved && !leftover.isEmpty()) {
            // The batch stands in the backups; what would not go of the
            // older backup it replaced stands beside it under this name.
            platform::prompts().message(Icon::Exclamation, QStringLiteral("完成"),
                QStringLiteral("档案包【") + name
                    + QStringLiteral("】已导出并已移到备份列表，但同名的旧备份未能全部删除，剩下的部分在：")
                    + leftover);
        } else if (moved) {
            platform::prompts().message(Icon::None, QStringLiteral("完成"),
                QStringLiteral("提交档案包【") + name + QStringLiteral("】成功！"));
        } else {
            // The export stands, but the batch is still in the working list:
            // a success box would hide where it is, so the box names its
            // folder as it stands on disk.
            const QString onDisk = platform::resolvePath(folder);
            platform::prompts().message(Icon::Exclamation, QStringLiteral("完成"),
                QStringLiteral("档案包【") + name
                    + QStringLiteral("】已导出，但未能移到备份列表，档案包仍在：")
                    + (onDisk.isEmpty() ? folder : onDisk));
        }
        mdlGlobal::CurrentBatchPath.clear();
        m_documents->clear();
        PromptNextBatch();
        if (m_closed)
            return;
        ShowStatus(QString());
    });
}

bool FrmScanMain::MoveBatchToCommitted(QString* leftover)
{
    bool moved = false;
    ui::CommandTrap trap(
        Icon::None, QStringLiteral("完成档案包后，备份档案包时出错 [错误-"), QStringLiteral("]"));
    trap.run([this, &moved, leftover] {
        m_scanView->ClearAll();
        const QString target
            = mdlGlobal::CommittedBatchRootPath + QLatin1Char('/') + mdlGlobal::GetBatchName();
        // A move cut short after its copy stood deletes only the rest of the
        // batch folder when tried again. A move that fails is told once, by
        // the export's own box; the routine's cause goes to the log.
        const mdlFolderAndFile::RoutineBoxesToLog logOnly;
        moved = mdlFolderAndFile::FolderMove(mdlGlobal::CurrentBatchPath, target, leftover)
            || mdlFolderAndFile::FolderMove(mdlGlobal::CurrentBatchPath, target, leftover);
    });
    return moved;
}

void FrmScanMain::PromptNextBatch()
{
    bool created = false;
    {
        frmNewBatch next(this);
        next.exec();
        created = next.CreateSuccess;
    }
    if (created)
        NewBatch();
    else
        CloseWindow();
}
