// batch-open: a batch of 10,000 documents (three A4 300 dpi 1-bit G4 pages
// each, hard links of one file) opened in the batch work window as the
// start window opens it: the document list filled from disk and the first
// document shown. batch-open-plain: the same batch folder listed and each
// "Doc.dat" read, nothing else, for the ratio. The median of 5 runs; each
// figure in a process of its own, on the same batch.
// Prints: batch-open docs=N ms=M and batch-open-plain docs=N ms=M
#include "BenchPages.h"
#include "BenchProcess.h"
#include "batch/FrmScanMain.h"
#include "platform/ScriptedPrompts.h"
#include "store/mdlGlobal.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <dirent.h>
#include <unistd.h>

namespace {

constexpr int kDocuments = 10000;
constexpr int kPages = 3;
constexpr int kRuns = 5;

QString batchOf(const QString& app)
{
    return app + QStringLiteral("/Batchs/b1");
}

bool makeBatch(const QString& app)
{
    const QString batch = batchOf(app);
    QDir().mkpath(batch);
    const QString first = app + QStringLiteral("/page.tif");
    if (!benchpages::saveG4(benchpages::scannedA4(1), first))
        return false;
    const QByteArray page = QFile::encodeName(first);
    for (int d = 0; d < kDocuments; ++d) {
        const QString folder = batch + QStringLiteral("/D%1").arg(d, 5, 10, QLatin1Char('0'));
        if (!QDir().mkdir(folder))
            return false;
        QByteArray list;
        for (int i = 0; i < kPages; ++i) {
            const QString name = QStringLiteral("P%1_%2").arg(d).arg(i);
            const QByteArray path
                = QFile::encodeName(folder + QLatin1Char('/') + name + QStringLiteral(".tif"));
            if (::link(page.constData(), path.constData()) != 0)
                return false;
            list += name.toUtf8() + '$';
        }
        QFile f(folder + QStringLiteral("/Doc.dat"));
        if (!f.open(QIODevice::WriteOnly) || f.write(list) != list.size())
            return false;
    }
    return true;
}

// Lists the batch folder and reads each "Doc.dat": the documents found.
int plainOpen(const QString& batch)
{
    DIR* d = ::opendir(QFile::encodeName(batch).constData());
    if (!d)
        return 0;
    int found = 0;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        QFile f(batch + QLatin1Char('/') + QString::fromUtf8(e->d_name) + QStringLiteral("/Doc.dat"));
        if (f.open(QIODevice::ReadOnly) && !f.readAll().isEmpty())
            ++found;
    }
    ::closedir(d);
    return found;
}

int run(const QString& app, const QByteArray& what)
{
    const char* const name = what == "plain" ? "batch-open-plain" : "batch-open";
    mdlGlobal::InitGlobalVariable(app);
    platform::ScriptedPrompts prompts;
    platform::setPrompts(&prompts);
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        int found = 0;
        if (what == "plain") {
            t.start();
            found = plainOpen(batchOf(app));
            times.push_back(t.nsecsElapsed() / 1e6);
        } else {
            mdlGlobal::CurrentBatchPath = batchOf(app);
            FrmScanMain w;
            t.start();
            w.OpenBatch();
            times.push_back(t.nsecsElapsed() / 1e6);
            found = w.findChild<QTreeWidget*>(QStringLiteral("lstView"))->topLevelItemCount();
        }
        if (found != kDocuments || !prompts.calls().empty()) {
            std::printf("%s docs=%d found %d documents\n", name, kDocuments, found);
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("%s docs=%d ms=%.1f\n", name, kDocuments, times[times.size() / 2]);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    benchprocess::prepare();
    if (const std::optional<QStringList> args = benchprocess::figureArgs(argc, argv)) {
        QApplication app(argc, argv);
        return run(args->value(0), args->value(1).toLatin1());
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!makeBatch(dir.path())) {
        std::printf("batch-open docs=%d failed to make the batch\n", kDocuments);
        return 1;
    }
    return benchprocess::runEach(
        argv[0], { { dir.path(), QStringLiteral("open") }, { dir.path(), QStringLiteral("plain") } });
}
