#pragma once
// The file-system layer of the store: every write, rename, copy, delete and
// folder creation that could lose an operator's work goes through here, so a
// test can make a chosen call fail (CI runs as root: permissions cannot).
// Paths are absolute Linux paths; no case resolution happens here (see
// PathCase.h). Each call returns true on success; on failure it returns
// false and, when error is given, sets it to a description of the cause (a
// full disk is named as such, see describeError).
//
// Every write checks every step: the data written, the file flushed to disk
// (fsync), closed, and for a replacing write renamed over its target, whose
// folder is then flushed too. Nothing is ever read, written or deleted
// through a symbolic link: a link is replaced, copied or removed as a link.
#include <QByteArray>
#include <QString>

namespace platform::fs {

// The fault points. Write: the data of a write or an append. Flush and Close:
// the fsync and the close of a written file (atomic write, copy, append).
// Commit: the rename that puts a finished temporary file over its target
// (atomic write and copy). Rename, Copy, Remove, MakeDir: the calls of those
// names (Copy also covers copyLink and linkFile).
enum class Op { Write, Rename, Copy, Remove, MakeDir, Flush, Close, Commit };

// Writes data to a hidden temporary file in the target's folder (see
// partialName) and renames it over the target when complete: a failed write
// leaves the old file as it was and removes the temporary file. The new file
// gets the old file's permission bits; a target without its owner's write
// bit is refused (decided from the mode, since root ignores access rights).
bool writeFileAtomic(const QString& path, const QByteArray& data, QString* error = nullptr);
// Appends to a file, creating it (the statistics file). A failed append
// leaves the file as it was before it (a file it created is removed). A file
// without its owner's write bit is refused.
bool appendFile(const QString& path, const QByteArray& data, QString* error = nullptr);
// The log's own append: as appendFile but outside the fault seam, so a test
// that fails writes still reads what the program logged about them.
bool appendLogFile(const QString& path, const QByteArray& data);
// The program's own records of work under way (what an export is about to
// make): written whole through a hidden working file and removed like the
// log, outside the fault seam, so a test that fails the n-th write of a
// command still fails the command's own n-th write.
bool writeRecordFile(const QString& path, const QByteArray& data, QString* error = nullptr);
bool removeRecordFile(const QString& path);
bool renameFile(const QString& from, const QString& to, QString* error = nullptr);
// Copies a regular file (never through a link, never a FIFO or device),
// replacing the target through a temporary file as writeFileAtomic does. A
// new target gets the source's permission bits, a replaced one keeps its own;
// a target without its owner's write bit is refused.
bool copyFile(const QString& from, const QString& to, QString* error = nullptr);
// Makes to a symbolic link with the same text as the link from (a link is
// copied as a link). to must not exist.
bool copyLink(const QString& from, const QString& to, QString* error = nullptr);
// Removes a regular file (read-only ones too) or a symbolic link itself.
bool removeFile(const QString& path, QString* error = nullptr);
// Removes a folder with everything in it (links are removed, not followed).
// It goes on past an entry that will not go, so as little as possible is
// left; error gets the cause of the first failure.
bool removeTree(const QString& path, QString* error = nullptr);
// Makes to a second name (a hard link) of the regular file from, in the same
// folder; to must not exist. A file system without hard links fails.
bool linkFile(const QString& from, const QString& to, QString* error = nullptr);
// Creates one folder (its parent must exist); an existing folder is success.
bool makeDir(const QString& path, QString* error = nullptr);

// True when the existing paths a and b lie on one mount of one file system,
// so that a rename between them can work (a bind mount of a folder of the
// same disk is another mount). False when either cannot be examined.
bool sameMount(const QString& a, const QString& b);

// A hidden working name for a file named name in the same folder: "." and
// 16 hex digits of the name's hash, then suffix (".part" ...). Short and of
// one length whatever name is, so every name the file system takes for the
// target can be written through it.
QString workingName(const QString& name, const QString& suffix);
// The hidden name of the temporary file that a replacing write of a file
// named name uses in the same folder (workingName with ".part").
// isPartialName tells names of exactly that form (an operator's hidden
// ".<anything>.part" is none of them), so start-up removes only what this
// system's writes left.
QString partialName(const QString& name);
bool isPartialName(const QString& name);

// The description of an errno value as the operator reads it: a full disk
// (ENOSPC, EDQUOT) is "磁盘已满", a file past the size limit (EFBIG) "文件太大",
// both followed by the system's text; anything else the system's text.
QString describeError(int errnoValue);

// Test seam: the n-th call (1 = the next one) of op from now on fails with
// the given description. Several faults can be pending at once.
void injectFault(Op op, int nthCall = 1, const QString& description = QStringLiteral("Injected fault"));
// The n-th call of op from now on kills the process (SIGKILL) before it does
// anything, as a crash at that step would: for tests that check what the
// next start makes of it, in a child process.
void killAt(Op op, int nthCall);
// Every call of op fails until cleared.
void failAlways(Op op, const QString& description = QStringLiteral("Injected fault"));
void clearFaults();
// Counts calls per op since the last clearFaults(), for tests.
int callCount(Op op);
// The state-changing steps below the calls above: each creation of a file,
// each write of data into it, each rename (a commit's included), each
// unlink, each rmdir (every one inside one removeTree), each mkdir and each
// link made. killAtStep kills the process (SIGKILL) just before the n-th
// step from now on (1 = the next one), so a test can cut an operation at any
// point of it; stepCount counts the steps since the last clearFaults().
void killAtStep(int nthStep);
int stepCount();
// Called by the writers of this layer just before each step.
void stepDue();

// True and fills *error when a fault is due for op; used by the functions
// above and by writers outside this file that encode to memory first.
bool faultDue(Op op, QString* error);

} // namespace platform::fs
