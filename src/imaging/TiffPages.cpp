#include "imaging/TiffPages.h"

#include "imaging/TiffClient.h"
#include "imaging/TiffCopy.h"

#include <leptonica/allheaders.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <sched.h>
#include <unistd.h>

namespace imaging::tiffpages {

using namespace tiffclient;

namespace detail {

// ---- Copying one page -------------------------------------------------------------

template <typename T> void copyOne(TIFF* in, TIFF* out, ttag_t tag)
{
    T v {};
    if (TIFFGetField(in, tag, &v))
        TIFFSetField(out, tag, v);
}

void copyText(TIFF* in, TIFF* out, ttag_t tag)
{
    char* v = nullptr;
    if (TIFFGetField(in, tag, &v) && v)
        TIFFSetField(out, tag, v);
}

// What a page must carry for its codec to decode it where it lands, and
// what the reader expects to find (resolution, orientation, names).
bool copyTags(TIFF* in, TIFF* out, QString* why)
{
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(in, TIFFTAG_COMPRESSION, &compression);
    if (compression == COMPRESSION_OJPEG) {
        *why = QStringLiteral("旧式 JPEG 压缩的 TIFF 页无法复制");
        return false;
    }
    if (!TIFFIsCODECConfigured(compression)) {
        *why = QStringLiteral("未知压缩方式 (%1) 的 TIFF 页无法复制").arg(compression);
        return false;
    }
    std::uint32_t w = 0, h = 0;
    if (!TIFFGetField(in, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(in, TIFFTAG_IMAGELENGTH, &h) || !w || !h) {
        *why = QStringLiteral("TIFF 页没有尺寸");
        return false;
    }
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, h);
    copyOne<std::uint32_t>(in, out, TIFFTAG_SUBFILETYPE);
    copyOne<std::uint16_t>(in, out, TIFFTAG_BITSPERSAMPLE);
    copyOne<std::uint16_t>(in, out, TIFFTAG_SAMPLESPERPIXEL);
    TIFFSetField(out, TIFFTAG_COMPRESSION, compression);
    if (compression == COMPRESSION_JPEG) {
        std::uint32_t n = 0;
        void* tables = nullptr;
        if (TIFFGetField(in, TIFFTAG_JPEGTABLES, &n, &tables) && n > 0 && tables)
            TIFFSetField(out, TIFFTAG_JPEGTABLES, n, tables);
    }
    copyOne<std::uint16_t>(in, out, TIFFTAG_PHOTOMETRIC);
    copyOne<std::uint16_t>(in, out, TIFFTAG_PREDICTOR);
    copyOne<std::uint16_t>(in, out, TIFFTAG_FILLORDER);
    copyOne<std::uint16_t>(in, out, TIFFTAG_ORIENTATION);
    copyOne<std::uint16_t>(in, out, TIFFTAG_PLANARCONFIG);
    copyOne<std::uint16_t>(in, out, TIFFTAG_SAMPLEFORMAT);
    copyOne<std::uint16_t>(in, out, TIFFTAG_THRESHHOLDING);
    copyOne<std::uint16_t>(in, out, TIFFTAG_MINSAMPLEVALUE);
    copyOne<std::uint16_t>(in, out, TIFFTAG_MAXSAMPLEVALUE);
    copyOne<std::uint32_t>(in, out, TIFFTAG_GROUP3OPTIONS);
    copyOne<std::uint32_t>(in, out, TIFFTAG_GROUP4OPTIONS);
    copyOne<float>(in, out, TIFFTAG_XRESOLUTION);
    copyOne<float>(in, out, TIFFTAG_YRESOLUTION);
    copyOne<std::uint16_t>(in, out, TIFFTAG_RESOLUTIONUNIT);
    copyOne<std::uint16_t>(in, out, TIFFTAG_YCBCRPOSITIONING);
    {
        std::uint16_t a = 0, b = 0;
        if (TIFFGetField(in, TIFFTAG_YCBCRSUBSAMPLING, &a, &b))
            TIFFSetField(out, TIFFTAG_YCBCRSUBSAMPLING, a, b);
    }
    {
        float* ref = nullptr;
        if (TIFFGetField(in, TIFFTAG_REFERENCEBLACKWHITE, &ref) && ref)
            TIFFSetField(out, TIFFTAG_REFERENCEBLACKWHITE, ref);
    }
    {
        std::uint16_t n = 0;
        std::uint16_t* kinds = nullptr;
        if (TIFFGetField(in, TIFFTAG_EXTRASAMPLES, &n, &kinds) && kinds)
            TIFFSetField(out, TIFFTAG_EXTRASAMPLES, n, kinds);
    }
    {
        std::uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
        if (TIFFGetField(in, TIFFTAG_COLORMAP, &r, &g, &b) && r && g && b)
            TIFFSetField(out, TIFFTAG_COLORMAP, r, g, b);
    }
    for (ttag_t tag : { TIFFTAG_DOCUMENTNAME, TIFFTAG_IMAGEDESCRIPTION, TIFFTAG_MAKE, TIFFTAG_MODEL,
             TIFFTAG_SOFTWARE, TIFFTAG_DATETIME, TIFFTAG_ARTIST, TIFFTAG_HOSTCOMPUTER, TIFFTAG_PAGENAME })
        copyText(in, out, tag);
    if (TIFFIsTiled(in)) {
        copyOne<std::uint32_t>(in, out, TIFFTAG_TILEWIDTH);
        copyOne<std::uint32_t>(in, out, TIFFTAG_TILELENGTH);
    } else {
        std::uint32_t rows = h;
        TIFFGetFieldDefaulted(in, TIFFTAG_ROWSPERSTRIP, &rows);
        TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, rows);
    }
    return true;
}

// The page's strips (or tiles) as they stand, without decoding them.
bool copyData(TIFF* in, TIFF* out, qint64 sourceSize, QString* why)
{
    const bool tiled = TIFFIsTiled(in);
    const std::uint32_t n = tiled ? TIFFNumberOfTiles(in) : TIFFNumberOfStrips(in);
    if (n == 0) {
        *why = QStringLiteral("TIFF 页没有图像数据");
        return false;
    }
    std::vector<unsigned char> buf;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint64_t bytes = TIFFGetStrileByteCount(in, i);
        if (bytes == 0 || bytes > std::uint64_t(sourceSize)) {
            *why = QStringLiteral("TIFF 页的图像数据损坏");
            return false;
        }
        buf.resize(size_t(bytes));
        const tmsize_t got = tiled ? TIFFReadRawTile(in, i, buf.data(), tmsize_t(bytes))
                                   : TIFFReadRawStrip(in, i, buf.data(), tmsize_t(bytes));
        if (got != tmsize_t(bytes)) {
            *why = QStringLiteral("TIFF 页的图像数据损坏");
            return false;
        }
        const tmsize_t put
            = tiled ? TIFFWriteRawTile(out, i, buf.data(), got) : TIFFWriteRawStrip(out, i, buf.data(), got);
        if (put != got) {
            *why = QStringLiteral("无法写入 TIFF 页");
            return false;
        }
    }
    return true;
}

