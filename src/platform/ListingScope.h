#pragma once
// One folder listing per command. While a ListingScope lives, a lookup that
// ignores case reads the folder once and keeps its names; the kernel tells
// every later change of that folder (inotify), whoever makes it, so the kept
// names stay what a fresh listing would give: the command's own new pages
// and a file another program creates meanwhile are both seen. Scopes nest;
// the kept listings go when the outermost one ends. Without a scope every
// lookup lists the folder again.
#include <QString>

#include <optional>

namespace platform {

class ListingScope {
public:
    ListingScope();
    ~ListingScope();
    ListingScope(const ListingScope&) = delete;
    ListingScope& operator=(const ListingScope&) = delete;

    // True while at least one scope lives.
    static bool active();
};

namespace listing {

// The entry of folder whose name equals name ignoring case, preferring the
// exact name, else the first match in listing order, else ""; nullopt when
// no scope lives or the folder cannot be watched (the caller lists then).
std::optional<QString> find(const QString& folder, const QString& name);

// Whether folder holds an entry whose name up to its first "." equals base
// ignoring case; nullopt as for find.
std::optional<bool> hasBase(const QString& folder, const QString& base);

} // namespace listing

} // namespace platform
