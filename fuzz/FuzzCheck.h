#pragma once
// The invariant checks of the fuzz targets: a broken invariant prints what
// broke and aborts, so the fuzzer keeps the input and the replay fails.
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace fuzzcheck {

inline void require(bool ok, const char* what, const QString& detail = QString())
{
    if (ok)
        return;
    std::fprintf(stderr, "invariant broken: %s %s\n", what, detail.toLocal8Bit().constData());
    std::abort();
}

} // namespace fuzzcheck