PageShape shapeOf(TIFF* t)
{
    PageShape s;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &s.width);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &s.height);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &s.bits);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &s.samples);
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &s.compression);
    s.strips = TIFFIsTiled(t) ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t);
    for (std::uint32_t i = 0; i < s.strips; ++i)
        s.bytes += TIFFGetStrileByteCount(t, i);
    return s;
}

// One open source and the directory it stands at: TIFF data in memory or a
// file read in place.
struct Source {
    MemStream stream;
    FileSource file;
    TiffPtr tiff;
    int at = 0;
    bool big = false;
    qint64 size = 0; // bounds the strips' claimed sizes
};

bool moveTo(Source& s, int page)
{
    if (page == s.at)
        return true;
    // After a failed move the directory it stands at is unknown.
    const bool ok
        = s.at >= 0 && page == s.at + 1 ? TIFFReadDirectory(s.tiff.get()) == 1 : setPage(s.tiff.get(), page);
    s.at = ok ? page : -1;
    return ok;
}

bool copyPage(
    TIFF* in, bool sourceBig, qint64 sourceSize, TIFF* out, bool outBig, PageShape* shape, QString* why)
{
    std::uint16_t bits = 1;
    TIFFGetFieldDefaulted(in, TIFFTAG_BITSPERSAMPLE, &bits);
    // Samples wider than a byte are stored in their file's byte order.
    if (bits > 8 && sourceBig != outBig) {
        *why = QStringLiteral("TIFF 字节顺序不一致");
        return false;
    }
    if (!copyTags(in, out, why) || !copyData(in, out, sourceSize, why))
        return false;
    if (!TIFFWriteDirectory(out)) {
        *why = QStringLiteral("无法写入 TIFF 页");
        return false;
    }
    *shape = shapeOf(in);
    return true;
}

