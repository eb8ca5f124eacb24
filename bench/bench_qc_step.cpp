// qc-step: one step of the quality-check window on a document of A4 300 dpi
// pages, from the key to the next page fitted and painted: "下一页[>]" (key
// next) and save-and-next (key F, the save of the page in view included).
// The median over the document, at depth 1 (G4) and depth 8 (lossless grey),
// each depth and key in a process of its own.
#include "imaging/ImageControl.h"
#include "imaging/PixImage.h"
#include "platform/AppFolder.h"
#include "platform/HeapTuning.h"
#include "quality/frmImageProcess.h"
#include "store/mdlGlobal.h"
#include "viewer/PageView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPages = 15;

// A text-like page: rows of word boxes and a few ruled lines.
QImage a4Page(int depth)
{
    // 2480 by 3508 pixels is A4 at 300 dpi; the page starts white and the words and rules are
    // painted over it without outlines.
    QImage img(2480, 3508, QImage::Format_Grayscale8);
    img.fill(255);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    // The fixed seed gives each process the same page at its depth. At depth 8 the colour draw
    // also takes from the generator, so the word widths differ between the two depths.
    QRandomGenerator rng(7);
    for (int y = 250; y < 3250; y += 60) {
        for (int x = 200; x < 2250;) {
            const int w = 30 + int(rng.bounded(120));
            // At depth 8 each word gets its own dark grey: qGray of a red of 0 to 89 with no green
            // or blue gives levels from 0 to about 30.
            p.setBrush(depth == 1 ? QColor(Qt::black) : QColor::fromRgb(qGray(int(rng.bounded(90)), 0, 0)));
            p.drawRect(x, y, w, 30);
            x += w + 25;
        }
    }
    p.setBrush(Qt::black);
    for (int y = 400; y < 3300; y += 700)
        p.drawRect(200, y, 2080, 4);
    p.end();
    // The threshold keeps black words black and the white paper white when the grey page is turned
    // into the 1-bit page.
    return depth == 1 ? img.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither) : img;
}

// Saves one page as P0.tif, copies it to P1 to P14, and writes Doc.dat as the page names each
// ended by '$'. It returns false on the first failed save, copy or short write.
bool makeDocument(const QString& folder, int depth)
{
    QDir().mkpath(folder);
    imaging::ImageControl c;
    c.assignHandle(imaging::fromQImage(a4Page(depth)));
    c.setResolution(300, 300);
    const QString first = folder + QStringLiteral("/P0.tif");
    c.setSaveFileName(first);
    c.setSaveFileType(depth == 1 ? imaging::FileType::TiffBitonal : imaging::FileType::Tiff);
    // Depth 1 is saved as a bitonal G4 TIFF and depth 8 as a lossless TIFF, the two forms the
    // figures compare.
    c.setSaveCompression(depth == 1 ? imaging::Compression::Group4 : imaging::Compression::Lossless);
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

// Runs in a child process: builds the document under a fresh temporary batch, opens the
// quality-check window on it and times 14 key presses, one for each page after P0.
int run(const QString& key, int depth)
{
    const char* name = key == QLatin1String("F") ? "F" : "next";
    QTemporaryDir dir;
    mdlGlobal::InitGlobalVariable(dir.path());
    mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
    if (!makeDocument(mdlGlobal::CurrentBatchPath + QStringLiteral("/D"), depth)) {
        std::printf("qc-step key=%s depth=%d failed to make the document\n", name, depth);
        return 1;
    }
    frmImageProcess window;
    window.InitForm(QStringLiteral("D"));
    window.showNormal();
    window.resize(1600, 1000);
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    // Lets the window lay out and show P0 before the viewer is looked for and checked.
    QCoreApplication::processEvents();
    auto* img = window.findChild<viewer::PageView*>(QStringLiteral("Img"));
    if (!img || !img->control().hasImage()) {
        std::printf("qc-step key=%s depth=%d failed to show the document\n", name, depth);
        return 1;
    }
    img->setFocus();
    // Painting P0 before the loop keeps the first paint out of the first step's time.
    img->repaint();
    const int qtKey = key == QLatin1String("F") ? Qt::Key_F : Qt::Key_Period;
    const QString text = key == QLatin1String("F") ? QStringLiteral("f") : QStringLiteral(".");
    std::vector<double> times;
    QElapsedTimer t;
    for (int step = 1; step < kPages; ++step) {
        // The view's prepared count must grow during the step. Together with the file name check
        // below, this proves the key moved to a new page and painted it.
        const int prepared = img->preparedCount();
        t.start();
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        // The key goes to whichever widget has focus, as a real key press would, and falls back to
        // the window when none does.
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : &window, &press);
        img->repaint();
        // Each time covers the key's handling, including the save for F, and the repaint that
        // follows it.
        times.push_back(t.nsecsElapsed() / 1e6);
        const QString shown = QFileInfo(img->control().fileName()).completeBaseName();
        // After step n the view must show Pn, so a step that skips a page or stays on the same
        // page fails the run.
        if (img->preparedCount() == prepared || shown != QStringLiteral("P%1").arg(step)) {
            std::printf("qc-step key=%s depth=%d did not show the next page\n", name, depth);
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    // With 14 sorted times the median is the eighth.
    std::printf("qc-step key=%s depth=%d ms=%.1f\n", name, depth, times[times.size() / 2]);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    platform::tuneHeapForPageImages(); // as the application does
    // Without a display platform set, the windows are drawn offscreen so the bench runs headless.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The parent starts each child as: program --step key depth.
    if (argc == 4 && QByteArray(argv[1]) == "--step") {
        QApplication app(argc, argv);
        return run(QString::fromLatin1(argv[2]), QByteArray(argv[3]).toInt());
    }
    QCoreApplication app(argc, argv);
    int status = 0;
    // Four children, one for each key and depth. Any child that times out or exits non-zero makes
    // the parent return 1.
    for (const char* key : { "next", "F" }) {
        for (const char* depth : { "1", "8" }) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedChannels);
            p.start(QString::fromLocal8Bit(argv[0]),
                { QStringLiteral("--step"), QString::fromLatin1(key), QString::fromLatin1(depth) });
            // Each child gets up to 600000 ms, ten minutes.
            if (!p.waitForFinished(600000) || p.exitCode() != 0)
                status = 1;
        }
    }
    return status;
}
