#pragma once
// The multi-page files being built by appending saves, one per target path,
// held in memory until finished: a TIFF or PDF target is written once,
// complete, and a failed page never leaves half a file on disk. The
// application owns one (main installs it); until one is installed, a
// process-wide one is used.
#include <QByteArray>
#include <QList>
#include <QString>

#include <map>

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
    // file of target. A pending file of the other kind is dropped first. A
    // new pending file starts with the pages of target as it stands on disk
    // (a PDF only when it is a one-page PDF of our own writer). Throws
    // ImagingError ("Save: ...", Unsupported) when target cannot be continued.
    void add(const QString& target, bool pdf, QByteArray page);
    // Writes the pending file of target complete (temporary file, rename) and
    // forgets it. False (and *error set) when there is none or it could not
    // be written; the pending file is dropped and target stays as it was.
    bool finish(const QString& target, QString* error = nullptr);
    void discard(const QString& target);

private:
    struct File {
        bool pdf = false;
        QList<QByteArray> parts; // TIFF: whole TIFF files (any page count); PDF: one-page PDFs
        int pageCount = 0;
    };
    static File startFrom(const QString& target, bool pdf);
    std::map<QString, File> m_files;
};

// The application's pending files. Never null.
PendingFiles& pendingFiles();
// Installs the application's own (null: back to the process-wide one).
void setPendingFiles(PendingFiles* files);

} // namespace imaging