bool readsBack(TIFF* r, const std::vector<PageShape>& shapes)
{
    if (!r || TIFFNumberOfDirectories(r) != tdir_t(shapes.size()))
        return false;
    for (size_t i = 0; i < shapes.size(); ++i) {
        if ((i > 0 && TIFFReadDirectory(r) != 1) || !(shapeOf(r) == shapes[i]))
            return false;
    }
    return true;
}

} // namespace detail

using namespace detail;

int count(const QByteArray& tiff)
{
    if (!isTiffHeader(tiff))
        return -1;
    MemStream m;
    const TiffPtr t = openData(m, tiff);
    return tiffclient::pageCount(t.get());
}

namespace {

QString damaged(const QString& errors)
{
    return QStringLiteral("TIFF 数据损坏") + (errors.isEmpty() ? QString() : QStringLiteral(": ") + errors);
}

// Pages copied one after another into one new TIFF in memory, which is given
// only when it reads back as the pages copied.
class PagesOut {
public:
    explicit PagesOut(bool big)
        : m_big(big)
        , m_w(openMem(m_out, big ? "wb" : "wl"))
    {
    }
    bool opened() const { return bool(m_w); }

    bool add(Source& s, int page, QString* why)
    {
        if (page < 0 || page >= kMaxPages || !moveTo(s, page)) {
            *why = QStringLiteral("TIFF 页不存在");
            return false;
        }
        PageShape shape;
        if (!copyPage(s.tiff.get(), s.big, s.size, m_w.get(), m_big, &shape, why))
            return false;
        m_shapes.push_back(shape);
        return true;
    }

    QByteArray finish(QString* why)
    {
        m_w.reset();
        if (!m_out.errors.isEmpty()) {
            *why = QStringLiteral("无法写入 TIFF 数据: ") + m_out.errors;
            return {};
        }
        // The result must read back as the pages asked for, or nothing is given.
        QByteArray result = std::move(m_out.out);
        MemStream back;
        back.in = &result;
        TiffPtr r = openMem(back, "rm");
        if (!readsBack(r.get(), m_shapes)) {
            *why = QStringLiteral("合并的 TIFF 数据读不回");
            return {};
        }
        return result;
    }

private:
    bool m_big;
    MemStream m_out;
    TiffPtr m_w;
    std::vector<PageShape> m_shapes;
};

QByteArray failWith(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return QByteArray();
}

// join over sources that may stay open from an earlier call.
QByteArray joinFrom(std::map<const QByteArray*, Source>& sources, const QList<PageRef>& pages, QString* error)
{
    if (pages.isEmpty())
        return failWith(error, QStringLiteral("没有页"));
    if (pages.size() > kMaxPages)
        return failWith(error, QStringLiteral("页数超过 %1").arg(kMaxPages));
    PagesOut out(bigEndian(*pages.first().data));
    if (!out.opened())
        return failWith(error, QStringLiteral("无法创建 TIFF 数据"));
    QString why;
    for (const PageRef& ref : pages) {
        auto [it, added] = sources.try_emplace(ref.data);
        Source& s = it->second;
        if (added) {
            if (!isTiffHeader(*ref.data))
                return failWith(error, QStringLiteral("不是 TIFF 数据"));
            s.stream.in = ref.data;
            s.big = bigEndian(*ref.data);
            s.size = ref.data->size();
            s.tiff = openMem(s.stream, "rm");
            if (!s.tiff)
                return failWith(error, damaged(s.stream.errors));
        }
        if (!out.add(s, ref.page, &why))
            return failWith(error, why);
    }
    QByteArray result = out.finish(&why);
    return result.isEmpty() ? failWith(error, why) : result;
}

} // namespace

