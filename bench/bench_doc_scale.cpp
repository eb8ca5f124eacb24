// The bookkeeping of long documents at 100, 1,000 and 10,000 pages, in a
// batch folder that holds that many page files:
// - newpage: one scanned page as a scan stack does it (page name, page path,
//   1-bit page saved, added to the list), the mean of a stack of 20 pages
//   inside one scan command, the command's single folder listing included;
// - save: "Doc.dat" written by SaveDocument (median of 15);
// - load: "Doc.dat" read by LoadDocument (median of 15);
// - docdat-plain: the same list committed as the project commits a file
//   (temporary file, fsync, rename, folder fsync) in the same folder, for
//   the ratio to save.
// Prints: doc-scale pages=P op=O ms=M and docdat-plain pages=P ms=M
#include "BenchPages.h"
#include "imaging/ImageControl.h"
#include "platform/FileSystem.h"
#include "platform/HeapTuning.h"
#include "platform/ListingScope.h"
#include "store/Document.h"
#include "store/mdlDocumentHelper.h"
#include "store/mdlGlobal.h"
#include "store/mdlImageProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename F> double medianMs(int runs, F&& f)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(ms);
}

void print(const char* line, int pages, const char* op, double ms)
{
    if (op)
        std::printf("%s pages=%d op=%s ms=%.2f\n", line, pages, op, ms);
    else
        std::printf("%s pages=%d ms=%.2f\n", line, pages, ms);
    std::fflush(stdout);
}

void run(int pages, const imaging::PixHandle& page)
{
    QTemporaryDir app;
    mdlGlobal::InitGlobalVariable(app.path());
    mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
    const QString folder = mdlGlobal::CurrentBatchPath + QStringLiteral("/doc1/");
    QDir().mkpath(folder);
    // The pages already scanned: their files stand in the folder.
    Document doc;
    doc.CreateDocument(QStringLiteral("doc1"));
    for (int i = 0; i < pages; ++i) {
        const QString name = mdlDocumentHelper::CreatePageName();
        QFile f(folder + name + QStringLiteral(".tif"));
        f.open(QIODevice::WriteOnly);
        f.write("x");
        doc.AddPage(name, -1);
    }
    doc.SaveDocument();

    imaging::ImageControl preview;
    double stack = 0;
    {
        QElapsedTimer t;
        t.start();
        platform::ListingScope command;
        const int n = 20;
        for (int i = 0; i < n; ++i) {
            preview.assignHandle(page.copy());
            const QString docFolder = mdlGlobal::GetDocumentPath(doc.DocName());
            const QString name = mdlDocumentHelper::CreatePageName(docFolder);
            const QString path = mdlGlobal::GetPagePath(doc.DocName(), name);
            if (!mdlImageProcess::SaveImageEx(preview, path, true, false) || !doc.AddPage(name, -1))
                std::fprintf(stderr, "page not saved: %s\n", qPrintable(path));
        }
        stack = t.nsecsElapsed() / 1e6 / n;
    }
    print("doc-scale", pages, "newpage", stack);

    print("doc-scale", pages, "save", medianMs(15, [&] { doc.SaveDocument(); }));
    Document loaded;
    print("doc-scale", pages, "load", medianMs(15, [&] { loaded.LoadDocument(QStringLiteral("doc1")); }));
    QByteArray bytes;
    for (int i = 1; i <= doc.PageCount(); ++i)
        bytes += doc.GetPage(i).toUtf8() + '$';
    // Beside "Doc.dat", so both commits pay the same for the folder's size.
    const QString plain = folder + QStringLiteral("plain.dat");
    print("docdat-plain", pages, nullptr, medianMs(15, [&] { platform::fs::writeFileAtomic(plain, bytes); }));
}

} // namespace

int main(int argc, char** argv)
{
    platform::tuneHeapForPageImages(); // as the application does
    QCoreApplication qapp(argc, argv);
    const imaging::PixHandle page = benchpages::scannedA4(1);
    for (const int pages : { 100, 1000, 10000 })
        run(pages, page);
    return 0;
}
