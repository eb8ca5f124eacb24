#pragma once
// The record of the working files an export is about to make, kept in the
// application folder: written before the export of a document makes any of
// them, so that an export cut short (the program killed) leaves a list of
// exactly what it made, wherever it wrote (a folder chosen in the wizard
// and not yet saved, a folder of the batch's name, a folder per document).
// The clean-up deletes only the files that the record names, and only when
// each is a regular file (never a link) with a working file's name; the
// operator's own files, whatever their names, are never touched.
#include <QString>
#include <QStringList>

namespace mdlDocumentHelper {

class ExportWorkingRecord {
public:
    // The record's path in the application folder.
    static QString path();
    // Replaces the record with paths (absolute). False when it could not be
    // written (logged); the export may still run, it only leaves nothing to
    // clean up after a crash.
    static bool write(const QStringList& paths);
    // Deletes the files a record names that are still on disk (each removal,
    // and each that fails, logged), then the record. True when nothing of it
    // is left.
    static bool cleanUp();
};

} // namespace mdlDocumentHelper
