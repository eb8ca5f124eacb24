// batch-correct: deskew over chosen pages, as the viewer's command runs it,
// on a document of 20 scanned-looking A4 300 dpi pages: each page loaded,
// deskewed by the form its depth takes and saved over its file. One process
// per depth (1 and 8); the figure is the run's time per page.
#include "BenchPages.h"
#include "imaging/ImageControl.h"
#include "platform/HeapTuning.h"
#include "store/mdlGlobal.h"
#include "store/mdlImageProcess.h"
#include "support/OnNextModal.h"
#include "viewer/ImageView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kPages = 20;

bool makeDocument(const QString& folder, int depth)
{
    QDir().mkpath(folder);
    imaging::ImageControl c;
    c.assignHandle(benchpages::scannedA4(depth));
    QByteArray list;
    for (int i = 1; i <= kPages; ++i) {
        const QString name = QStringLiteral("P%1").arg(i);
        if (!mdlImageProcess::SaveImageEx2(
                c, folder + QLatin1Char('/') + name + QStringLiteral(".tif"), true, false))
            return false;
        list += name.toUtf8() + '$';
    }
    QFile f(folder + QStringLiteral("/Doc.dat"));
    return f.open(QIODevice::WriteOnly) && f.write(list) == list.size();
}

int runDepth(int depth)
{
    QTemporaryDir dir;
    mdlGlobal::InitGlobalVariable(dir.path());
    mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
    if (!makeDocument(mdlGlobal::CurrentBatchPath + QStringLiteral("/D"), depth)) {
        std::printf("batch-correct op=deskew depth=%d failed to make the document\n", depth);
        return 1;
    }
    viewer::ImageView view;
    view.resize(1200, 900);
    view.show();
    view.LoadImage(QStringLiteral("D"));
    QElapsedTimer t;
    // Every page is ticked when the page dialog opens: take them all.
    testenv::onNextModal([&t](QWidget* w) {
        w->findChild<QAbstractButton*>(QStringLiteral("btnOK"))->click();
        t.start();
    });
    view.IO_Deskew(true);
    const double ms = t.nsecsElapsed() / 1e6;
    const QString last = mdlGlobal::GetPagePath(QStringLiteral("D"), QStringLiteral("P%1").arg(kPages));
    imaging::ImageControl check;
    check.load(last);
    if (!t.isValid() || check.lastError() != 0 || check.bitsPerPixel() != depth) {
        std::printf("batch-correct op=deskew depth=%d the run did not complete\n", depth);
        return 1;
    }
    std::printf("batch-correct op=deskew depth=%d pages=%d ms_per_page=%.1f\n", depth, kPages, ms / kPages);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    platform::tuneHeapForPageImages(); // as the application does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QByteArray(argv[1]) == "--depth") {
        QApplication app(argc, argv);
        return runDepth(QByteArray(argv[2]).toInt());
    }
    QCoreApplication app(argc, argv);
    int status = 0;
    for (const char* depth : { "1", "8" }) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QString::fromLocal8Bit(argv[0]), { QStringLiteral("--depth"), QString::fromLatin1(depth) });
        if (!p.waitForFinished(600000) || p.exitCode() != 0)
            status = 1;
    }
    return status;
}
