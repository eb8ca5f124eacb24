#pragma once
// The subfolders of a folder as the batch lists show them: by name in the
// order an NTFS listing gives (names compared character by character after
// upper-casing, no natural numbering), hidden names (a leading ".") left out,
// each with the date its list shows.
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
// when folder does not exist. A folder's creation time is its birth time
// where the file system keeps one, else its last change.
QList<Entry> subFolders(const QString& folder, DateKind kind);

// True when a comes before b in listing order.
bool listsBefore(const QString& a, const QString& b);

// A list's date column: "yyyy/M/d H:mm:ss".
QString dateText(const QDateTime& t);

} // namespace FolderListing
