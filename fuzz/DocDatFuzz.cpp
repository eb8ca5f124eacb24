// "Doc.dat" from outside: any bytes load without harm, and a list that loads
// is saved and reloads the same.
#include "FuzzCheck.h"
#include "FuzzFolder.h"

#include "store/Document.h"

#include <QDir>
#include <QFile>

#include <cstdint>

namespace {

QStringList pagesOf(const Document& d)
{
    QStringList out;
    for (int i = 1; i <= d.PageCount(); ++i)
        out << d.GetPage(i);
    return out;
}

} // namespace

// Writes the fuzz input as the batch's "d1/Doc.dat", loads it, saves it, and checks that the
// reload gives the same pages.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString folder = fuzzfolder::batch() + QStringLiteral("/d1");
    // The folder is emptied first, so each input finds only its own Doc.dat and nothing left by an
    // earlier input in this process.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    {
        QFile f(folder + QStringLiteral("/Doc.dat"));
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    // The write's scope has ended, so the file is closed and flushed before LoadDocument reads it.
    Document doc;
    // Bytes that do not load are no failure; only a list that loads is checked.
    if (!doc.LoadDocument(QStringLiteral("d1")))
        return 0;
    const QStringList pages = pagesOf(doc);
    fuzzcheck::require(doc.SaveDocument(), "a loaded list saves");
    Document again;
    const bool loaded = again.LoadDocument(QStringLiteral("d1"));
    // A failed reload passes only when the first load found no pages.
    fuzzcheck::require(loaded || pages.isEmpty(), "a saved list loads");
    fuzzcheck::require(
        pagesOf(again) == pages, "a saved list reloads the same", pages.join(QLatin1Char('|')));
    return 0;
}
