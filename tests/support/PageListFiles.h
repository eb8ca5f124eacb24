#pragma once
// A document folder as the disk holds it: the pages its page list "Doc.dat"
// names, and the page files that stand in it.
#include <QString>
#include <QStringList>

namespace testenv {

// The entries of folder's "Doc.dat", in order (each entry ends with '$').
QStringList listedPages(const QString& folder);
// The page files of folder (".tif", hidden ones too), sorted by name,
// without the extension.
QStringList pageFileNames(const QString& folder);

} // namespace testenv
