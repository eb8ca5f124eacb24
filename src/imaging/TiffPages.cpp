#include "imaging/TiffPages.h"

#include <leptonica/allheaders.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace imaging::tiffpages {

namespace {

struct Reader {
    const QByteArray& d;
    bool little;
    bool ok = true;

    std::uint32_t u16(qsizetype at)
    {
        if (at < 0 || at + 2 > d.size()) {
            ok = false;
            return 0;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(d.constData()) + at;
        return little ? (p[0] | (p[1] << 8)) : ((p[0] << 8) | p[1]);
    }
    std::uint32_t u32(qsizetype at)
    {
        if (at < 0 || at + 4 > d.size()) {
            ok = false;
            return 0;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(d.constData()) + at;
        return little ? (std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
                   | (std::uint32_t(p[3]) << 24))
                      : ((std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16)
                          | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]));
    }
};

int byteOrder(const QByteArray& d)
{
    if (d.size() < 8)
        return 0;
    if (d[0] == 'I' && d[1] == 'I' && d[2] == 42 && d[3] == 0)
        return 1; // little endian
    if (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && d[3] == 42)
        return 2;
    return 0;
}

int typeSize(std::uint32_t type)
{
    switch (type) {
    case 1:
    case 2:
    case 6:
    case 7:
        return 1;
    case 3:
    case 8:
        return 2;
    case 4:
    case 9:
    case 11:
    case 13:
        return 4;
    case 5:
    case 10:
    case 12:
        return 8;
    default:
        return 0;
    }
}

// Offsets of the page directories, in order; empty when unreadable. A loop
// in the chain or a directory outside the data ends it as unreadable.
QList<std::uint32_t> directories(const QByteArray& d)
{
    const int order = byteOrder(d);
    if (!order)
        return {};
    Reader r { d, order == 1 };
    QList<std::uint32_t> out;
    std::uint32_t off = r.u32(4);
    while (off != 0) {
        if (out.contains(off) || out.size() > 100000)
            return {};
        const std::uint32_t n = r.u16(off);
        r.u32(off + 2 + 12 * qsizetype(n)); // bounds check of the whole directory
        if (!r.ok || n == 0)
            return {};
        out.append(off);
        off = r.u32(off + 2 + 12 * qsizetype(n));
    }
    return r.ok ? out : QList<std::uint32_t> {};
}

struct Writer {
    QByteArray out;
    bool little;

    void align()
    {
        if (out.size() & 1)
            out.append('\0');
    }
    void put16(std::uint32_t v)
    {
        char b[2];
        if (little) {
            b[0] = char(v & 0xff);
            b[1] = char((v >> 8) & 0xff);
        } else {
            b[0] = char((v >> 8) & 0xff);
            b[1] = char(v & 0xff);
        }
        out.append(b, 2);
    }
    void put32(std::uint32_t v)
    {
        char b[4];
        for (int i = 0; i < 4; ++i)
            b[little ? i : 3 - i] = char((v >> (8 * i)) & 0xff);
        out.append(b, 4);
    }
    void set32(qsizetype at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out[at + (little ? i : 3 - i)] = char((v >> (8 * i)) & 0xff);
    }
};

struct Entry {
    std::uint32_t tag, type, count;
    QByteArray value; // the raw value bytes (in the file's order)
    QList<std::uint32_t> newOffsets; // strip/tile offsets, rewritten as LONG
};

bool isOffsetTag(std::uint32_t tag)
{
    return tag == 273 || tag == 324;
}
bool isDroppedTag(std::uint32_t tag)
{
    return tag == 330 || tag == 34665 || tag == 34853 || tag == 288 || tag == 289;
}

// Copies one directory with its values and strips, appending to w; returns the
// directory's offset in w.out (0 on failure).
std::uint32_t copyDirectory(const QByteArray& d, std::uint32_t dirOff, Writer& w)
{
    Reader r { d, byteOrder(d) == 1 };
    const std::uint32_t n = r.u16(dirOff);
    QList<Entry> entries;
    entries.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const qsizetype at = dirOff + 2 + 12 * qsizetype(i);
        Entry e { r.u16(at), r.u16(at + 2), r.u32(at + 4), {}, {} };
        const int size = typeSize(e.type);
        if (!r.ok)
            return 0;
        if (!size || isDroppedTag(e.tag))
            continue;
        const qint64 bytes = qint64(size) * e.count;
        if (bytes > d.size())
            return 0;
        const qsizetype valueAt = bytes <= 4 ? at + 8 : qsizetype(r.u32(at + 8));
        if (valueAt < 0 || valueAt + bytes > d.size())
            return 0;
        e.value = d.mid(valueAt, bytes);
        entries.append(e);
    }
    // Strip (or tile) data: copied next to each other, offsets rewritten.
    for (Entry& e : entries) {
        if (!isOffsetTag(e.tag))
            continue;
        const std::uint32_t countTag = e.tag == 273 ? 279 : 325;
        const Entry* counts = nullptr;
        for (const Entry& c : entries)
            if (c.tag == countTag)
                counts = &c;
        if (!counts || counts->count != e.count)
            return 0;
        Reader ev { e.value, r.little };
        Reader cv { counts->value, r.little };
        for (std::uint32_t k = 0; k < e.count; ++k) {
            const std::uint32_t off = e.type == 3 ? ev.u16(2 * k) : ev.u32(4 * k);
            const std::uint32_t len = counts->type == 3 ? cv.u16(2 * k) : cv.u32(4 * k);
            if (!ev.ok || !cv.ok || qint64(off) + len > d.size())
                return 0;
            w.align();
            e.newOffsets.append(std::uint32_t(w.out.size()));
            w.out.append(d.constData() + off, len);
        }
        e.type = 4;
    }
    // Values longer than four bytes.
    QList<std::uint32_t> valueOffsets(entries.size(), 0);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (!e.newOffsets.isEmpty()) {
            e.value.clear();
            Writer vw { {}, w.little };
            for (std::uint32_t o : e.newOffsets)
                vw.put32(o);
            e.value = vw.out;
        }
        if (e.value.size() > 4) {
            w.align();
            valueOffsets[i] = std::uint32_t(w.out.size());
            w.out.append(e.value);
        }
    }
    w.align();
    const std::uint32_t dir = std::uint32_t(w.out.size());
    w.put16(std::uint32_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        w.put16(e.tag);
        w.put16(e.type);
        w.put32(e.count);
        if (e.value.size() > 4) {
            w.put32(valueOffsets[i]);
        } else {
            QByteArray inl = e.value;
            inl.append(QByteArray(4 - inl.size(), '\0'));
            w.out.append(inl);
        }
    }
    w.put32(0); // next directory, patched by the caller
    return dir;
}

} // namespace

