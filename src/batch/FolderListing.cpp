#include "batch/FolderListing.h"

#include "platform/PathCase.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace FolderListing {

bool listsBefore(const QString& a, const QString& b)
{
    const int c = a.toUpper().compare(b.toUpper());
    return c != 0 ? c < 0 : a < b;
}

QList<Entry> subFolders(const QString& folder, DateKind kind)
{
    QList<Entry> result;
    const QDir dir(platform::resolvePath(folder));
    if (folder.isEmpty() || !dir.exists())
        return result;
    const QFileInfoList infos = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : infos) {
        if (fi.fileName().startsWith(QLatin1Char('.')))
            continue;
        QDateTime date;
        if (kind == DateKind::Created) {
            date = fi.birthTime();
            if (!date.isValid())
                date = fi.metadataChangeTime();
        } else {
            date = fi.lastModified();
        }
        result.append(Entry { fi.fileName(), date });
    }
    std::sort(result.begin(), result.end(),
        [](const Entry& x, const Entry& y) { return listsBefore(x.name, y.name); });
    return result;
}

QString dateText(const QDateTime& t)
{
    return t.toLocalTime().toString(QStringLiteral("yyyy/M/d H:mm:ss"));
}

} // namespace FolderListing
