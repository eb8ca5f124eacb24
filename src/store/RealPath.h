#pragma once
// Paths as they stand on disk, for the store's tests of "the same folder" and
// "inside a folder": symbolic links followed, "." and ".." resolved.
#include <QString>

namespace mdlFolderAndFile {

// The real location of an existing path (links followed), else the cleaned
// path as written.
QString realPath(const QString& path);
// The same for a path whose end need not exist yet: the longest existing
// head is resolved (names found without regard to case, links followed) and
// the rest kept as written.
QString realPathOfAny(const QString& path);
// True when inner is outer or lies inside it, both real paths.
bool within(const QString& inner, const QString& outer);

} // namespace mdlFolderAndFile
