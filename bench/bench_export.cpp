// The export of one document of 100 A4 pages at 300 dpi, 1 bit, stored as
// G4 page files, through SaveAsDocument (files written and synced). Prints
//   export-pdf pages=100 ms=M          one PDF file
//   tiff2pdf pages=100 ms=M            the same pages as one multi-page TIFF
//                                      through tiff2pdf, when it is installed
//   export-tif pages=100 mode=doc ms=M one multi-page TIFF, compressed
//   export-tif pages=100 mode=page ms=M one TIFF per page, compressed
// with M the median of 3 runs (tiff2pdf: process start included).
#include "../tests/imaging/TestPages.h"
#include "BenchProcess.h"
#include "imaging/ImageControl.h"
#include "imaging/TiffPages.h"
#include "platform/AppFolder.h"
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
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPages = 100;

double medianMs(const std::function<bool()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Clock::now();
        if (!run())
            return -1;
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    return times[1];
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

int main(int argc, char** argv)
{
    platform::tuneHeapForPageImages(); // as the application does
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    mdlGlobal::InitGlobalVariable(dir.path());
    mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
    const QString docFolder = mdlGlobal::CurrentBatchPath + QStringLiteral("/D1");
    QDir().mkpath(docFolder);

    // One drawn text page, stored as a page file, serves as every page.
    imaging::ImageControl img;
    img.assignHandle(testpages::scannedPage(0, 0, false, false).toPix(1));
    const QString first = docFolder + QStringLiteral("/P1.tif");
    if (!mdlImageProcess::SaveImageEx(img, first, true, false))
        return 1;
    QByteArray list = "P1$";
    for (int k = 2; k <= kPages; ++k) {
        QFile::copy(first, docFolder + QStringLiteral("/P%1.tif").arg(k));
        list += "P" + QByteArray::number(k) + "$";
    }
    writeFile(docFolder + QStringLiteral("/Doc.dat"), list);

    imaging::ImageControl work;
    const QString out = dir.path() + QStringLiteral("/out/");
    auto exportAs = [&](int type, bool pageFile) {
        return [&work, &out, type, pageFile]() {
            return mdlDocumentHelper::SaveAsDocument(work, "D1", type, pageFile, 0, 0, out, "0", "D1");
        };
    };
    const double pdf = medianMs(exportAs(2, false));
    std::printf("export-pdf pages=%d ms=%.0f\n", kPages, pdf);
    std::fflush(stdout);

    if (benchprocess::installed("tiff2pdf")) {
        QFile f(first);
        f.open(QIODevice::ReadOnly);
        const QByteArray data = f.readAll();
        QList<imaging::tiffpages::PageRef> refs;
        for (int k = 0; k < kPages; ++k)
            refs.append({ &data, 0 });
        const QString multi = dir.path() + QStringLiteral("/all.tif");
        writeFile(multi, imaging::tiffpages::join(refs));
        const double t = medianMs([&]() {
            return benchprocess::runProgram(
                "tiff2pdf", { QStringLiteral("-o"), dir.path() + QStringLiteral("/t.pdf"), multi }, 120000);
        });
        std::printf("tiff2pdf pages=%d ms=%.0f\n", kPages, t);
        std::fflush(stdout);
    }

    std::printf("export-tif pages=%d mode=doc ms=%.0f\n", kPages, medianMs(exportAs(0, false)));
    std::fflush(stdout);
    std::printf("export-tif pages=%d mode=page ms=%.0f\n", kPages, medianMs(exportAs(0, true)));
    return 0;
}
