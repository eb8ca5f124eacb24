/*
 * Gives libtiff its input and output through callbacks instead of paths: a MemStream serves reads
 * from a borrowed byte array or grows its own output array, and a FileSource serves positioned
 * reads of an open descriptor. openStream is the single place a handle is made; it attaches the
 * per-handle error and warning callbacks and the allocation cap. openMem, openData, openWatched
 * and openFile only choose the callbacks and the string the messages land in. Every seek goes
 * through seekTarget, and pageCount and setPage keep page numbers within tiffpages::kMaxPages.
 */
#include "imaging/TiffClient.h"

#include "imaging/TiffPages.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include <unistd.h>

namespace imaging::tiffclient {

namespace {

// Copies at most what is left after pos; a read at or past the end returns 0. For example, size
// 100, pos 90 and n 20 copy 10 bytes and leave pos at 100.
tmsize_t memRead(thandle_t h, void* buf, tmsize_t n)
{
    auto* m = static_cast<MemStream*>(h);
    if (n <= 0 || m->pos >= m->size())
        return 0;
    const qint64 take = std::min<qint64>(n, m->size() - m->pos);
    std::memcpy(buf, m->bytes() + m->pos, size_t(take));
    m->pos += take;
    return tmsize_t(take);
}

// Refused on a read stream and for a negative count. The output array grows only to the end of the
// write, so rewriting earlier bytes overwrites them in place.
tmsize_t memWrite(thandle_t h, void* buf, tmsize_t n)
{
    auto* m = static_cast<MemStream*>(h);
    if (m->in || n < 0)
        return -1;
    const qint64 end = m->pos + n;
    if (end > std::numeric_limits<std::uint32_t>::max())
        return -1; // classic TIFF ends at 4 GB
    // No memory for the data is a failed write for libtiff, never an
    // exception through its C frames.
    if (end > m->out.size()) {
        try {
            m->out.resize(qsizetype(end));
        } catch (const std::bad_alloc&) {
            return -1;
        }
    }
    std::memcpy(m->out.data() + m->pos, buf, size_t(n));
    m->pos = end;
    return n;
}

toff_t memSeek(thandle_t h, toff_t off, int whence)
{
    auto* m = static_cast<MemStream*>(h);
    const qint64 to = seekTarget(m->pos, m->size(), off, whence);
    if (to < 0)
        return toff_t(-1);
    m->pos = to;
    return toff_t(to);
}

int memClose(thandle_t)
{
    return 0;
}

toff_t memSize(thandle_t h)
{
    return toff_t(static_cast<MemStream*>(h)->size());
}

// When reading, the borrowed bytes are offered directly as the mapped view. An output stream
// answers 0 because its array can move as it grows.
int memMap(thandle_t h, void** base, toff_t* size)
{
    auto* m = static_cast<MemStream*>(h);
    if (!m->in)
        return 0;
    *base = const_cast<char*>(m->in->constData());
    *size = toff_t(m->in->size());
    return 1;
}

void memUnmap(thandle_t, void*, toff_t) { }

// The map callback for streams given none (openFile): libtiff then goes through read and seek.
int noMap(thandle_t, void**, toff_t*)
{
    return 0;
}

// Keeps only the first error, prefixed with its module, so the caller's failure text names the
// first cause; vsnprintf cuts a message at 511 characters.
int onError(TIFF*, void* user, const char* module, const char* fmt, va_list ap)
{
    char text[512];
    std::vsnprintf(text, sizeof text, fmt, ap);
    auto* errors = static_cast<QString*>(user);
    if (errors->isEmpty())
        *errors = QString::fromUtf8(module ? module : "") + QStringLiteral(": ") + QString::fromUtf8(text);
    return 1; // handled: nothing goes to stderr
}

int onWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1; // warnings are dropped
}

// Warnings kept, for a caller that must know data did not decode whole.
int onWarningKept(TIFF* t, void* user, const char* module, const char* fmt, va_list ap)
{
    return onError(t, user, module, fmt, ap);
}

// pread may return fewer bytes than asked, so it loops. An interrupted call is retried, an error
// returns -1, and a zero return stops early; pos then advances only by the bytes actually got.
tmsize_t fileRead(thandle_t h, void* buf, tmsize_t n)
{
    auto* f = static_cast<FileSource*>(h);
    if (n <= 0 || f->pos >= f->size)
        return 0;
    const qint64 want = std::min<qint64>(n, f->size - f->pos);
    qint64 got = 0;
    while (got < want) {
        const ssize_t r
            = ::pread(f->fd, static_cast<char*>(buf) + got, size_t(want - got), off_t(f->pos + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            break; // the file became shorter than it was
        got += r;
    }
    f->pos += got;
    return tmsize_t(got);
}

// The file source only reads: every write libtiff tries fails.
tmsize_t fileNoWrite(thandle_t, void*, tmsize_t)
{
    return -1;
}

toff_t fileSeek(thandle_t h, toff_t off, int whence)
{
    auto* f = static_cast<FileSource*>(h);
    const qint64 to = seekTarget(f->pos, f->size, off, whence);
    if (to < 0)
        return toff_t(-1);
    f->pos = to;
    return toff_t(to);
}

toff_t fileSize(thandle_t h)
{
    return toff_t(static_cast<FileSource*>(h)->size);
}

} // namespace

TiffPtr openStream(const char* mode, thandle_t handle, TIFFReadWriteProc read, TIFFReadWriteProc write,
    TIFFSeekProc seek, TIFFSizeProc size, TIFFMapFileProc map, QString* errors, QString* warnings)
{
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts)
        return {};
    // Set before the open, so the cap already holds while libtiff reads the header and first
    // directory.
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, kMaxAlloc);
    TIFFOpenOptionsSetErrorHandlerExtR(opts, onError, errors);
    // Warnings get their own string only when one is given; otherwise onWarning drops them.
    if (warnings)
        TIFFOpenOptionsSetWarningHandlerExtR(opts, onWarningKept, warnings);
    else
        TIFFOpenOptionsSetWarningHandlerExtR(opts, onWarning, errors);
    TIFF* t = TIFFClientOpenExt(
        "memory", mode, handle, read, write, seek, memClose, size, map ? map : noMap, memUnmap, opts);
    TIFFOpenOptionsFree(opts);
    return TiffPtr(t);
}

