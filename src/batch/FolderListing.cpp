#include "batch/FolderListing.h"

#include "platform/PathCase.h"
#include "store/mdlLog.h"

#include <QDir>
#include <QFileInfo>

namespace FolderListing {

QList<Entry> subFolders(const QString& folder, DateKind kind)
{
    QList<Entry> result;
    if (folder.isEmpty())
        return result;
    const QDir dir(platform::resolvePath(folder));
    QStringList unreadable;
    const QStringList names = platform::listFolder(folder, platform::Entries::Folders, &unreadable);
    // Such a row could neither be opened nor deleted by its name: it stays
    // out of the list, and the log says where it is.
    for (const QString& u : unreadable)
        mdlLog::WriteLog(
            QStringLiteral("名称不是有效的 UTF-8 文本，不列出：") + u, QStringLiteral("FolderListing"));
    for (const QString& name : names) {
        const QFileInfo fi(dir.filePath(name));
        QDateTime date;
        if (kind == DateKind::Created) {
            date = fi.birthTime();
            if (!date.isValid())
                date = fi.metadataChangeTime();
        } else {
            date = fi.lastModified();
        }
        result.append(Entry { name, date });
    }
    return result;
}

QString dateText(const QDateTime& t)
{
    return t.toLocalTime().toString(QStringLiteral("yyyy/M/d H:mm:ss"));
}

} // namespace FolderListing
