#include "export/ucCommitDocumentWizard5.h"

#include "export/CommitSettings.h"
#include "export/WizardPage.h"
#include "platform/MessagePump.h"
#include "platform/NameRule.h"
#include "platform/PathCase.h"
#include "platform/Prompts.h"
#include "store/Document.h"
#include "store/SaveAsDocument.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"
#include "store/mdlLog.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

using platform::Icon;

namespace {

// A box asked in the middle of the run takes its answer; the windows behind
// it stay closed to input.
void tell(Icon icon, const QString& title, const QString& text)
{
    platform::BusyPause pause;
    platform::prompts().message(icon, title, text);
}

const QString kSameName
    = QStringLiteral("命名格式出错![系统根据用户定义的命名格式生成文档名时,出现相同文档名。]");
const QString kBadName = QStringLiteral("命名格式出错![生成的文档名不是合法的文件名。]");

// A name with its control characters made visible ("[0x09]" for a tab).
QString shownName(const QString& name)
{
    QString out;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            out += QStringLiteral("[0x")
                + QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'))
                + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

// The refusal of a batch holding a document folder that no list row can
// name (a control character in its name: the path builders refuse it, so
// the export would leave it out while the batch goes to the backups whole);
// empty when there is none.
QString unlistedDocumentRefusal()
{
    const QString batch = platform::resolvePath(mdlGlobal::CurrentBatchPath);
    if (mdlGlobal::CurrentBatchPath.isEmpty())
        return QString();
    for (const QString& name : platform::listFolder(batch, platform::Entries::Folders)) {
        if (platform::isEntryName(name)
            || platform::findEntry(QDir(batch).filePath(name), QStringLiteral("Doc.dat")).isEmpty())
            continue;
        return QStringLiteral("档案【") + shownName(name)
            + QStringLiteral("】的文件夹名称含有控制字符，不能导出档案包！请先改正该文件夹的名称：")
            + QDir(batch).filePath(shownName(name));
    }
    return QString();
}

} // namespace

ucCommitDocumentWizard5::ucCommitDocumentWizard5(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    wizardpage::addHeader(
        this, layout, QStringLiteral("请稍后"), QStringLiteral("向导正在将文档包按用户设置导出。"));
    layout->addStretch();
    m_lblDesc = new QLabel(this);
    m_lblDesc->setObjectName(QStringLiteral("lblDesc"));
    m_lblDesc->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_lblDesc);
    m_pBar = new QProgressBar(this);
    m_pBar->setObjectName(QStringLiteral("pBar"));
    m_pBar->setRange(0, 100);
    m_pBar->setValue(0);
    layout->addWidget(m_pBar);
    layout->addStretch();
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(30);
    connect(m_timer1, &QTimer::timeout, this, &ucCommitDocumentWizard5::Timer1_Timer);
    m_timer1->start();
}

ucCommitDocumentWizard5::~ucCommitDocumentWizard5()
{
    try {
        m_documentHelper1.Terminate();
    } catch (...) {
    }
}

void ucCommitDocumentWizard5::Timer1_Timer()
{
    if (m_pBar->value() < m_progressTarget) {
        m_pBar->setValue(m_pBar->value() + 1);
        platform::pumpMessages();
    }
}

void ucCommitDocumentWizard5::showProgress(
    int document, int documents, const QString& id, int page, int pages, qint64 written, qint64 total)
{
    // By pages written; a batch without pages goes by its documents.
    const qint64 percent = total > 0 ? written * 100 / total : qint64(document - 1) * 100 / documents;
    m_progressTarget = int(std::clamp<qint64>(percent, 1, 100));
    m_pBar->setValue(m_progressTarget);
    m_lblDesc->setText(QStringLiteral("导出档案包...（%1/%2）【%3】第 %4/%5 页")
                           .arg(document)
                           .arg(documents)
                           .arg(id)
                           .arg(page)
                           .arg(pages));
}

void ucCommitDocumentWizard5::endRun()
{
    m_timer1->stop();
    m_pBar->hide();
}

