#pragma once
// One folder listing per command. While a ListingScope lives, a lookup that
// ignores case reads the folder once and keeps its names; the kernel tells
// every later change of that folder (inotify), whoever makes it, so the kept
// names stay what a fresh listing would give: the command's own new pages
// and a file another program creates meanwhile are both seen. Scopes nest;
// the kept listings go when the outermost one ends, but for the one folder
// named by listing::keepBetweenScopes. Without a scope every lookup lists the
// folder again.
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

// Keeps the listing of folder (once a scope has read it) when the outermost
// scope ends, in place of the folder kept before, so that a run of commands
// on one long folder lists it once. The kernel's change notices keep it in
// step meanwhile; it is used only inside a scope, as every listing is. An
// empty folder keeps none.
void keepBetweenScopes(const QString& folder);

} // namespace listing

} // namespace platform