QByteArray join(const QList<PageRef>& pages, QString* error)
{
    std::map<const QByteArray*, Source> sources;
    return joinFrom(sources, pages, error);
}

// The data and its one source, open from the first page taken; or a file
// read in place, open from the start.
struct Reader {
    QByteArray data;
    std::map<const QByteArray*, Source> sources;
    Source file; // file.file.fd >= 0 for a reader of a file
    QString fileError; // why the file could not be opened as TIFF
};

void ReaderDeleter::operator()(Reader* r) const
{
    if (r && r->file.file.fd >= 0) {
        r->file.tiff.reset();
        ::close(r->file.file.fd);
    }
    delete r;
}

ReaderPtr openReader(const QByteArray& tiff)
{
    return ReaderPtr(new Reader { tiff, {}, {}, {} });
}

ReaderPtr openFileReader(int fd, qint64 size)
{
    ReaderPtr r(new Reader);
    Source& s = r->file;
    s.file.fd = fd;
    s.file.size = size;
    s.size = size;
    char head[8] = {};
    const QByteArray header = ::pread(fd, head, sizeof head, 0) == ssize_t(sizeof head)
        ? QByteArray(head, sizeof head)
        : QByteArray();
    if (!isTiffHeader(header)) {
        r->fileError = QStringLiteral("不是 TIFF 数据");
        return r;
    }
    s.big = bigEndian(header);
    s.tiff = openFile(s.file);
    if (!s.tiff)
        r->fileError = damaged(s.file.errors);
    return r;
}

int pageCount(Reader& reader)
{
    if (reader.file.file.fd < 0)
        return count(reader.data);
    // Counting walks the chain by its offsets: the reading stays at its page.
    return reader.file.tiff ? tiffclient::pageCount(reader.file.tiff.get()) : -1;
}

QByteArray takePage(Reader& reader, int page, QString* error)
{
    if (reader.file.file.fd < 0)
        return joinFrom(reader.sources, { PageRef { &reader.data, page } }, error);
    if (!reader.file.tiff)
        return failWith(error, reader.fileError);
    PagesOut out(reader.file.big);
    if (!out.opened())
        return failWith(error, QStringLiteral("无法创建 TIFF 数据"));
    QString why;
    if (!out.add(reader.file, page, &why))
        return failWith(error, why);
    QByteArray result = out.finish(&why);
    return result.isEmpty() ? failWith(error, why) : result;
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

// Deflate's effort (libtiff's ZIPQUALITY, 1 fastest .. 12) and the strip
// size of deeper pages. Measured on scanned-looking A4 pages at 300 dpi
// (grey and colour, with paper noise): level 1 without predictor gave files
// at or below the size of Leptonica's own deflate TIFF, in a fraction of its
// time; the horizontal predictor made these pages 5-10 % larger, higher
// levels cost several times the time for 4-8 % less. Whole strips of about
// 256 KB let libtiff hand each strip to libdeflate in one call.
constexpr int kDeflateLevel = 1;
constexpr qsizetype kStripBytes = 256 * 1024;

} // namespace

