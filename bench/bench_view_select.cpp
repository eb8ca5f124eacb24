// view-select: the median time from SelectPage (mode 1) or NextPage (mode 8,
// the next group of eight) to all views painted, on a document of A4 300 dpi
// 1-bit G4 pages, and the peak memory after paging through 500 pages. Each
// mode runs in a process of its own, so each peak is its own.
#include "imaging/ImageControl.h"
#include "imaging/PixImage.h"
#include "platform/AppFolder.h"
#include "platform/HeapTuning.h"
#include "store/mdlGlobal.h"
#include "viewer/ImageView.h"
#include "viewer/PageView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPages = 500;

// A text-like page: rows of word boxes and a few ruled lines.
QImage a4Page()
{
    QImage img(2480, 3508, QImage::Format_Grayscale8);
    img.fill(255);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    QRandomGenerator rng(7);
    for (int y = 250; y < 3250; y += 60) {
        for (int x = 200; x < 2250;) {
            const int w = 30 + int(rng.bounded(120));
            p.drawRect(x, y, w, 30);
            x += w + 25;
        }
    }
    for (int y = 400; y < 3300; y += 700)
        p.drawRect(200, y, 2080, 4);
    p.end();
    return img.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

bool makeDocument(const QString& folder)
{
    QDir().mkpath(folder);
    imaging::ImageControl c;
    c.assignHandle(imaging::fromQImage(a4Page()));
    c.setResolution(300, 300);
    const QString first = folder + QStringLiteral("/P0.tif");
    c.setSaveFileName(first);
    c.setSaveFileType(imaging::FileType::TiffBitonal);
    c.setSaveCompression(imaging::Compression::Group4);
    c.save();
    if (c.lastError() != 0)
        return false;
    QByteArray list = "P0$";
    for (int i = 1; i < kPages; ++i) {
        const QString name = QStringLiteral("P%1").arg(i);
        if (!QFile::copy(first, folder + QLatin1Char('/') + name + QStringLiteral(".tif")))
            return false;
        list += name.toUtf8() + '$';
    }
    QFile f(folder + QStringLiteral("/Doc.dat"));
    return f.open(QIODevice::WriteOnly) && f.write(list) == list.size();
}

double peakMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

int runMode(int mode)
{
    QTemporaryDir dir;
    mdlGlobal::InitGlobalVariable(dir.path());
    mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
    if (!makeDocument(mdlGlobal::CurrentBatchPath + QStringLiteral("/D"))) {
        std::printf("view-select mode=%d failed to make the document\n", mode);
        return 1;
    }
    viewer::ImageView view;
    view.resize(1600, 1000);
    view.show();
    QCoreApplication::processEvents();
    view.setViewMode(mode);
    view.LoadImage(QStringLiteral("D"));
    if (view.PageCount() != kPages || !view.ImgView(0)->control().hasImage()) {
        std::printf("view-select mode=%d failed to show the document\n", mode);
        return 1;
    }
    view.repaint();
    const auto prepared = [&view, mode] {
        int n = 0;
        for (int i = 0; i < mode; ++i)
            n += view.ImgView(i)->preparedCount();
        return n;
    };
    const int preparedBefore = prepared();
    std::vector<double> times;
    QElapsedTimer t;
    // Page through the whole document; the views are painted after each step.
    for (int step = 0; step * mode < kPages; ++step) {
        t.start();
        if (mode == 1)
            view.SelectPage(step + 1);
        else
            view.NextPage();
        view.repaint();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    // Every step must have painted its views, or the figure means nothing.
    if (prepared() - preparedBefore < int(times.size())) {
        std::printf("view-select mode=%d painted nothing\n", mode);
        return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("view-select mode=%d ms=%.1f peak_mb=%.0f\n", mode, times[times.size() / 2], peakMb());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    platform::tuneHeapForPageImages(); // as the application does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QByteArray(argv[1]) == "--mode") {
        QApplication app(argc, argv);
        return runMode(QByteArray(argv[2]).toInt());
    }
    QCoreApplication app(argc, argv);
    int status = 0;
    for (const char* mode : { "1", "8" }) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QString::fromLocal8Bit(argv[0]), { QStringLiteral("--mode"), QString::fromLatin1(mode) });
        if (!p.waitForFinished(600000) || p.exitCode() != 0)
            status = 1;
    }
    return status;
}
