#pragma once
// A file built piece by piece under a hidden working name in its target's
// folder (partialName) and renamed over the target only when complete: a
// failure, a discard or the end of the object before commit() removes the
// working file and leaves the target as it was. The working file is always
// created afresh (never through a link standing at its name) and gets the
// permission bits of the target it replaces; a target without its owner's
// write bit is refused. A crash leaves the working file, which start-up
// removes by its name.
//
// Reads and writes are positioned (a writer may go back and fill in what it
// learnt later, as libtiff does); they are not checked against the fault
// seam one by one, the writer checks it once per piece it adds. The commit
// passes the same seam points as writeFileAtomic (Flush, Close, Commit).
#include <QString>

#include <optional>

#include <sys/types.h>

namespace platform::fs {

class WorkingFile {
public:
    explicit WorkingFile(const QString& target);
    ~WorkingFile();
    WorkingFile(const WorkingFile&) = delete;
    WorkingFile& operator=(const WorkingFile&) = delete;

    const QString& target() const { return m_target; }
    const QString& workingPath() const { return m_temp; }

    // Creates the empty working file. modeForNew: the permission bits when
    // the target does not exist yet (none given: the process default).
    bool open(std::optional<mode_t> modeForNew, QString* error);
    bool isOpen() const { return m_fd >= 0; }
    // Appends at the end of what stands written.
    bool write(const char* data, qint64 size, QString* error);
    bool writeAt(qint64 offset, const char* data, qint64 size, QString* error);
    // Bytes read at offset; -1 on a failure.
    qint64 readAt(qint64 offset, char* data, qint64 size) const;
    qint64 size() const { return m_size; }
    // Flushes the file to disk, closes it, renames it over the target and
    // flushes the folder. On a failure the working file is removed.
    bool commit(QString* error);
    // Closes and removes the working file; the target stays as it was.
    void discard();

private:
    QString m_target;
    QString m_temp;
    int m_fd = -1;
    bool m_created = false;
    qint64 m_size = 0;
};

} // namespace platform::fs
