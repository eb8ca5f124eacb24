// import-folder: the start window's folder import of 100 A4 300 dpi 1-bit
// TIFF files, each made a document of the open batch by DocumentHelper (the
// start window's worker) as the import's file loop does, page files and
// "Doc.dat" written and flushed to disk. Milliseconds per file.
#include "BenchPages.h"
#include "imaging/ImageControl.h"
#include "imaging/PixImage.h"
#include "platform/HeapTuning.h"
#include "platform/PathCase.h"
#include "store/DocumentHelper.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kFiles = 100;

} // namespace

int main(int argc, char** argv)
{
    platform::tuneHeapForPageImages(); // as the application does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString source = dir.path() + QStringLiteral("/scans");
    QDir().mkpath(source);
    const imaging::PixHandle page = benchpages::scannedA4(1);
    for (int i = 0; i < kFiles; ++i) {
        if (!benchpages::saveG4(page, source + QStringLiteral("/S%1.tif").arg(i, 3, 10, QLatin1Char('0')))) {
            std::printf("import-folder files=%d failed to make the files\n", kFiles);
            return 1;
        }
    }
    mdlGlobal::InitGlobalVariable(dir.path());
    mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
    QDir().mkpath(mdlGlobal::CurrentBatchPath);
    DocumentHelper helper;
    QElapsedTimer t;
    t.start();
    int made = 0;
    for (const QString& name : platform::listFolder(source, platform::Entries::Files)) {
        const QString path = source + QLatin1Char('/') + name;
        made += helper.CreateDocumentForImageFile(path, mdlFolderAndFile::GetFileBaseName(path));
    }
    const double ms = t.nsecsElapsed() / 1e6;
    if (made != kFiles) {
        std::printf("import-folder files=%d only %d imported\n", kFiles, made);
        return 1;
    }
    std::printf("import-folder files=%d ms_per_file=%.1f\n", kFiles, ms / kFiles);
    return 0;
}
