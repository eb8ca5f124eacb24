#pragma once
// The multi-page files being built by appending saves, one per target path.
// Each is written as its pages come into a hidden working file in the
// target's folder (platform::fs::partialName of the target's name): a TIFF
// one directory per page, a PDF each page's objects, so memory holds only
// what the file's structure needs at its end (page offsets, the PDF's
// cross-reference). The target itself appears only when finish() renames
// the complete file over it; a failed page, a discard or the end of the
// owner removes the working file, and a crash leaves only that hidden file,
// which the start-up clean-up removes by its name. The application owns
// one (main installs it); until one is installed, a process-wide one is
// used.
#include <QByteArray>
#include <QString>

#include <map>
#include <memory>

namespace imaging {

class PendingFiles {
public:
    PendingFiles();
    ~PendingFiles();
    PendingFiles(const PendingFiles&) = delete;
    PendingFiles& operator=(const PendingFiles&) = delete;

    // The key of a target: its absolute, cleaned path.
    static QString keyOf(const QString& target);

    bool has(const QString& target) const;
    // Pages the pending file of target holds so far; 0 when there is none.
    int pageCount(const QString& target) const;
    // Adds one encoded page (a whole one-page TIFF or PDF file) to the pending
    // file of target, written to its working file at once. A pending file of
    // the other kind is dropped first. A new pending file starts with the
    // pages of target as it stands on disk (a PDF only when it is a one-page
    // PDF of our own writer). Throws ImagingError ("Save: ...", Unsupported)
    // when target cannot be continued, WriteFailed when the page cannot be
    // copied or written; the pending file is dropped then.
    void add(const QString& target, bool pdf, QByteArray page);
    // Ends the pending file of target (TIFF read back, PDF page tree and
    // cross-reference written), flushes it and renames it over target, and
    // forgets it. False (and *error set) when there is none or it could not
    // be written; the pending file is dropped and target stays as it was.
    bool finish(const QString& target, QString* error = nullptr);
    void discard(const QString& target);

private:
    struct File;
    static std::unique_ptr<File> startFrom(const QString& target, bool pdf);
    std::map<QString, std::unique_ptr<File>> m_files;
};

// The application's pending files. Never null.
PendingFiles& pendingFiles();
// Installs the application's own (null: back to the process-wide one).
void setPendingFiles(PendingFiles* files);

} // namespace imaging
