// The scan-time chain of one page (blank test, black-border removal, deskew,
// save as page file) on generated A4 pages at 300 dpi with a 2 degree skew and
// a dark border, at 1, 8 and 24 bits per pixel. Each depth runs in its own
// process kept on the core it starts on and the next three (the save packs
// its strips on up to four); prints
//   scan-chain depth=D ms=M peak_mb=P
// with M the median of 15 runs and P the chain's own peak memory: the most
// the resident size grew above what it was before the page was delivered
// (the page as delivered and every copy the steps make), over the runs, with
// the heap tuned as the application tunes it. When unpaper is
// installed, "unpaper depth=D ms=M" follows for the same pages (median of 3
// runs, process start and file reading included).
#include "../tests/imaging/TestPages.h"
#include "BenchCores.h"
#include "BenchMemory.h"
#include "BenchProcess.h"
#include "imaging/ImageControl.h"
#include "imaging/TiffPages.h"
#include "platform/AppFolder.h"
#include "platform/HeapTuning.h"
#include "store/mdlImageProcess.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using benchpages::resetPeak;
using benchpages::statusMb;

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// What the scanner's page handler does with one delivered page.
void chain(imaging::ImageControl& preview, imaging::ImageControl& crop, const QString& path)
{
    static const bool steps = std::getenv("BENCH_STEPS") != nullptr;
    auto t = Clock::now();
    auto lap = [&](const char* what) {
        if (!steps)
            return;
        const auto now = Clock::now();
        std::fprintf(stderr, "  %s %.1f\n", what, std::chrono::duration<double, std::milli>(now - t).count());
        t = now;
    };
    preview.copyBitonalTo(crop);
    const bool blank = mdlImageProcess::IsBlankPage(crop);
    crop.clearPicture();
    lap("blank");
    if (blank)
        return;
    if (preview.bitsPerPixel() < 2)
        preview.removeBorder1Bit();
    else
        preview.removeBorder(0.3, 1);
    lap("border");
    if (preview.bitsPerPixel() < 2)
        preview.deskew1Bit(0.2, 50, 0xFFFFFF, false, 80);
    else
        preview.deskew(0);
    lap("deskew");
    mdlImageProcess::SaveImageEx(preview, path, true, false);
    lap("save");
}

int runDepth(int depth)
{
    benchpages::pinToCores(imaging::tiffpages::kMaxWorkers);
    // The page is drawn with its large blocks given back to the system as
    // soon as they are freed, so that drawing it leaves no free heap for the
    // chain to reuse unseen; the chain then runs on the heap as the
    // application tunes it.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024);
    QTemporaryDir dir;
    platform::setAppFolder(dir.path());
    const int pixDepth = depth == 24 ? 32 : depth;
    const imaging::PixHandle page = testpages::scannedPage(2.0, 40, depth == 24, depth != 1).toPix(pixDepth);
    platform::tuneHeapForPageImages();
    imaging::ImageControl preview, crop;
    std::vector<double> ms;
    double peak = 0;
    const QString path = dir.path() + QStringLiteral("/page.tif");
    for (int i = 0; i < 15; ++i) {
        preview.clearPicture();
        const double before = statusMb("VmRSS");
        const bool measured = resetPeak();
        preview.assignHandle(page.copy());
        const auto t0 = Clock::now();
        chain(preview, crop, path);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (measured && before >= 0)
            peak = std::max(peak, statusMb("VmHWM") - before);
    }
    if (peak <= 0) {
        // No peak reset here: the whole process's peak, an upper bound.
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        peak = usage.ru_maxrss / 1024.0;
    }
    std::printf("scan-chain depth=%d ms=%.0f peak_mb=%.0f\n", depth, median(ms), peak);
    std::fflush(stdout);

    if (benchprocess::installed("unpaper")) {
        const QString ext = depth == 1 ? QStringLiteral("pbm")
                                       : (depth == 8 ? QStringLiteral("pgm") : QStringLiteral("ppm"));
        const QString in = dir.path() + QStringLiteral("/in.") + ext;
        const QString out = dir.path() + QStringLiteral("/out.") + ext;
        QImage img = imaging::toQImage(page);
        if (depth == 24)
            img = img.convertToFormat(QImage::Format_RGB888);
        if (!img.save(in))
            return 0;
        std::vector<double> up;
        for (int i = 0; i < 3; ++i) {
            const auto t0 = Clock::now();
            if (!benchprocess::runProgram(
                    "unpaper", { QStringLiteral("--overwrite"), QStringLiteral("-q"), in, out }, 120000))
                return 0;
            up.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        std::printf("unpaper depth=%d ms=%.0f\n", depth, median(up));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--depth") {
        QCoreApplication app(argc, argv);
        return runDepth(std::atoi(argv[2]));
    }
    // One process per depth, so each peak is its own.
    int status = 0;
    for (const char* depth : { "1", "8", "24" }) {
        std::fflush(stdout);
        const pid_t pid = fork();
        if (pid == 0) {
            execl("/proc/self/exe", argv[0], "--depth", depth, static_cast<char*>(nullptr));
            _exit(127);
        }
        int ws = 0;
        waitpid(pid, &ws, 0);
        if (!WIFEXITED(ws) || WEXITSTATUS(ws) != 0)
            status = 1;
    }
    return status;
}