int count(const QByteArray& tiff)
{
    const QList<std::uint32_t> dirs = directories(tiff);
    return dirs.isEmpty() ? -1 : int(dirs.size());
}

QByteArray join(const QList<PageRef>& pages, QString* error)
{
    auto fail = [error](const char* why) {
        if (error)
            *error = QString::fromUtf8(why);
        return QByteArray();
    };
    if (pages.isEmpty())
        return fail("没有页");
    const int order = byteOrder(*pages.first().data);
    if (!order)
        return fail("不是 TIFF 数据");
    Writer w { {}, order == 1 };
    w.out.append(order == 1 ? "II" : "MM", 2);
    w.put16(42);
    w.put32(0);
    qsizetype link = 4; // where the next directory's offset goes
    for (const PageRef& ref : pages) {
        if (byteOrder(*ref.data) != order)
            return fail("TIFF 字节顺序不一致");
        const QList<std::uint32_t> dirs = directories(*ref.data);
        if (ref.page < 0 || ref.page >= dirs.size())
            return fail("TIFF 页不存在");
        const std::uint32_t dir = copyDirectory(*ref.data, dirs[ref.page], w);
        if (!dir)
            return fail("TIFF 数据损坏");
        w.set32(link, dir);
        const std::uint32_t n = Reader { w.out, order == 1 }.u16(dir);
        link = dir + 2 + 12 * qsizetype(n);
    }
    return w.out;
}

namespace {

// Row y of the image as samples in reading order (grey, or R G B).
void rowBytes(Pix* p, int y, std::uint8_t* out)
{
    const int w = pixGetWidth(p);
    const l_uint32* line = pixGetData(p) + y * pixGetWpl(p);
    if (pixGetDepth(p) == 8) {
        for (int x = 0; x < w; ++x)
            out[x] = std::uint8_t(GET_DATA_BYTE(line, x));
    } else {
        for (int x = 0; x < w; ++x) {
            const l_uint32 v = line[x];
            out[3 * x] = std::uint8_t(v >> 24);
            out[3 * x + 1] = std::uint8_t(v >> 16);
            out[3 * x + 2] = std::uint8_t(v >> 8);
        }
    }
}

} // namespace

