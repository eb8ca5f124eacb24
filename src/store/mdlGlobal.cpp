#include "store/mdlGlobal.h"

#include "platform/AppFolder.h"
#include "platform/NameRule.h"
#include "platform/PathCase.h"
#include "store/mdlLog.h"

#include <QDir>
#include <QFileInfo>

namespace mdlGlobal {

QString CurrentBatchPath;
QString BatchRootPath;
QString CommittedBatchRootPath;
QString IniFilePath;

namespace {

void log(const QString& message)
{
    mdlLog::WriteLog(message, QStringLiteral("mdlGlobal"));
}

QString withSlash(const QString& p)
{
    return p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/');
}

// Where path really lies, links followed: the deepest part of it that exists
// is resolved, the missing rest appended as given.
QString realLocation(const QString& path)
{
    QString head = QDir::cleanPath(path);
    QString rest;
    while (!head.isEmpty() && head != QLatin1String("/")) {
        const QString real = QFileInfo(head).canonicalFilePath();
        if (!real.isEmpty())
            return rest.isEmpty() ? real : withSlash(real) + rest;
        const int slash = head.lastIndexOf(QLatin1Char('/'));
        const QString name = head.mid(slash + 1);
        rest = rest.isEmpty() ? name : name + QLatin1Char('/') + rest;
        head = slash <= 0 ? QStringLiteral("/") : head.left(slash);
    }
    return QLatin1Char('/') + rest;
}

// True when inner lies strictly inside outer, both as they really lie. Both
// are looked up without regard to case first: the open batch is named as the
// working root's text and the list row give it ("…/Batchs/b1"), while the
// folders on disk were made in lower case.
bool strictlyInside(const QString& inner, const QString& outer)
{
    return realLocation(platform::resolvePath(inner))
        .startsWith(withSlash(realLocation(platform::resolvePath(outer))));
}

// Whether path, resolved and naming an entry directly inside the resolved
// folder, lies inside it: a plain entry (no link) always does, so only a link
// takes the full check of where it leads.
bool entryInside(const QString& path, const QString& folder)
{
    QString entry = path;
    if (entry.size() > 1 && entry.endsWith(QLatin1Char('/')))
        entry.chop(1);
    return platform::isEntryNoLink(entry) || strictlyInside(path, folder);
}

// The document folder (with a trailing "/"), resolved, or "" with why set:
// no batch open, an archive number that is not one folder name, or a folder
// that leads outside the batch (through a link).
QString documentFolder(const QString& documentId, QString* why)
{
    if (CurrentBatchPath.isEmpty()) {
        *why = QStringLiteral("没有打开的档案包");
        return QString();
    }
    if (!platform::isEntryName(documentId)) {
        *why = QStringLiteral("档案号【") + documentId + QStringLiteral("】不是档案包内的文件夹名");
        return QString();
    }
    const QString folder = platform::resolvePath(withSlash(CurrentBatchPath) + documentId + QLatin1Char('/'));
    if (!entryInside(folder, CurrentBatchPath)) {
        *why = QStringLiteral("档案号【") + documentId + QStringLiteral("】指向档案包以外");
        return QString();
    }
    return folder;
}

// A file of the document folder, or "" with why set.
QString documentFile(const QString& documentId, const QString& fileName, QString* why)
{
    const QString folder = documentFolder(documentId, why);
    if (folder.isEmpty())
        return QString();
    const QString file = platform::resolvePath(folder + fileName);
    const bool inside
        = platform::isEntryName(fileName) ? entryInside(file, folder) : strictlyInside(file, folder);
    if (!inside) {
        *why = QStringLiteral("文件【") + fileName + QStringLiteral("】指向文档文件夹以外");
        return QString();
    }
    return file;
}

QString pagePath(const QString& documentId, const QString& pageName, QString* why)
{
    if (!platform::isEntryName(pageName)) {
        if (documentFolder(documentId, why).isEmpty())
            return QString();
        *why = QStringLiteral("页名【") + pageName + QStringLiteral("】不是文档文件夹内的文件名");
        return QString();
    }
    return documentFile(documentId, pageName + QStringLiteral(".tif"), why);
}

} // namespace

void InitGlobalVariable(const QString& appFolder)
{
    platform::setAppFolder(appFolder);
    const QString app = withSlash(platform::appFolder());
    IniFilePath = app + QStringLiteral("data.ini");
    BatchRootPath = app + QStringLiteral("Batchs");
    CommittedBatchRootPath = app + QStringLiteral("CommittedBatchs");
    CurrentBatchPath.clear();
}

QString GetDocumentPath(const QString& documentId)
{
    QString why;
    const QString p = documentFolder(documentId, &why);
    if (p.isEmpty())
        log(why);
    return p;
}

QString GetPagePath(const QString& documentId, const QString& pageName)
{
    QString why;
    const QString p = pagePath(documentId, pageName, &why);
    if (p.isEmpty())
        log(why);
    return p;
}

QString GetDocumentDataFile(const QString& documentId)
{
    QString why;
    const QString p = documentFile(documentId, QStringLiteral("Doc.dat"), &why);
    if (p.isEmpty())
        log(why);
    return p;
}

bool isPageInside(const QString& documentId, const QString& pageName, QString* why)
{
    QString reason;
    const bool inside = !pagePath(documentId, pageName, &reason).isEmpty();
    if (why)
        *why = reason;
    return inside;
}

QString GetBatchName()
{
    const int slash = CurrentBatchPath.lastIndexOf(QLatin1Char('/'));
    return CurrentBatchPath.mid(slash + 1);
}

void CloseGlobalVariable() { }

} // namespace mdlGlobal
