#pragma once
// One reading of each image file a command takes pages from. While a
// SourceScope lives on a thread, the page-file readers of that thread
// (pagefile::read and pageCount, ImageControl::saveUnchanged) read a file
// once and keep its data and its page count, and take the pages of a
// multi-page TIFF from one open reading of it, each page reached from the one
// before: an import of every page in order walks the file once. Before each
// use the file is looked at again; one that changed on disk meanwhile
// (another file under the name, another size or time) is read anew. Scopes
// nest; the kept files go when the outermost one ends. Without a scope every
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

// The whole data of the regular file fileName, read once per scope; nullopt
// when no scope lives on this thread or the file cannot be read (the caller
// reads it itself then and reports why).
std::optional<QByteArray> data(const QString& fileName);

// The kept data's TIFF page count (tiffpages::count), counted once per
// scope; nullopt as for data.
std::optional<int> tiffPageCount(const QString& fileName);

// Page `page` (from 0) of the kept TIFF data alone, as tiffpages::join gives
// it, from the scope's one reading of the file; nullopt as for data, or when
// the page cannot be taken so (the caller then reads it the long way).
std::optional<QByteArray> tiffPage(const QString& fileName, int page);

} // namespace source

} // namespace imaging
