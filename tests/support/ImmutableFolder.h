#pragma once
// A folder from which nothing can be removed, even by root (the file
// system's immutable flag): for the cases where a delete must fail half-way.
#include <QString>

namespace testenv {

// Sets or clears the flag; false where the file system has no such flag or
// the process may not set it (the test then skips the case).
bool setImmutable(const QString& folder, bool on);

} // namespace testenv
