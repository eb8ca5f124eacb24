/*
 * Reads a document folder from disk: the "Doc.dat" text split at each '$', with the empty piece
 * after the last '$' dropped, and the ".tif" file names without their four-character extension.
 */
#include "support/PageListFiles.h"

#include "support/TestEnv.h"

#include <QDir>

namespace testenv {

QStringList listedPages(const QString& folder)
{
    QStringList l = QString::fromUtf8(readBytes(folder + QStringLiteral("/Doc.dat"))).split(QLatin1Char('$'));
    l.removeLast();
    return l;
}

QStringList pageFileNames(const QString& folder)
{
    QStringList l = QDir(folder).entryList({ QStringLiteral("*.tif") }, QDir::Files | QDir::Hidden);
    for (QString& s : l)
        s.chop(4);
    return l;
}

} // namespace testenv