namespace {

// The tags of a deeper page of rows x width; the strips follow.
void setDeepTags(TIFF* tif, Pix* p, std::uint32_t rows, int rowsPerStrip, bool compress)
{
    const int spp = pixGetDepth(p) == 8 ? 1 : 3;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(pixGetWidth(p)));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, rows);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, spp == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, std::uint32_t(rowsPerStrip));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compress ? COMPRESSION_ADOBE_DEFLATE : COMPRESSION_NONE);
    if (compress)
        TIFFSetField(tif, TIFFTAG_ZIPQUALITY, kDeflateLevel);
    const int xres = pixGetXRes(p), yres = pixGetYRes(p);
    if (xres > 0 && yres > 0) {
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(xres));
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(yres));
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
}

// Strips first .. first + count - 1 of the page, packed: Deflate packs every
// strip on its own, so a band packed through a handle of its own gives the
// very bytes the whole page's handle would. False when libtiff fails.
bool packBand(Pix* p, int rowsPerStrip, int first, int count, std::vector<QByteArray>& strips)
{
    const int h = pixGetHeight(p);
    const int y0 = first * rowsPerStrip;
    const int rows = std::min(h, (first + count) * rowsPerStrip) - y0;
    const qsizetype stride = qsizetype(pixGetWidth(p)) * (pixGetDepth(p) == 8 ? 1 : 3);
    MemStream band;
    TiffPtr t = openMem(band, "wl");
    if (!t)
        return false;
    TIFF* tif = t.get();
    setDeepTags(tif, p, std::uint32_t(rows), rowsPerStrip, true);
    std::vector<std::uint8_t> strip;
    try {
        strip.resize(size_t(stride) * size_t(rowsPerStrip));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int s = 0; s < count; ++s) {
        const int top = y0 + s * rowsPerStrip;
        const int n = std::min(rowsPerStrip, h - top);
        for (int r = 0; r < n; ++r)
            rowBytes(p, top + r, strip.data() + qsizetype(r) * stride);
        if (TIFFWriteEncodedStrip(tif, std::uint32_t(s), strip.data(), tmsize_t(n) * stride) < 0)
            return false;
    }
    uint64_t* offsets = nullptr;
    uint64_t* sizes = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_STRIPOFFSETS, &offsets)
        || !TIFFGetField(tif, TIFFTAG_STRIPBYTECOUNTS, &sizes) || !offsets || !sizes
        || !band.errors.isEmpty())
        return false;
    for (int s = 0; s < count; ++s) {
        if (offsets[s] + sizes[s] > std::uint64_t(band.out.size()))
            return false;
        strips[size_t(first + s)] = band.out.mid(qsizetype(offsets[s]), qsizetype(sizes[s]));
    }
    return true;
}

std::mutex g_faultMutex;
WorkerFaultHook g_faultHook;

WorkerFault faultOf(int worker)
{
    const std::lock_guard<std::mutex> lock(g_faultMutex);
    return g_faultHook ? g_faultHook(worker) : WorkerFault::None;
}

// Every strip of the page packed into strips, in bands side by side on
// `workers` threads. False when a band failed, a worker threw or could not
// be started: the workers already running are waited for either way, so no
// thread outlives the call and nothing is left half written.
bool packBands(Pix* p, int rowsPerStrip, int stripCount, int workers, std::vector<QByteArray>& strips)
{
    std::vector<std::thread> threads;
    std::vector<char> ok;
    try {
        strips.resize(size_t(stripCount));
        threads.reserve(size_t(workers));
        ok.assign(size_t(workers), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    bool started = true;
    const int per = (stripCount + workers - 1) / workers;
    for (int k = 0; k < workers; ++k) {
        const int first = k * per;
        const int count = std::min(per, stripCount - first);
        if (count <= 0)
            break;
        const WorkerFault fault = faultOf(k);
        try {
            if (fault == WorkerFault::CannotStart)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            threads.emplace_back([&, k, first, count, fault] {
                try {
                    if (fault == WorkerFault::Throws)
                        throw std::bad_alloc();
                    ok[size_t(k)] = packBand(p, rowsPerStrip, first, count, strips);
                } catch (const std::exception&) {
                    ok[size_t(k)] = 0; // no memory for the band
                }
            });
        } catch (const std::exception&) {
            started = false; // no thread, or no memory to start one, for the band
            break;
        }
    }
    for (std::thread& t : threads)
        t.join();
    return started && std::count(ok.begin(), ok.begin() + qsizetype(threads.size()), 0) == 0;
}

int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&set));
}

} // namespace

