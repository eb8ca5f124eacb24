#pragma once
// The rows of the batch lists: each subfolder of a root in listing order
// (platform::listFolder) with the date its list shows.
#include <QDateTime>
#include <QList>
#include <QString>

namespace FolderListing {

struct Entry {
    QString name; // the folder's name as it stands on disk
    QDateTime date; // creation or last-modified time, as asked
};

enum class DateKind { Created, Modified };

// The subfolders of folder (found on disk without regard to case); empty
// when folder does not exist. A folder whose name is not valid UTF-8 is left
// out and logged. A folder's creation time is its birth time
// where the file system keeps one, else its last change.
QList<Entry> subFolders(const QString& folder, DateKind kind);

// A list's date column: "yyyy/M/d H:mm:ss".
QString dateText(const QDateTime& t);

} // namespace FolderListing
