#include "platform/PathCase.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace platform {

namespace {

bool listedBefore(const QString& x, const QString& y)
{
    const int c = x.toUpper().compare(y.toUpper());
    return c != 0 ? c < 0 : x < y;
}

} // namespace

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString findEntry(const QString& folder, const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return name;
    const QString dir = folder.isEmpty() ? QStringLiteral(".") : folder;
    if (QFileInfo::exists(QDir(dir).filePath(name)) || QFileInfo(QDir(dir).filePath(name)).isSymLink())
        return name;
    // The first match in listing order as the operator sees it (names
    // compared after upper-casing); only the matches are ordered, so a
    // missing name in a folder of thousands of pages stays cheap.
    QStringList matches;
    for (const QString& e : QDir(dir).entryList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        if (sameName(e, name))
            matches << e;
    }
    if (matches.isEmpty())
        return QString();
    return *std::min_element(matches.begin(), matches.end(), listedBefore);
}

QString resolvePath(const QString& path)
{
    if (path.isEmpty())
        return path;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const bool trailing = path.size() > 1 && path.endsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString built = absolute ? QStringLiteral("/") : QString();
    bool missing = false;
    for (const QString& part : parts) {
        QString name = part;
        if (!missing) {
            const QString found = findEntry(built, part);
            if (found.isEmpty())
                missing = true;
            else
                name = found;
        }
        if (!built.isEmpty() && !built.endsWith(QLatin1Char('/')))
            built += QLatin1Char('/');
        built += name;
    }
    if (trailing && !built.endsWith(QLatin1Char('/')))
        built += QLatin1Char('/');
    return built;
}

QStringList listFolder(const QString& folder, Entries which)
{
    const QDir::Filters filter
        = (which == Entries::Folders ? QDir::Dirs : QDir::Files) | QDir::NoDotAndDotDot;
    QStringList names = QDir(resolvePath(folder)).entryList(filter, QDir::Unsorted);
    std::sort(names.begin(), names.end(), listedBefore);
    return names;
}

} // namespace platform
