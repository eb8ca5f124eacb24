#include "store/mdlGlobal.h"

#include "platform/AppFolder.h"
#include "platform/PathCase.h"
#include "store/mdlLog.h"

namespace mdlGlobal {

QString CurrentBatchPath;
QString BatchRootPath;
QString CommittedBatchRootPath;
QString IniFilePath;

namespace {

// CurrentBatchPath + "/" + tail, resolved; "" with a log line when no batch
// is open, so nothing is ever built relative to the file-system root.
QString inBatch(const QString& tail)
{
    if (CurrentBatchPath.isEmpty()) {
        mdlLog::WriteLog(QStringLiteral("没有打开的档案包"), QStringLiteral("mdlGlobal"));
        return QString();
    }
    QString base = CurrentBatchPath;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return platform::resolvePath(base + tail);
}

} // namespace

void InitGlobalVariable(const QString& appFolder)
{
    platform::setAppFolder(appFolder);
    const QString app = platform::appFolder();
    const QString withSlash = app.endsWith(QLatin1Char('/')) ? app : app + QLatin1Char('/');
    IniFilePath = withSlash + QStringLiteral("data.ini");
    BatchRootPath = withSlash + QStringLiteral("Batchs");
    CommittedBatchRootPath = withSlash + QStringLiteral("CommittedBatchs");
    CurrentBatchPath.clear();
}

QString GetDocumentPath(const QString& documentId)
{
    return inBatch(documentId + QLatin1Char('/'));
}

QString GetPagePath(const QString& documentId, const QString& pageName)
{
    return inBatch(documentId + QLatin1Char('/') + pageName + QStringLiteral(".tif"));
}

QString GetDocumentDataFile(const QString& documentId)
{
    return inBatch(documentId + QStringLiteral("/Doc.dat"));
}

QString GetBatchName()
{
    const int slash = CurrentBatchPath.lastIndexOf(QLatin1Char('/'));
    return CurrentBatchPath.mid(slash + 1);
}

void CloseGlobalVariable() { }

} // namespace mdlGlobal
