// page-edit: one page-list edit of the viewer on a document of P pages in the
// one-page view, from the command to "Doc.dat" written (with its flush to
// disk) and the view showing the selected page again. Pages are A4 300 dpi
// 1-bit G4 files (hard links of one file, so a large document is quick to
// set up). split cuts the selected page in two (the dialog's choice as it
// opens) and merge joins it with the next page, each through its dialog and
// timed from the click on the dialog's button. The median of 15 edits; each
// (P, op) runs in a process of its own.
#include "BenchProcess.h"
#include "imaging/ImageControl.h"
#include "imaging/PixImage.h"
#include "platform/ScriptedPrompts.h"
#include "store/mdlGlobal.h"
#include "support/OnNextModal.h"
#include "viewer/ImageView.h"
#include "viewer/PageView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kEdits = 15;

QImage a4Page()
{
    QImage img(2480, 3508, QImage::Format_Grayscale8);
    img.fill(255);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int y = 250; y < 3250; y += 60)
        for (int x = 200; x < 2250; x += 140)
            p.drawRect(x, y, 90 + (x * 7 + y) % 40, 30);
    p.end();
    return img.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

bool makeDocument(const QString& folder, int pages)
{
    QDir().mkpath(folder);
    imaging::ImageControl c;
    c.assignHandle(imaging::fromQImage(a4Page()));
    c.setResolution(300, 300);
    const QString first = folder + QStringLiteral("/.page.tif");
    c.setSaveFileName(first);
    c.setSaveFileType(imaging::FileType::TiffBitonal);
    c.setSaveCompression(imaging::Compression::Group4);
    c.save();
    if (c.lastError() != 0)
        return false;
    QByteArray list;
    for (int i = 0; i < pages; ++i) {
        const QString name = QStringLiteral("P%1").arg(i);
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name + QStringLiteral(".tif"));
        if (::link(QFile::encodeName(first).constData(), path.constData()) != 0)
            return false;
        list += name.toUtf8() + '$';
    }
    QFile f(folder + QStringLiteral("/Doc.dat"));
    return f.open(QIODevice::WriteOnly) && f.write(list) == list.size();
}

int run(int pages, const QByteArray& op)
{
    QTemporaryDir dir;
    mdlGlobal::InitGlobalVariable(dir.path());
    mdlGlobal::CurrentBatchPath = mdlGlobal::BatchRootPath + QStringLiteral("/b1");
    if (!makeDocument(mdlGlobal::CurrentBatchPath + QStringLiteral("/D"), pages)) {
        std::printf("page-edit pages=%d op=%s failed to make the document\n", pages, op.constData());
        return 1;
    }
    platform::ScriptedPrompts prompts;
    platform::setPrompts(&prompts);
    viewer::ImageView view;
    view.resize(1600, 1000);
    view.show();
    QCoreApplication::processEvents();
    view.LoadImage(QStringLiteral("D"), pages / 2);
    std::vector<double> times;
    QElapsedTimer t;
    for (int i = 0; i < kEdits; ++i) {
        const int before = view.Document()->PageCount();
        const QString moved = view.Document()->GetPage(view.SelectedPageNum());
        if (op == "delete")
            prompts.answer(platform::Answer::Yes);
        // The split's and the merge's time starts with the click on the
        // dialog's button that runs the edit.
        const auto click = [&t](const char* button) {
            testenv::onNextModal([&t, button](QWidget* w) {
                w->findChild<QAbstractButton*>(QLatin1String(button))->click();
                t.start();
            });
        };
        // Each split and each merge takes a page of its own, so no edit
        // works on what an earlier one made.
        if (op == "split" || op == "merge")
            view.SelectPage(pages / 2 + (op == "split" ? 2 * i : i));
        t.invalidate();
        if (op == "move") {
            t.start();
            view.MovePage(view.SelectedPageNum() > pages / 2 ? pages / 4 : pages - pages / 4);
        } else if (op == "split") {
            click("btnOK");
            view.IO_SplitPage();
        } else if (op == "merge") {
            click("btnOpNext");
            view.IO_MergePage();
        } else {
            t.start();
            view.DeletePage();
        }
        view.repaint();
        times.push_back(t.isValid() ? t.nsecsElapsed() / 1e6 : 0);
        const int count = view.Document()->PageCount();
        const bool done = op == "move" ? view.Document()->GetPage(view.SelectedPageNum()) == moved
            : op == "split"            ? count == before + 1
                                       : count == before - 1;
        if (!t.isValid() || !done || (prompts.messages().size() == 1) != (op == "delete")
            || !view.ImgView(0)->control().hasImage()) {
            std::printf("page-edit pages=%d op=%s the edit did not stand\n", pages, op.constData());
            return 1;
        }
        prompts.clear();
    }
    std::sort(times.begin(), times.end());
    std::printf("page-edit pages=%d op=%s ms=%.1f\n", pages, op.constData(), times[times.size() / 2]);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    benchprocess::prepare();
    if (const std::optional<QStringList> args = benchprocess::figureArgs(argc, argv)) {
        QApplication app(argc, argv);
        return run(args->value(0).toInt(), args->value(1).toLatin1());
    }
    QCoreApplication app(argc, argv);
    QList<QStringList> figures;
    for (const char* pages : { "1000", "10000" })
        for (const char* op : { "move", "delete", "split", "merge" })
            figures.append({ QString::fromLatin1(pages), QString::fromLatin1(op) });
    return benchprocess::runEach(argv[0], figures, 600000);
}