bool ucCommitDocumentWizard5::CommitDocument(
    const QStringList& aryBatchDocs, const CommitSettings& settings, const QStringList& NewDocuments)
{
    if (aryBatchDocs.size() != NewDocuments.size()) {
        platform::prompts().message(Icon::Critical, QStringLiteral("提醒"),
            QStringLiteral("导出时遇到错误，请退出向导后重新运行导出向导!"));
        return false;
    }
    try {
        m_timer1->start();
        m_pBar->show();
        // The bar starts afresh and follows the pages as they are written.
        m_pBar->setValue(0);
        m_progressTarget = 1;
        m_lblDesc->setText(QStringLiteral("导出档案包..."));
        platform::pumpMessages();
        platform::BusyGuard busy;

        if (!exportAll(
                aryBatchDocs, settings, settings.exportFolder(mdlGlobal::GetBatchName()), NewDocuments)) {
            endRun();
            return false;
        }

        qint64 total = 0;
        for (const QString& id : aryBatchDocs) {
            Document doc;
            if (doc.LoadDocument(id))
                total += doc.PageCount();
            else
                tell(Icon::Critical, QStringLiteral("提醒"),
                    QStringLiteral("统计文档【") + id + QStringLiteral("】页数失败！"));
        }
        mdlLog::WriteScanStatistics(
            mdlFolderAndFile::AddBackslash(settings.SavePath) + QStringLiteral("扫描工作量统计.csv"),
            mdlGlobal::GetBatchName(), total);
        endRun();
        return true;
    } catch (const std::exception& e) {
        endRun();
        m_lblDesc->setText(QStringLiteral("导出档案包出错! Error-") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool ucCommitDocumentWizard5::exportAll(const QStringList& docs, const CommitSettings& settings,
    const QString& SavePath, const QStringList& names)
{
    const QString SubFolderType = QString::number(settings.SubFolderType);
    const auto refused = [this](const QString& refusal) {
        m_lblDesc->setText(QStringLiteral("导出档案包出错! Error-") + refusal);
        tell(Icon::Critical, QStringLiteral("导出档案包"), refusal);
        return false;
    };
    // Every document of the batch goes into the run, or the run does not
    // start: the batch goes to the backups whole afterwards.
    if (const QString refusal = unlistedDocumentRefusal(); !refusal.isEmpty())
        return refused(refusal);
    // Every file of the run, before anything is written: two documents
    // must never write one file (names on disk match in any case), no file
    // or folder name may pass the file system's limit, and no document's
    // folder may lie inside the batch roots.
    QHash<QString, QString> owners;
    QList<int> pageCounts;
    qint64 total = 0;
    for (qsizetype k = 0; k < docs.size(); ++k) {
        Document doc;
        const int pages = doc.LoadDocument(docs[k]) ? doc.PageCount() : 0;
        pageCounts << pages;
        total += pages;
        QString checkedFolder;
        for (const QString& target : mdlDocumentHelper::exportTargets(
                 SavePath, settings.SaveFileType, settings.IsPageFile(), SubFolderType, names[k], pages)) {
            const QString key = target.toCaseFolded();
            const QFileInfo file(target);
            if (owners.contains(key) && owners.value(key) != docs[k])
                return refused(kSameName);
            if (!platform::fitsNameLimit(file.fileName()) || !platform::fitsNameLimit(file.dir().dirName()))
                return refused(kBadName);
            const QString folder = mdlFolderAndFile::AddBackslash(file.path());
            if (folder != checkedFolder && mdlDocumentHelper::isInsideBatchRoots(folder))
                return refused(QStringLiteral("导出档案【") + docs[k] + QStringLiteral("】失败！")
                    + mdlDocumentHelper::kInsideBatchRoots + QLatin1Char(' ') + folder);
            checkedFolder = folder;
            owners.insert(key, docs[k]);
        }
    }
    qint64 written = 0;
    for (qsizetype k = 0; k < docs.size(); ++k) {
        const auto shown = [&](int page, int pages) {
            showProgress(int(k) + 1, int(docs.size()), docs[k], page, pages, written + page, total);
        };
        shown(0, pageCounts[k]);
        if (!m_documentHelper1.SaveAsDocument(docs[k], settings.SaveFileType, settings.IsPageFile(),
                settings.CompressionType, settings.CompressionRatios, SavePath, SubFolderType, names[k],
                shown)) {
            tell(Icon::Critical, QStringLiteral("导出档案包"),
                QStringLiteral("导出档案【") + docs[k] + QStringLiteral("】失败！"));
            return false;
        }
        written += pageCounts[k];
    }
    return true;
}
