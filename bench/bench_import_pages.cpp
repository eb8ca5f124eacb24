// import-pages: one multi-page TIFF of P A4 300 dpi 1-bit G4 pages (three
// distinct pages in turn) imported as a document of the open batch by
// DocumentHelper, as the start window's folder import does: every page file
// and "Doc.dat" written and flushed to disk. Each P runs in a process of its
// own, 1,000 beside 4,000 pages.
// Prints: import-pages pages=P ms=M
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

namespace {

// The source file of `pages` pages, or "" when it could not be made.
QString makeSource(const QString& folder, int pages)
{
    QList<QByteArray> distinct;
    const QString one = folder + QStringLiteral("/one.tif");
    for (const double skew : { 1.7, -0.8, 0.3 }) {
        QFile f(one);
        if (!benchpages::saveG4(benchpages::scannedA4(1, skew), one) || !f.open(QIODevice::ReadOnly))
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

int run(int pages)
{
    QTemporaryDir dir;
    const QString source = makeSource(dir.path(), pages);
    if (source.isEmpty()) {
        std::printf("import-pages pages=%d failed to make the file\n", pages);
        return 1;
    }
    mdlGlobal::InitGlobalVariable(dir.path());
    mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
    QDir().mkpath(mdlGlobal::CurrentBatchPath);
    DocumentHelper helper;
    QElapsedTimer t;
    t.start();
    const bool made = helper.CreateDocumentForImageFile(source, QStringLiteral("D1"));
    const double ms = t.nsecsElapsed() / 1e6;
    Document doc;
    if (!made || !doc.LoadDocument(QStringLiteral("D1")) || doc.PageCount() != pages) {
        std::printf("import-pages pages=%d the import did not stand\n", pages);
        return 1;
    }
    std::printf("import-pages pages=%d ms=%.0f\n", pages, ms);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    benchprocess::prepare();
    if (const std::optional<QStringList> args = benchprocess::figureArgs(argc, argv)) {
        QGuiApplication app(argc, argv);
        return run(args->value(0).toInt());
    }
    QCoreApplication app(argc, argv);
    return benchprocess::runEach(argv[0], { { QStringLiteral("1000") }, { QStringLiteral("4000") } });
}
