#pragma once
// The raw page copy of TiffPages.cpp, shared with the streamed multi-page
// writer (TiffPageWriter): libtiff over memory, a page's tags and strips
// copied without decoding, and the shape a copied page must read back with.
#include <QByteArray>
#include <QString>

#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace imaging::tiffpages::detail {

// A TIFF stream in memory: read from a borrowed byte array or written into
// our own. libtiff seeks, reads back and rewrites while it writes.
struct MemStream {
    const QByteArray* in = nullptr;
    QByteArray out;
    qint64 pos = 0;
    QString errors; // libtiff's error messages, for the routine's failure text

    qint64 size() const { return in ? in->size() : out.size(); }
    const char* bytes() const { return in ? in->constData() : out.constData(); }
};

struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

// No single allocation of libtiff over this size, whatever a file claims.
constexpr tmsize_t kMaxAlloc = tmsize_t(512) << 20;

// libtiff on m: "rm" reads, "wl" / "wb" writes little / big endian. Its
// errors go to m.errors, its warnings nowhere.
TiffPtr openMem(MemStream& m, const char* mode);
// libtiff on the caller's stream callbacks (no mapping when map is null),
// with the same limits; its errors go to *errors.
TiffPtr openStream(const char* mode, thandle_t handle, TIFFReadWriteProc read, TIFFReadWriteProc write,
    TIFFSeekProc seek, TIFFSizeProc size, TIFFMapFileProc map, QString* errors);
bool isTiffHeader(const QByteArray& d);
bool bigEndian(const QByteArray& d);

// What a copied page must match when the result is read back.
struct PageShape {
    std::uint32_t width = 0, height = 0, strips = 0;
    std::uint16_t bits = 0, samples = 0, compression = 0;
    std::uint64_t bytes = 0;

    bool operator==(const PageShape&) const = default;
};

PageShape shapeOf(TIFF* t);
// Copies the directory in stands at into out as its next page, strips as
// they stand, and writes that directory. sourceSize bounds the strips'
// claimed sizes. False (and *why) when the page cannot be copied raw.
bool copyPage(
    TIFF* in, bool sourceBig, qint64 sourceSize, TIFF* out, bool outBig, PageShape* shape, QString* why);
// True when r (at its first directory) holds exactly the given pages.
bool readsBack(TIFF* r, const std::vector<PageShape>& shapes);

} // namespace imaging::tiffpages::detail