QByteArray encodeDeep(const PixHandle& pix, bool compress, int workers)
{
    Pix* p = pix.get();
    if (!p || (pixGetDepth(p) != 8 && pixGetDepth(p) != 32) || pixGetColormap(p))
        return {};
    const int w = pixGetWidth(p), h = pixGetHeight(p);
    const int spp = pixGetDepth(p) == 8 ? 1 : 3;
    const qsizetype stride = qsizetype(w) * spp;
    const int rowsPerStrip = int(std::clamp<qsizetype>(kStripBytes / stride, 1, h));
    const int stripCount = (h + rowsPerStrip - 1) / rowsPerStrip;
    // Packing is most of a save's time: bands of strips are packed side by
    // side, on as many of the cores given to the program as there are (at
    // most kMaxWorkers, each with at least two strips).
    if (workers <= 0)
        workers = std::min(kMaxWorkers, usableCores());
    workers = compress ? std::clamp(std::min(workers, stripCount / 2), 1, kMaxWorkers) : 1;
    std::vector<QByteArray> packed;
    if (workers > 1 && !packBands(p, rowsPerStrip, stripCount, workers, packed))
        return {};
    MemStream out;
    out.out.reserve(compress ? stride * h / 2 : stride * h + 4096);
    TiffPtr t = openMem(out, "wl");
    if (!t)
        return {};
    TIFF* tif = t.get();
    setDeepTags(tif, p, std::uint32_t(h), rowsPerStrip, compress);
    if (workers > 1) {
        for (int s = 0; s < stripCount; ++s) {
            QByteArray& bytes = packed[size_t(s)];
            if (TIFFWriteRawStrip(tif, std::uint32_t(s), bytes.data(), tmsize_t(bytes.size())) < 0)
                return {};
            bytes = QByteArray();
        }
    } else {
        std::vector<std::uint8_t> strip;
        try {
            strip.resize(size_t(stride) * size_t(rowsPerStrip));
        } catch (const std::bad_alloc&) {
            return {};
        }
        for (int y0 = 0, s = 0; y0 < h; y0 += rowsPerStrip, ++s) {
            const int rows = std::min(rowsPerStrip, h - y0);
            for (int r = 0; r < rows; ++r)
                rowBytes(p, y0 + r, strip.data() + qsizetype(r) * stride);
            if (TIFFWriteEncodedStrip(tif, std::uint32_t(s), strip.data(), tmsize_t(rows) * stride) < 0)
                return {};
        }
    }
    if (!TIFFWriteDirectory(tif))
        return {};
    t.reset();
    if (!out.errors.isEmpty())
        return {};
    return std::move(out.out);
}

void setWorkerFaultHook(WorkerFaultHook hook)
{
    const std::lock_guard<std::mutex> lock(g_faultMutex);
    g_faultHook = std::move(hook);
}

QByteArray leptonicaDeflate(const PixHandle& pix)
{
    l_uint8* data = nullptr;
    size_t size = 0;
    if (!pix || pixWriteMemTiff(&data, &size, pix.get(), IFF_TIFF_ZIP) != 0 || !data) {
        if (data)
            lept_free(data);
        return {};
    }
    QByteArray out(reinterpret_cast<const char*>(data), qsizetype(size));
    lept_free(data);
    return out;
}

} // namespace imaging::tiffpages
