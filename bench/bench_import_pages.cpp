// import-pages: one multi-page TIFF of P A4 300 dpi 1-bit pages (three
// distinct pages in turn) imported as a document of the open batch by
// DocumentHelper, as the start window's folder import does: every page file
// and "Doc.dat" written and flushed to disk. G4 pages are copied without
// decoding (each checked to decode whole first); Deflate pages are decoded
// (their declared size checked first) and saved as G4, the road of every
// page that is not G4 already. Each figure runs in a process of its own,
// 1,000 beside 4,000 pages; peak_mb is the growth of the resident size
// while the import runs (the pages are read from the file itself, so it
// should not follow the file's size).
// The flush=off figures run the same import with fsync made to return at
// once, in this benchmark's process only: their time beside the others' is
// what the program's flushes to disk cost (the program itself always flushes).
// Prints: import-pages pages=P ms=M peak_mb=P (G4 pages)
//         import-pages flush=off pages=P ms=M peak_mb=P
//         import-pages compression=zip pages=P ms=M peak_mb=P
#include "BenchMemory.h"
#include "BenchPages.h"
#include "BenchProcess.h"
#include "imaging/TiffPages.h"
#include "store/Document.h"
#include "store/DocumentHelper.h"
#include "store/mdlGlobal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

#include <malloc.h>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool g_noFlush = false;

} // namespace

// Every flush of this process comes here (the program's own calls included):
// passed on to the system, or, for the flush=off figures, dropped.
extern "C" int fsync(int fd)
{
    return g_noFlush ? 0 : int(::syscall(SYS_fsync, fd));
}

namespace {

// The source file of `pages` pages, G4 or (zip) Deflate, or "" when it
// could not be made.
QString makeSource(const QString& folder, int pages, bool zip)
{
    QList<QByteArray> distinct;
    const QString one = folder + QStringLiteral("/one.tif");
    for (const double skew : { 1.7, -0.8, 0.3 }) {
        imaging::PixHandle page = benchpages::scannedA4(1, skew);
        if (zip) {
            page.setResolution(300, 300);
            distinct << imaging::tiffpages::leptonicaDeflate(page);
            if (distinct.last().isEmpty())
                return QString();
            continue;
        }
        QFile f(one);
        if (!benchpages::saveG4(page, one) || !f.open(QIODevice::ReadOnly))
            return QString();
        distinct << f.readAll();
    }
    QList<imaging::tiffpages::PageRef> refs;
    for (int i = 0; i < pages; ++i)
        refs.append({ &distinct[i % distinct.size()], 0 });
    const QByteArray joined = imaging::tiffpages::join(refs);
    const QString path = folder + QStringLiteral("/long.tif");
    QFile out(path);
    if (joined.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(joined) != joined.size())
        return QString();
    return path;
}

int run(int pages, bool zip, bool noFlush)
{
    const char* kind = zip ? "compression=zip " : noFlush ? "flush=off " : "";
    QTemporaryDir dir;
    const QString source = makeSource(dir.path(), pages, zip);
    if (source.isEmpty()) {
        std::printf("import-pages %spages=%d failed to make the file\n", kind, pages);
        return 1;
    }
    // What making the file took goes back to the system, so the peak counts
    // what the import takes.
    ::malloc_trim(0);
    mdlGlobal::InitGlobalVariable(dir.path());
    mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
    QDir().mkpath(mdlGlobal::CurrentBatchPath);
    DocumentHelper helper;
    g_noFlush = noFlush;
    const double before = benchpages::statusMb("VmRSS");
    const bool peak = benchpages::resetPeak();
    QElapsedTimer t;
    t.start();
    const bool made = helper.CreateDocumentForImageFile(source, QStringLiteral("D1"));
    const double ms = t.nsecsElapsed() / 1e6;
    const double peakMb = peak && before >= 0 ? benchpages::statusMb("VmHWM") - before : -1;
    g_noFlush = false;
    Document doc;
    if (!made || !doc.LoadDocument(QStringLiteral("D1")) || doc.PageCount() != pages) {
        std::printf("import-pages %spages=%d the import did not stand\n", kind, pages);
        return 1;
    }
    std::printf("import-pages %spages=%d ms=%.0f peak_mb=%.0f\n", kind, pages, ms, peakMb);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    benchprocess::prepare();
    if (const std::optional<QStringList> args = benchprocess::figureArgs(argc, argv)) {
        QGuiApplication app(argc, argv);
        return run(args->value(0).toInt(), args->value(1) == QStringLiteral("zip"),
            args->value(1) == QStringLiteral("noflush"));
    }
    QCoreApplication app(argc, argv);
    return benchprocess::runEach(argv[0],
        { { QStringLiteral("1000") }, { QStringLiteral("4000") },
            { QStringLiteral("1000"), QStringLiteral("noflush") },
            { QStringLiteral("4000"), QStringLiteral("noflush") },
            { QStringLiteral("1000"), QStringLiteral("zip") },
            { QStringLiteral("4000"), QStringLiteral("zip") } });
}
