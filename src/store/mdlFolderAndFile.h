#pragma once
// The file and folder routines of the store. Paths use "/"; every name is
// found on disk without regard to case (platform/PathCase.h). Every routine
// catches its own failures: it shows its box (no icon, OK alone, the lines of
// a text joined with "\n") or writes its log line, and returns false, -1 or
// "". Inside a RoutineBoxesToLog scope the boxes become log lines. Every
// write, copy, rename, delete and folder creation goes through platform::fs.
#include <QString>
#include <QStringList>

namespace mdlFolderAndFile {

// True when a folder of that path exists.
bool FolderExist(const QString& path);
// True when a (regular) file of that path exists.
bool FileExist(const QString& path);

// Deletes a regular file (read-only ones too) and lets pending window
// messages through. A missing file or a folder is a failure too: with
// showMessage a box "<description>\n<path>" titled "FileDelete"; always the
// log line "FileDelete Err:<description> FileName:<path>" (source
// "mdlFolderAndFile").
bool FileDelete(const QString& path, bool showMessage);

// Copies a file over target (replaced through a temporary file, so a failed
// copy leaves the old target whole). The folders of target are created first
// (CreateFolderTree), and target comes back as it now stands on disk. A
// missing source gives false with no box and no change; a source and target
// that are the same file are refused; other failures show a box
// "<description>\n<source>\n<target>" titled "DialogFileCopy".
bool DialogFileCopy(const QString& source, QString& target);

// DialogFileCopy, then FileDelete of the source (showing its box). target
// comes back as on disk, as with DialogFileCopy.
bool FileMove(const QString& source, QString& target, bool showMessage);

// FileMove of source to target with its boxes; target is not changed.
bool RenameFile(const QString& source, const QString& target);

// Removes one trailing "/", then deletes the folder with everything in it
// and lets pending window messages through. Silent: the caller sees only
// false. Never deletes "", "/", the application folder, a batch root or a
// folder holding one of them, nor a folder holding an entry whose name is
// not valid UTF-8 (no list showed it; logged). A link is removed as a link.
bool FolderDelete(const QString& path);

// Copies the folder source with everything in it to target, replacing an
// existing target: the new copy is built beside it under a hidden name and
// swapped in, so a failed copy leaves the old target whole (see
// FolderTransaction.h). Missing parents of target are created in lower case;
// a target that did not exist gets a lower-case name, an existing one keeps
// its name. A copy onto itself or into itself is refused, and so is a source
// holding an entry whose name is not valid UTF-8, or one without a single
// file in place of a target that has files. Links are copied as links.
// Failures show a box "<description>\n<source>\n<target>" titled
// "FolderCopy". Once the new copy stands the copy has succeeded: what would
// not go of the old one is renamed beside it to a visible name, which a box
// titled "FolderCopy" and the log name. The callers' variables are not
// changed.
bool FolderCopy(const QString& source, const QString& target);

// Moves the folder source to target, replacing an existing target. On one
// mount of one file system it renames (a box titled "FolderMove" when that
// fails); otherwise it copies, checks and deletes as FolderTransaction.h
// lays out (a box titled "FolderCopy" when the copy cannot be built). A
// source that cannot be fully deleted after its copy stands shows the
// "FolderMove" box too (false); calling FolderMove again with the same
// target then deletes the rest of the source only, without copying again.
// An old target that would not all go is renamed as with FolderCopy; its
// new name goes to *leftover when given (the caller tells it), else to the
// "FolderMove" box. A move cut short by a crash is finished or undone by
// recoverInterrupted.
bool FolderMove(const QString& source, const QString& target, QString* leftover = nullptr);

// Puts the complete folder ready in place of the folder old (which may not
// exist) under the name landing, old's own name or another spelling of it in
// the same folder (FolderTransaction::swapIn). False, with the cause in
// error, only when the new copy is not in place; then old stands as it was.
// What would not go of the old copy is renamed to a visible name and logged.
bool swapFolderIn(const QString& ready, const QString& old, const QString& landing, QString* error);

// Creates every missing folder of path (absolute), in lower case; existing
// components keep their spelling on disk. The last component is a file name
// and never created when it contains ".tif", ".jpg" or ".pdf", or when the
// path contains ".dat". path comes back as it now stands on disk. Failure: a
// critical box "创建文件夹失败： <description>" titled "提醒".
bool CreateFolderTree(QString& path);

// True when path (which need not exist) is folder or lies inside it, both
// as they stand on disk: names found without regard to case, links
// followed, "." and ".." resolved; the missing end of a path counts as
// written.
bool IsWithinFolder(const QString& path, const QString& folder);

// Trims blanks from path (the caller's variable) and gives 1 for an existing
// file, 2 for an existing folder, -1 for anything else, a relative path
// included.
int GetPathType(QString& path);

// text up to and including the last occurrence of separator (found without
// regard to case); "" when separator does not occur.
QString GetPathHead(const QString& text, const QString& separator);
// text + "/" unless it already ends in "/" ("" gives "/").
QString AddBackslash(const QString& text);
// The part after the last "/" up to its last ".". A name without "." is an
// invalid argument: "" and *ok false.
QString GetFileBaseName(const QString& path, bool* ok = nullptr);
// The text after the last "." of path; the whole text when there is none.
QString GetFileExtension(const QString& path);

// The folder picker (platform::prompts()); the chosen folder's full path, or
// "" when the operator cancels.
QString BrowseForFolder(const QString& title);

// Puts right what a crash left: of folder copies, moves and swaps in the
// roots and the batch folders under them (FolderTransaction::recover), and
// of page-list saves in each document folder (a "Doc.datbak" without its
// "Doc.dat" becomes "Doc.dat" again). The working files of this system's
// replacing writes that a crash cut short (in the application folder, the
// roots, the batch and the document folders) are removed; other hidden files
// stay. A page file that no "Doc.dat" names is kept and logged. Main calls
// it at start-up with the batch roots.
void recoverInterrupted(const QStringList& roots);

} // namespace mdlFolderAndFile
