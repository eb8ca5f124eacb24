#pragma once
// One reading of each multi-page TIFF a command takes pages from. While a
// SourceScope lives on a thread, the page-file readers of that thread
// (pagefile::read and pageCount, ImageControl::saveUnchanged) count a TIFF
// file's pages once and take each page alone from one open reading of the
// file itself, each page reached from the one before: an import of every
// page in order walks the file once, and holds only the page at hand
// whatever the file's size. Before each use the file is looked at again;
// one that changed on disk meanwhile (another file under the name, another
// size or time) is opened anew. Scopes nest; the kept readings go when the
// outermost one ends. Without a scope, and for files of other formats, every
// read takes the file from the start.
#include <QByteArray>
#include <QString>

#include <optional>

namespace imaging {

class SourceScope {
public:
    SourceScope();
    ~SourceScope();
    SourceScope(const SourceScope&) = delete;
    SourceScope& operator=(const SourceScope&) = delete;
};

namespace source {

// The page count of the regular TIFF file fileName (tiffpages::count's
// rule: -1 when it is not readable TIFF or holds too many pages), counted
// once per scope; nullopt when no scope lives on this thread, the file
// cannot be opened or is no classic TIFF (the caller reads it itself then
// and reports why).
std::optional<int> tiffPageCount(const QString& fileName);

// Page `page` (from 0) of the TIFF file alone, as tiffpages::join gives it,
// from the scope's one reading of the file; nullopt as for tiffPageCount, or
// when the page cannot be taken so (the caller then reads it the long way).
std::optional<QByteArray> tiffPage(const QString& fileName, int page);

} // namespace source

} // namespace imaging
