#pragma once
// Multi-page TIFF files counted, built and cut through libtiff without
// decoding any page: each page's strips (or tiles) are copied as they stand,
// with every tag its codec needs to decode them (compression and its
// options, predictor, fill order, photometric, JPEG tables, resolution).
// The data comes from outside: a page that cannot be copied so (old-style
// JPEG, a codec libtiff lacks) is refused, and so is a file of more than
// kMaxPages pages.
#include "imaging/PixHandle.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace imaging::tiffpages {

// The most pages a file may hold.
constexpr int kMaxPages = 100000;

struct PageRef {
    const QByteArray* data; // a whole TIFF file
    int page; // from 0
};

// Number of pages of TIFF data; -1 when it is not readable TIFF or holds
// more than kMaxPages pages. A loop in the page chain ends the count there.
int count(const QByteArray& tiff);
// One classic TIFF holding the given pages in order, in the first source's
// byte order. Empty (and *error set) when a source is not readable TIFF, a
// page is missing or cannot be copied raw, samples wider than a byte would
// change byte order, or the result does not read back as the pages asked for
// (size, depth, codec and data of every page).
QByteArray join(const QList<PageRef>& pages, QString* error = nullptr);

// One page after another of the same TIFF data, from one open reading of it:
// a page is reached from the page taken before it (the next one in one
// step), so taking every page in order walks the file's directories once.
struct Reader;
struct ReaderDeleter {
    void operator()(Reader* r) const;
};
using ReaderPtr = std::unique_ptr<Reader, ReaderDeleter>;
ReaderPtr openReader(const QByteArray& tiff);
// The same over a TIFF file read in place: the reader takes the open file
// descriptor fd (of a regular file of size bytes) over and closes it. It
// holds the directory and the strip at hand, never the file, so memory does
// not grow with the file's size.
ReaderPtr openFileReader(int fd, qint64 size);
// Pages of the reader's data or file, as count gives them.
int pageCount(Reader& reader);
// Page `page` (from 0) of the reader's data alone, as join({{&data, page}})
// gives it; empty (and *error set) as for join.
QByteArray takePage(Reader& reader, int page, QString* error = nullptr);

// A one-page TIFF of an 8-bit grey or 32-bit colour image (written as RGB)
// through libtiff. compress: lossless Deflate (see kDeflateLevel in the
// source for how it was chosen); otherwise no compression. Empty when the
// image is of another depth or memory runs out. workers: how many threads
// pack bands of strips at once (0: one per core the program may use, up to
// kMaxWorkers); the file is the same byte for byte whatever their number.
constexpr int kMaxWorkers = 4;
QByteArray encodeDeep(const PixHandle& pix, bool compress, int workers = 0);
// A worker of encodeDeep that cannot be started, or that throws, fails the
// encoding (an empty result) once the workers already running have ended.
// The hook below lets tests make that happen: it is asked for each worker
// (from 0) as it is about to start; unset, every worker starts as usual.
enum class WorkerFault {
    None,
    CannotStart, // as when the system has no thread left to give
    Throws, // as when the band's memory writer cannot allocate
};
using WorkerFaultHook = std::function<WorkerFault(int worker)>;
void setWorkerFaultHook(WorkerFaultHook hook);
// The same page as Leptonica's own deflate TIFF writer makes it: the
// yardstick of encodeDeep's size and time in the benchmarks.
QByteArray leptonicaDeflate(const PixHandle& pix);

} // namespace imaging::tiffpages
