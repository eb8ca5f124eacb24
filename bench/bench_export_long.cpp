// One-file exports of long documents through SaveAsDocument (files written
// and synced), beside their peers in the same run. Prints
//   export-long format=pdf pages=2000 ms=M peak_mb=P   one PDF of A4 300 dpi G4 pages
//   tiff2pdf pages=2000 ms=M                           the same pages as one multi-page
//                                                      TIFF through tiff2pdf (when installed)
//   export-long format=tif pages=2000 ms=M peak_mb=P   one TIFF of the same pages
//   export-long format=tif depth=24 pages=100 ms=M peak_mb=P
//                                                      one TIFF of A4 150 dpi colour pages
//   export-pages depth=24 pages=100 ms=M               the same pages as page files
// with M the median of 3 runs (tiff2pdf: process start included) and P the
// largest growth of the resident size over its size before the export
// (each figure in a process of its own, forked after the pages are made).
// The pages are a few distinct drawn pages, hard-linked under every name.
#include "BenchMemory.h"
#include "BenchPages.h"
#include "BenchProcess.h"
#include "imaging/ImageControl.h"
#include "imaging/TiffPages.h"
#include "platform/HeapTuning.h"
#include "store/SaveAsDocument.h"
#include "store/mdlGlobal.h"
#include "store/mdlImageProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using benchpages::resetPeak;
using benchpages::statusMb;

using Clock = std::chrono::steady_clock;
constexpr int kG4Pages = 2000;
constexpr int kColourPages = 100;

struct Figure {
    double ms = -1;
    double peakMb = -1;
};

// The median time of 3 runs and the largest resident growth of any.
Figure measure(const std::function<bool()>& run)
{
    std::vector<double> times;
    Figure f;
    for (int i = 0; i < 3; ++i) {
        const double before = statusMb("VmRSS");
        const bool peak = resetPeak();
        const auto t0 = Clock::now();
        if (!run())
            return {};
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (peak && before >= 0)
            f.peakMb = std::max(f.peakMb, statusMb("VmHWM") - before);
    }
    std::sort(times.begin(), times.end());
    f.ms = times[1];
    return f;
}

// Runs print in a child process, so each figure's memory is its own.
void inChild(const std::function<void()>& print)
{
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        print();
        std::fflush(stdout);
        ::_exit(0);
    }
    int status = 0;
    if (pid > 0)
        ::waitpid(pid, &status, 0);
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A document of pages page files: the distinct pages given, each linked
// under the names that follow it in turn.
bool makeDocument(const QString& id, int pages, const std::vector<imaging::PixHandle>& distinct)
{
    const QString folder = mdlGlobal::CurrentBatchPath + QLatin1Char('/') + id;
    QDir().mkpath(folder);
    QByteArray list;
    for (int k = 1; k <= pages; ++k) {
        const QString name = QStringLiteral("P%1").arg(k);
        list += name.toUtf8() + '$';
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".tif");
        const size_t which = size_t(k - 1) % distinct.size();
        if (size_t(k - 1) < distinct.size()) {
            imaging::ImageControl img;
            img.assignHandle(distinct[which].copy());
            if (!mdlImageProcess::SaveImageEx(img, path, true, false))
                return false;
        } else {
            const QString first = folder + QStringLiteral("/P%1.tif").arg(which + 1);
            if (::link(QFile::encodeName(first).constData(), QFile::encodeName(path).constData()) != 0)
                return false;
        }
    }
    return writeFile(folder + QStringLiteral("/Doc.dat"), list);
}

} // namespace

int main(int argc, char** argv)
{
    platform::tuneHeapForPageImages(); // as the application does
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    mdlGlobal::InitGlobalVariable(dir.path());
    mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");

    std::vector<imaging::PixHandle> g4;
    for (double skew : { 0.0, 0.6, -0.9, 1.4 })
        g4.push_back(benchpages::scannedA4(1, skew));
    std::vector<imaging::PixHandle> colour;
    for (double skew : { 0.0, 0.8, -1.1 }) {
        imaging::PixHandle p = testpages::scannedPage(skew, 20, true, true, 1240, 1754).toPix(32, 150);
        colour.push_back(std::move(p));
    }
    if (!makeDocument("G4", kG4Pages, g4) || !makeDocument("C24", kColourPages, colour))
        return 1;
    g4.clear();
    colour.clear();

    const QString out = dir.path() + QStringLiteral("/out/");
    auto exportAs = [&out](const char* id, int type, bool pageFile) {
        return [&out, id, type, pageFile]() {
            imaging::ImageControl work;
            return mdlDocumentHelper::SaveAsDocument(work, id, type, pageFile, 0, 0, out, "0", id);
        };
    };

    inChild([&] {
        const Figure f = measure(exportAs("G4", 2, false));
        std::printf("export-long format=pdf pages=%d ms=%.0f peak_mb=%.0f\n", kG4Pages, f.ms, f.peakMb);
    });
    if (benchprocess::installed("tiff2pdf")) {
        // The peer converts one multi-page TIFF of the same pages.
        std::vector<QByteArray> files;
        for (int k = 1; k <= 4; ++k) {
            QFile f(mdlGlobal::CurrentBatchPath + QStringLiteral("/G4/P%1.tif").arg(k));
            f.open(QIODevice::ReadOnly);
            files.push_back(f.readAll());
        }
        QList<imaging::tiffpages::PageRef> refs;
        for (int k = 0; k < kG4Pages; ++k)
            refs.append({ &files[size_t(k) % files.size()], 0 });
        const QString multi = dir.path() + QStringLiteral("/all.tif");
        writeFile(multi, imaging::tiffpages::join(refs));
        const Figure f = measure([&]() {
            return benchprocess::runProgram(
                "tiff2pdf", { QStringLiteral("-o"), dir.path() + QStringLiteral("/t.pdf"), multi }, 600000);
        });
        std::printf("tiff2pdf pages=%d ms=%.0f\n", kG4Pages, f.ms);
    }
    inChild([&] {
        const Figure f = measure(exportAs("G4", 0, false));
        std::printf("export-long format=tif pages=%d ms=%.0f peak_mb=%.0f\n", kG4Pages, f.ms, f.peakMb);
    });
    inChild([&] {
        const Figure f = measure(exportAs("C24", 0, false));
        std::printf(
            "export-long format=tif depth=24 pages=%d ms=%.0f peak_mb=%.0f\n", kColourPages, f.ms, f.peakMb);
    });
    inChild([&] {
        const Figure f = measure(exportAs("C24", 0, true));
        std::printf("export-pages depth=24 pages=%d ms=%.0f\n", kColourPages, f.ms);
    });
    std::fflush(stdout);
    return 0;
}
