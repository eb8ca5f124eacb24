#pragma once
// Names on disk match without regard to case: each component of a path is
// looked up exactly first, then ignoring case (simple case folding). The
// result spells every component that exists as it stands on disk; the first
// missing component and everything after it keep the spelling given.
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// The path as it stands on disk (see above). A trailing "/" is kept; a
// relative path is resolved against the current folder but stays relative.
QString resolvePath(const QString& path);

// The entry of folder whose name equals name ignoring case: the exact name
// when it exists, else the first match in listing order, else "". Inside a
// ListingScope the folder is listed once for the whole command.
QString findEntry(const QString& folder, const QString& name);

// Whether folder holds an entry whose name up to its first "." equals base
// ignoring case (any file of that page name, whatever its extension).
bool hasEntryWithBase(const QString& folder, const QString& base);

// True when x comes before y in a listing (see listFolder).
bool listedBefore(const QString& x, const QString& y);

// True when a and b are equal ignoring case (the rule names on disk follow).
bool sameName(const QString& a, const QString& b);

enum class Entries { Folders, Files };

// The folders or the files directly inside folder, by name, in the order a
// Windows (NTFS) listing gives them: names compared character by character
// after upper-casing, no natural numbering. Hidden names (a leading ".")
// are never listed, so temporary files and half-built copies stay unseen.
// A name that is not valid UTF-8 is never listed either (decoded with
// losses it could not be opened or deleted again): it goes to unreadable,
// when given, as the full path decoded with replacement characters. links,
// when given, gets the listed names that are symbolic links (a link is
// listed by what it leads to).
QStringList listFolder(
    const QString& folder, Entries which, QStringList* unreadable = nullptr, QSet<QString>* links = nullptr);

// The names, case-folded, of the symbolic links directly inside folder, from
// one listing; nothing when the folder cannot be listed. Lets a caller that
// checks many names of one folder for links leading elsewhere look closer
// only at the few that are links.
std::optional<QSet<QString>> foldedLinkNames(const QString& folder);

// True when path itself, spelt as given, is an entry that is not a symbolic
// link: one status call, for a caller with a few names to check.
bool isEntryNoLink(const QString& path);

// True when a name read from disk (a folder entry's bytes) is valid UTF-8,
// so that the text we hold names the same entry again.
bool isReadableName(const QByteArray& rawName);

// The first entry under folder, at any depth (links are not followed), whose
// name is not valid UTF-8, as its full path decoded with replacement
// characters; "" when there is none. Commands that delete or move a whole
// folder refuse one that holds such an entry, since no list showed it.
QString firstUnreadableEntry(const QString& folder);

} // namespace platform
