#pragma once
// The rows of the batch lists: each subfolder of a root in listing order
// (platform::listFolder) with the date its list shows, and the documents of
// the open batch with their page counts.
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

struct DocumentRow {
    QString name; // the document folder's name as it stands on disk
    int pages = 0; // the page count LoadDocument gives it; 0 when it does not load
};

// The subfolders of the open batch (mdlGlobal::CurrentBatchPath), in listing
// order, that are documents: each holds a "Doc.dat" that
// mdlFolderAndFile::FileExist(mdlGlobal::GetDocumentDataFile(name)) finds,
// so a folder or a "Doc.dat" that leads outside the batch through a link is
// none, and a "Doc.dat" in another case is found. From one listing of the
// batch folder and one reading of each "Doc.dat"; names as subFolders lists
// them. Nothing when no batch is open.
QList<DocumentRow> documents();

// A list's date column: "yyyy/M/d H:mm:ss".
QString dateText(const QDateTime& t);

} // namespace FolderListing
