#pragma once
// The one way the imaging layer opens libtiff on bytes of its own: TIFF data
// in memory (read in place, or written into a byte array we own) or a
// caller's positioned stream. The data may come from outside, so every
// handle carries:
// - its own error and warning handlers: errors are kept for the caller's
//   failure text, warnings dropped, nothing goes to stderr, and no
//   process-wide handler is touched (Leptonica's own libtiff handles report
//   as they always do);
// - a cap on each single allocation libtiff makes, whatever a file claims;
// - and, through pageCount, the page cap: the page chain is walked once,
//   each directory visited once, and a chain that loops ends there.
#include <QByteArray>
#include <QString>

#include <tiffio.h>

#include <memory>

namespace imaging::tiffclient {

// No single allocation of libtiff over this size.
constexpr tmsize_t kMaxAlloc = tmsize_t(512) << 20;

// A TIFF stream in memory: read from a borrowed byte array or written into
// our own. libtiff seeks, reads back and rewrites while it writes.
struct MemStream {
    const QByteArray* in = nullptr;
    QByteArray out;
    qint64 pos = 0;
    QString errors; // libtiff's error messages, for the routine's failure text
    QString warnings; // its first warning, on a handle opened with openWatched

    qint64 size() const { return in ? in->size() : out.size(); }
    const char* bytes() const { return in ? in->constData() : out.constData(); }
};

struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

// libtiff on m: "rm" reads (the data mapped in place), "wl" / "wb" writes
// little / big endian. Its errors go to m.errors.
TiffPtr openMem(MemStream& m, const char* mode);
// libtiff reading data in place; null when libtiff cannot read its header
// and first directory. m is set up here; m and data outlive the handle.
TiffPtr openData(MemStream& m, const QByteArray& data);
// libtiff on the caller's stream callbacks (no mapping when map is null),
// with the same handlers and cap; its errors go to *errors. With warnings
// given, the first warning goes there instead of being dropped.
TiffPtr openStream(const char* mode, thandle_t handle, TIFFReadWriteProc read, TIFFReadWriteProc write,
    TIFFSeekProc seek, TIFFSizeProc size, TIFFMapFileProc map, QString* errors, QString* warnings = nullptr);
// openData whose first warning is kept in m.warnings: a codec warns of data
// it could not decode whole (a strip cut short, a row of the wrong length)
// and goes on as if nothing had happened.
TiffPtr openWatched(MemStream& m, const QByteArray& data);

// A regular file read in place, by positioned reads and never mapped: what
// libtiff holds of it is the directory and the strip at hand, whatever the
// file's size. The caller owns fd, opened for reading, and gives its size.
struct FileSource {
    int fd = -1;
    qint64 size = 0;
    qint64 pos = 0;
    QString errors; // libtiff's error messages, for the routine's failure text
};
// libtiff reading f; null when libtiff cannot read its header and first
// directory. f outlives the handle.
TiffPtr openFile(FileSource& f);

// Where a seek of (off, whence) from pos lands in a stream of size bytes;
// -1 before the start or past classic TIFF's 4 GB. Every stream's seek.
qint64 seekTarget(qint64 pos, qint64 size, toff_t off, int whence);

// A classic TIFF header (not BigTIFF), in either byte order.
bool isTiffHeader(const QByteArray& d);
bool bigEndian(const QByteArray& d);

// Pages in the chain of t; -1 when it holds none or more than
// tiffpages::kMaxPages.
int pageCount(TIFF* t);
// True when page (from 0) is within the page cap and t now stands at it.
bool setPage(TIFF* t, int page);

} // namespace imaging::tiffclient
