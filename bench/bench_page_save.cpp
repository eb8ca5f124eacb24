// Saving one deeper page file: the program's own save of an 8-bit grey and a
// 24-bit colour A4 page at 300 dpi (the scan chain's page: skewed, bordered,
// paper noise), against the same page written by Leptonica's deflate TIFF
// writer and committed the same way (temporary file, flush, rename), on the
// core the bench starts on and the next three. Prints
//   page-save depth=D ms=M kb=K
//   page-save-lept depth=D ms=M kb=K
// with M the median of 9 runs and K the file's size in KB.
#include "../tests/imaging/TestPages.h"
#include "BenchCores.h"
#include "imaging/ImageControl.h"
#include "imaging/TiffPages.h"
#include "platform/AppFolder.h"
#include "platform/FileSystem.h"
#include "platform/HeapTuning.h"
#include "store/mdlImageProcess.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double medianMs(int runs, const std::function<bool()>& once)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        if (!once())
            return -1;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    platform::tuneHeapForPageImages(); // as the application does
    QCoreApplication app(argc, argv);
    benchpages::pinToCores(imaging::tiffpages::kMaxWorkers);
    QTemporaryDir dir;
    platform::setAppFolder(dir.path());
    int status = 0;
    for (const int depth : { 8, 24 }) {
        const testpages::Canvas canvas = testpages::scannedPage(2.0, 40, depth == 24, true);
        const imaging::PixHandle page = canvas.toPix(depth == 24 ? 32 : 8);
        imaging::ImageControl img;
        img.assignHandle(page.copy());
        const QString ours = dir.path() + QStringLiteral("/ours.tif");
        const double ms = medianMs(9, [&] { return mdlImageProcess::SaveImageEx(img, ours, true, false); });
        const QString lept = dir.path() + QStringLiteral("/lept.tif");
        const double leptMs = medianMs(9, [&] {
            const QByteArray data = imaging::tiffpages::leptonicaDeflate(page);
            return !data.isEmpty() && platform::fs::writeFileAtomic(lept, data);
        });
        if (ms < 0 || leptMs < 0) {
            status = 1;
            continue;
        }
        std::printf("page-save depth=%d ms=%.0f kb=%lld\n", depth, ms, QFileInfo(ours).size() / 1024);
        std::printf(
            "page-save-lept depth=%d ms=%.0f kb=%lld\n", depth, leptMs, QFileInfo(lept).size() / 1024);
        std::fflush(stdout);
    }
    return status;
}
