/*
 * Appends the pages of whole TIFF files, one add at a time, to a single libtiff write handle over
 * a WorkingFile. FileStream lets libtiff read, write and seek by position in that file. State
 * holds the handle, the byte order fixed by the first add, a failed flag that stops every later
 * call, and the shape of each page copied. finish closes the handle, then opens a fresh reader
 * over the same file to compare every page with those shapes.
 */
#include "imaging/TiffPageWriter.h"

#include "imaging/TiffClient.h"
#include "imaging/TiffCopy.h"
#include "imaging/TiffPages.h"
#include "platform/WorkingFile.h"

#include <cstdint>
#include <limits>

namespace imaging {

using namespace tiffclient;
using namespace tiffpages::detail;

namespace {

// libtiff over the working file: positioned reads and writes, so libtiff
// can go back and link each directory to the next.
struct FileStream {
    platform::fs::WorkingFile* file = nullptr;
    qint64 pos = 0;
    QString errors; // libtiff's own
    QString writeError; // the file's, which says why (a full disk)
};

tmsize_t fileRead(thandle_t h, void* buf, tmsize_t n)
{
    auto* s = static_cast<FileStream*>(h);
    // readAt gives the count read, or a negative value on failure; pos moves only by what was
    // read.
    const qint64 got = s->file->readAt(s->pos, static_cast<char*>(buf), qint64(n));
    if (got < 0)
        return -1;
    s->pos += got;
    return tmsize_t(got);
}

tmsize_t fileWrite(thandle_t h, void* buf, tmsize_t n)
{
    auto* s = static_cast<FileStream*>(h);
    // A write ending past 4 GB is refused before anything reaches the file. The file's own reason
    // for a failed write is kept in writeError.
    if (n < 0 || s->pos + n > qint64(std::numeric_limits<std::uint32_t>::max()))
        return -1; // classic TIFF ends at 4 GB
    if (!s->file->writeAt(s->pos, static_cast<const char*>(buf), qint64(n), &s->writeError))
        return -1;
    s->pos += n;
    return n;
}

toff_t fileSeek(thandle_t h, toff_t off, int whence)
{
    auto* s = static_cast<FileStream*>(h);
    // The end is the file's current size, so a seek from the end follows what has been written so
    // far.
    const qint64 to = seekTarget(s->pos, s->file->size(), off, whence);
    if (to < 0)
        return toff_t(-1);
    s->pos = to;
    return toff_t(to);
}

toff_t fileSize(thandle_t h)
{
    return toff_t(static_cast<FileStream*>(h)->file->size());
}

} // namespace

struct TiffPageWriter::State {
    FileStream stream;
    TiffPtr tiff;
    bool big = false;
    bool failed = false;
    std::vector<PageShape> shapes;
};

TiffPageWriter::TiffPageWriter(platform::fs::WorkingFile& file)
    : m_state(std::make_unique<State>())
{
    m_state->stream.file = &file;
}

TiffPageWriter::~TiffPageWriter() = default;

int TiffPageWriter::pageCount() const
{
    return int(m_state->shapes.size());
}

bool TiffPageWriter::add(const QByteArray& tiff, QString* error)
{
    State& st = *m_state;
    // Every failure marks the writer failed. The file's own write error, when there is one,
    // replaces the text given.
    auto fail = [&](const QString& why) {
        st.failed = true;
        if (error)
            *error = st.stream.writeError.isEmpty() ? why : st.stream.writeError;
        return false;
    };
    if (st.failed)
        return fail(QStringLiteral("TIFF 文件已写坏"));
    if (!isTiffHeader(tiff))
        return fail(QStringLiteral("不是 TIFF 数据"));
    MemStream in;
    in.in = &tiff;
    TiffPtr r = openMem(in, "rm");
    if (!r)
        return fail(QStringLiteral("TIFF 数据损坏")
            + (in.errors.isEmpty() ? QString() : QStringLiteral(": ") + in.errors));
    const bool sourceBig = bigEndian(tiff);
    // The output opens on the first add only, in that data's byte order: "wb" for big endian, "wl"
    // for little.
    if (!st.tiff) {
        st.big = sourceBig;
        st.tiff = openStream(st.big ? "wb" : "wl", &st.stream, fileRead, fileWrite, fileSeek, fileSize,
            nullptr, &st.stream.errors);
        if (!st.tiff)
            return fail(QStringLiteral("无法创建 TIFF 文件"));
    }
    // The reader already stands at the first directory after opening, so that page is copied
    // before TIFFReadDirectory steps on. The loop ends when no next directory can be read. The cap
    // counts pages across all adds.
    do {
        if (st.shapes.size() >= size_t(tiffpages::kMaxPages))
            return fail(QStringLiteral("页数超过 %1").arg(tiffpages::kMaxPages));
        PageShape shape;
        QString why;
        if (!copyPage(r.get(), sourceBig, tiff.size(), st.tiff.get(), st.big, &shape, &why))
            return fail(why);
        st.shapes.push_back(shape);
    } while (TIFFReadDirectory(r.get()) == 1);
    // libtiff may report a write error without copyPage failing, so its messages are checked once
    // the file's pages are in.
    if (!st.stream.errors.isEmpty())
        return fail(QStringLiteral("无法写入 TIFF 文件: ") + st.stream.errors);
    return true;
}

bool TiffPageWriter::finish(QString* error)
{
    State& st = *m_state;
    auto fail = [&](const QString& why) {
        st.failed = true;
        if (error)
            *error = st.stream.writeError.isEmpty() ? why : st.stream.writeError;
        return false;
    };
    if (st.failed || !st.tiff || st.shapes.empty())
        return fail(QStringLiteral("没有页"));
    // Checked again after closing, since the close writes and can report errors.
    st.tiff.reset(); // writes what libtiff still holds
    if (!st.stream.errors.isEmpty())
        return fail(QStringLiteral("无法写入 TIFF 文件: ") + st.stream.errors);
    // The file must read back as the pages added, or it is not given.
    FileStream back;
    back.file = st.stream.file;
    TiffPtr r = openStream("r", &back, fileRead, fileWrite, fileSeek, fileSize, nullptr, &back.errors);
    if (!readsBack(r.get(), st.shapes))
        return fail(QStringLiteral("合并的 TIFF 数据读不回"));
    return true;
}

} // namespace imaging
