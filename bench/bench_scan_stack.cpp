// A double-sided new-document scan of the SANE test device's ten feeder pages
// (A4, 300 dpi, grey, picture "Grid") with "去黑边", "自动纠偏" and "去白页"
// ticked, timed from the scan command to "Doc.dat" written.
// Prints: scan-stack pages=10 ms_per_page=M
#include "imaging/ImageControl.h"
#include "platform/AppFolder.h"
#include "platform/HeapTuning.h"
#include "scan/ScanCommandFlow.h"
#include "scan/ScanPageHandler.h"
#include "scan/ScannerConnection.h"
#include "scanner/SaneSource.h"
#include "store/mdlGlobal.h"
#include "support/SaneTestDevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A workspace without a window: no viewer to load, no preview to paint.
class BenchWorkspace : public ScanCommandFlow::Host, public ScanPageHandler::Host {
public:
    // Filled in from the scanner connection once that exists, and handed back by scannerLabel.
    QString label;
    // The viewer stubs report no document, zero pages and no selection, so the scan always starts
    // a new document.
    std::shared_ptr<Document> viewerDocument() override { return nullptr; }
    int viewerPageCount() override { return 0; }
    int viewerSelectedPageNum() override { return -1; }
    bool viewerIsAppendAllPage() override { return true; }
    bool viewerIsInsertAllPage() override { return true; }
    void viewerClearAll() override { }
    void viewerLoadImage(const QString&, int) override { }
    void showPreview(bool) override { }
    void RefreshScanButtons() override { }
    QString GetNewDocumentID() override { return QStringLiteral("Bench1"); }
    QString scannerLabel() override { return label; }
    // Returning false skips the scan settings dialog, so the scan runs straight through without a
    // modal window.
    bool showScanDlgChecked() override { return false; }
    // These three options match the boxes the header names: blank pages deleted, black borders
    // removed and pages deskewed.
    ScanPageHandler::Options scanOptions() override
    {
        ScanPageHandler::Options o;
        o.deleteBlankPage = true;
        o.backClear = true;
        o.autoDeskew = true;
        return o;
    }
    void ScanedNewDocumentEvent() override { }
    void AppendPageScanedEvent() override { }
    void InsertPageScanedEvent() override { }
    void previewChanged() override { }
};

} // namespace

int main(int argc, char** argv)
{
    platform::tuneHeapForPageImages(); // as the application does
    QCoreApplication app(argc, argv);
    // A whole A4 page in grey at 300 dpi.
    const bool device = testenv::useSaneTestDevice({ { QStringLiteral("resolution"),
                                                         QStringLiteral("300.0") },
        { QStringLiteral("mode"), QStringLiteral("Gray") }, { QStringLiteral("depth"), QStringLiteral("8") },
        { QStringLiteral("br_x"), QStringLiteral("210.0") },
        { QStringLiteral("br_y"), QStringLiteral("297.0") } });
    QTemporaryDir appDir;
    if (!device || !appDir.isValid()) {
        std::fprintf(stderr, "bench_scan_stack: no SANE test device set-up\n");
        return 1;
    }
    // Pages land under the bench batch folder, where the Doc.dat path below looks for them.
    mdlGlobal::InitGlobalVariable(appDir.path());
    const QString batch = appDir.path() + QStringLiteral("/Batchs/bench");
    QDir().mkpath(batch);
    mdlGlobal::CurrentBatchPath = batch;

    scanner::SaneSource source;
    source.refreshDevices();
    if (!source.setCurrentDevice(source.findDevice(QStringLiteral("test:0")))) {
        std::fprintf(stderr, "bench_scan_stack: test:0 not found\n");
        return 1;
    }
    imaging::ImageControl preview, imgCrop;
    BenchWorkspace workspace;
    ScannerConnection connection(source);
    // The handler works on the preview and crop controls, the same pair the scan chain bench
    // passes to its chain.
    ScanPageHandler handler(preview, imgCrop, workspace);
    ScanCommandFlow flow(workspace, connection, handler);
    workspace.label = connection.ScannerName();
    // A setting of 1 turns on double-sided scanning of the feeder pages.
    flow.setScanDuplex(1);

    QElapsedTimer timer;
    timer.start();
    // The scan runs to its end inside this call, so the timer covers feeding, processing and
    // writing every page.
    const bool ok = flow.ScanNewDocument();
    const double ms = timer.nsecsElapsed() / 1e6;
    const QString docDat = batch + QStringLiteral("/bench1/Doc.dat");
    // Doc.dat ends each kept page's name with '$', so counting '$' gives the number of pages. A
    // missing file reads as empty and counts 0.
    const int pages = QString::fromUtf8([&] {
        QFile f(docDat);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }())
                          .count(QLatin1Char('$'));
    if (!ok || pages == 0) {
        std::fprintf(stderr, "bench_scan_stack: the scan kept no page\n");
        return 1;
    }
    // The time is divided by the pages kept, which can be fewer than the ten fed once blank pages
    // are deleted.
    std::printf("scan-stack pages=%d ms_per_page=%.0f\n", pages, ms / pages);
    return 0;
}
