#pragma once
// The file-system layer of the store: every write, rename, copy, delete and
// folder creation that could lose an operator's work goes through here, so a
// test can make a chosen call fail (CI runs as root: permissions cannot).
// Paths are absolute Linux paths; no case resolution happens here (see
// PathCase.h). Each call returns true on success; on failure it returns
// false and, when error is given, sets it to a description of the cause.
#include <QByteArray>
#include <QString>

namespace platform::fs {

enum class Op { Write, Rename, Copy, Remove, MakeDir };

// Writes data to a hidden temporary file in the target's folder and renames it
// over the target when complete: a failed write leaves the old file as it was.
bool writeFileAtomic(const QString& path, const QByteArray& data, QString* error = nullptr);
// Appends to a file, creating it (the log and the statistics file).
bool appendFile(const QString& path, const QByteArray& data, QString* error = nullptr);
bool renameFile(const QString& from, const QString& to, QString* error = nullptr);
// Copies a regular file, replacing the target through a temporary file.
bool copyFile(const QString& from, const QString& to, QString* error = nullptr);
// Removes a regular file (read-only ones too).
bool removeFile(const QString& path, QString* error = nullptr);
// Removes a folder with everything in it.
bool removeTree(const QString& path, QString* error = nullptr);
// Creates one folder (its parent must exist); an existing folder is success.
bool makeDir(const QString& path, QString* error = nullptr);

// Test seam: the n-th call (1 = the next one) of op from now on fails with
// the given description. Several faults can be pending at once.
void injectFault(Op op, int nthCall = 1, const QString& description = QStringLiteral("Injected fault"));
// Every call of op fails until cleared.
void failAlways(Op op, const QString& description = QStringLiteral("Injected fault"));
void clearFaults();
// Counts calls per op since the last clearFaults(), for tests.
int callCount(Op op);

// True and fills *error when a fault is due for op; used by the functions
// above and by writers outside this file that encode to memory first.
bool faultDue(Op op, QString* error);

} // namespace platform::fs
