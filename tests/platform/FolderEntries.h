#pragma once
// What a folder holds as the file-system tests see it: every entry (a failed
// write leaves no temporary file behind) and the permission bits of one.
#include <QDir>
#include <QFile>
#include <QStringList>

#include <sys/stat.h>

namespace platformtest {

// Every entry of a folder, hidden ones too, sorted by name.
inline QStringList allEntries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The permission bits of p itself (a link's own).
inline mode_t modeOf(const QString& p)
{
    struct stat st { };
    ::lstat(QFile::encodeName(p).constData(), &st);
    return st.st_mode & 07777;
}

} // namespace platformtest