QByteArray encodeDeep(const PixHandle& pix, bool compress)
{
    Pix* p = pix.get();
    if (!p || (pixGetDepth(p) != 8 && pixGetDepth(p) != 32) || pixGetColormap(p))
        return {};
    const int w = pixGetWidth(p), h = pixGetHeight(p);
    const int spp = pixGetDepth(p) == 8 ? 1 : 3;
    const qsizetype stride = qsizetype(w) * spp;
    const int rowsPerStrip = int(std::max<qsizetype>(1, 65536 / stride));
    const int strips = (h + rowsPerStrip - 1) / rowsPerStrip;

    Writer wr { {}, true };
    wr.out.reserve(compress ? stride * h / 2 : stride * h + 4096);
    wr.out.append("II", 2);
    wr.put16(42);
    wr.put32(0);
    QList<std::uint32_t> offsets, counts;
    std::vector<std::uint8_t> strip(std::size_t(stride) * rowsPerStrip);
    std::vector<std::uint8_t> packed(compressBound(uLong(strip.size())) + 16);
    z_stream z {};
    if (compress && deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK)
        return {};
    for (int s = 0; s < strips; ++s) {
        const int y0 = s * rowsPerStrip;
        const int rows = std::min(rowsPerStrip, h - y0);
        for (int r = 0; r < rows; ++r) {
            std::uint8_t* row = strip.data() + qsizetype(r) * stride;
            rowBytes(p, y0 + r, row);
            if (compress) // horizontal predictor: each sample minus its left neighbour
                for (qsizetype i = stride - 1; i >= spp; --i)
                    row[i] = std::uint8_t(row[i] - row[i - spp]);
        }
        const qsizetype bytes = qsizetype(rows) * stride;
        offsets.append(std::uint32_t(wr.out.size()));
        if (compress) {
            deflateReset(&z);
            z.next_in = strip.data();
            z.avail_in = uInt(bytes);
            z.next_out = packed.data();
            z.avail_out = uInt(packed.size());
            if (deflate(&z, Z_FINISH) != Z_STREAM_END) {
                deflateEnd(&z);
                return {};
            }
            wr.out.append(reinterpret_cast<const char*>(packed.data()), qsizetype(z.total_out));
            counts.append(std::uint32_t(z.total_out));
        } else {
            wr.out.append(reinterpret_cast<const char*>(strip.data()), bytes);
            counts.append(std::uint32_t(bytes));
        }
        wr.align();
    }
    if (compress)
        deflateEnd(&z);

    // Values that do not fit in an entry.
    auto longArray = [&](const QList<std::uint32_t>& v) {
        wr.align();
        const std::uint32_t at = std::uint32_t(wr.out.size());
        for (std::uint32_t x : v)
            wr.put32(x);
        return at;
    };
    const std::uint32_t offsetsAt = strips > 1 ? longArray(offsets) : offsets.first();
    const std::uint32_t countsAt = strips > 1 ? longArray(counts) : counts.first();
    std::uint32_t bitsAt = 8;
    if (spp == 3) {
        wr.align();
        bitsAt = std::uint32_t(wr.out.size());
        wr.put16(8), wr.put16(8), wr.put16(8);
    }
    const int xres = std::max(0, pixGetXRes(p)), yres = std::max(0, pixGetYRes(p));
    wr.align();
    const std::uint32_t resAt = std::uint32_t(wr.out.size());
    wr.put32(std::uint32_t(xres)), wr.put32(1), wr.put32(std::uint32_t(yres)), wr.put32(1);

    struct Tag {
        std::uint16_t tag, type;
        std::uint32_t count, value;
    };
    QList<Tag> tags = {
        { 256, 4, 1, std::uint32_t(w) },
        { 257, 4, 1, std::uint32_t(h) },
        { 258, 3, std::uint32_t(spp), bitsAt },
        { 259, 3, 1, compress ? 8u : 1u },
        { 262, 3, 1, spp == 3 ? 2u : 1u },
        { 273, 4, std::uint32_t(strips), offsetsAt },
        { 277, 3, 1, std::uint32_t(spp) },
        { 278, 4, 1, std::uint32_t(rowsPerStrip) },
        { 279, 4, std::uint32_t(strips), countsAt },
    };
    if (xres > 0 && yres > 0) {
        tags.append({ 282, 5, 1, resAt });
        tags.append({ 283, 5, 1, resAt + 8 });
    }
    tags.append({ 284, 3, 1, 1 });
    if (xres > 0 && yres > 0)
        tags.append({ 296, 3, 1, 2 });
    if (compress)
        tags.append({ 317, 3, 1, 2 });
    wr.align();
    const std::uint32_t dir = std::uint32_t(wr.out.size());
    wr.put16(std::uint32_t(tags.size()));
    for (const Tag& t : tags) {
        wr.put16(t.tag);
        wr.put16(t.type);
        wr.put32(t.count);
        if (t.type == 3 && t.count == 1) { // a SHORT sits in the entry's first two bytes
            wr.put16(t.value);
            wr.put16(0);
        } else {
            wr.put32(t.value);
        }
    }
    wr.put32(0);
    wr.set32(4, dir);
    return wr.out;
}

} // namespace imaging::tiffpages
