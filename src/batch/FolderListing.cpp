#include "batch/FolderListing.h"

#include "platform/PathCase.h"

#include <QDir>
#include <QFileInfo>

namespace FolderListing {

QList<Entry> subFolders(const QString& folder, DateKind kind)
{
    QList<Entry> result;
    if (folder.isEmpty())
        return result;
    const QDir dir(platform::resolvePath(folder));
    for (const QString& name : platform::listFolder(folder, platform::Entries::Folders)) {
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