TiffPtr openMem(MemStream& m, const char* mode)
{
    return openStream(mode, &m, memRead, memWrite, memSeek, memSize, memMap, &m.errors);
}

TiffPtr openData(MemStream& m, const QByteArray& data)
{
    m.in = &data;
    return openMem(m, "rm");
}

TiffPtr openWatched(MemStream& m, const QByteArray& data)
{
    m.in = &data;
    return openStream("rm", &m, memRead, memWrite, memSeek, memSize, memMap, &m.errors, &m.warnings);
}

TiffPtr openFile(FileSource& f)
{
    if (f.fd < 0)
        return {};
    return openStream("r", &f, fileRead, fileNoWrite, fileSeek, fileSize, nullptr, &f.errors);
}

// An offset past 4 GB is refused before the addition, so base + off stays within qint64. With pos
// 100, SEEK_CUR and off 20, the seek lands at 120; SEEK_END with off 0 on 500 bytes lands at 500.
// Any other whence counts from 0.
qint64 seekTarget(qint64 pos, qint64 size, toff_t off, int whence)
{
    if (off > toff_t(std::numeric_limits<std::uint32_t>::max()))
        return -1;
    const qint64 base = whence == SEEK_CUR ? pos : whence == SEEK_END ? size : 0;
    const qint64 to = base + qint64(off);
    return to < 0 ? -1 : to;
}

// A byte-order mark followed by 42 in that order. BigTIFF's 43 fails the test.
bool isTiffHeader(const QByteArray& d)
{
    return d.size() >= 8
        && ((d[0] == 'I' && d[1] == 'I' && d[2] == 42 && d[3] == 0)
            || (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && d[3] == 42));
}

bool bigEndian(const QByteArray& d)
{
    return d.startsWith("MM");
}

int pageCount(TIFF* t)
{
    if (!t)
        return -1;
    const tdir_t n = TIFFNumberOfDirectories(t);
    // No directory, or more than the cap, both give -1.
    return n < 1 || n > tdir_t(tiffpages::kMaxPages) ? -1 : int(n);
}

bool setPage(TIFF* t, int page)
{
    // The page number is bounded before libtiff is asked, so a negative or oversized number never
    // reaches TIFFSetDirectory.
    return t && page >= 0 && page < tiffpages::kMaxPages && TIFFSetDirectory(t, tdir_t(page)) == 1;
}

} // namespace imaging::tiffclient
