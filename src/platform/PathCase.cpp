#include "platform/PathCase.h"

#include "platform/ListingScope.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace platform {

bool listedBefore(const QString& x, const QString& y)
{
    const int c = x.toUpper().compare(y.toUpper());
    return c != 0 ? c < 0 : x < y;
}

namespace {

// Sorts names in listing order (listedBefore), each name upper-cased once
// rather than at every comparison: a batch of 10,000 documents sorts in a
// few milliseconds.
void sortListed(QStringList& names)
{
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(size_t(names.size()));
    for (QString& n : names)
        keyed.emplace_back(n.toUpper(), std::move(n));
    std::sort(keyed.begin(), keyed.end());
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[size_t(i)].second);
}

// The raw names in a folder, "." and ".." left out; false when it cannot be
// opened.
bool rawEntries(const QString& folder, std::vector<QByteArray>& out)
{
    DIR* d = ::opendir(QFile::encodeName(folder).constData());
    if (!d)
        return false;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != "..")
            out.push_back(name);
    }
    ::closedir(d);
    return true;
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
    if (const std::optional<QString> kept = listing::find(dir, name))
        return *kept;
    // The first match in listing order: names compared after upper-casing.
    std::vector<QByteArray> raw;
    rawEntries(dir, raw);
    QString first;
    for (const QByteArray& r : raw) {
        if (!isReadableName(r))
            continue;
        const QString e = QString::fromUtf8(r);
        if (sameName(e, name) && (first.isEmpty() || listedBefore(e, first)))
            first = e;
    }
    return first;
}

bool hasEntryWithBase(const QString& folder, const QString& base)
{
    const QString dir = resolvePath(folder);
    if (const std::optional<bool> kept = listing::hasBase(dir, base))
        return *kept;
    std::vector<QByteArray> raw;
    rawEntries(dir, raw);
    const QString folded = base.toCaseFolded();
    for (const QByteArray& r : raw) {
        if (QString::fromUtf8(r).section(QLatin1Char('.'), 0, 0).toCaseFolded() == folded)
            return true;
    }
    return false;
}

QString resolvePath(const QString& path)
{
    if (path.isEmpty())
        return path;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const bool trailing = path.size() > 1 && path.endsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString built = absolute ? QStringLiteral("/") : QString();
    // A path that stands as spelt has every part standing as spelt, each
    // its own entry: one status call instead of one per part, and only the
    // separators are made plain. Otherwise each part is looked up in its
    // folder until one is missing; the parts after it stay as spelt.
    bool settled = QFileInfo::exists(path);
    for (const QString& part : parts) {
        QString name = part;
        if (!settled) {
            const QString found = findEntry(built, part);
            if (found.isEmpty())
                settled = true;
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

bool isReadableName(const QByteArray& rawName)
{
    // Plain ASCII without NUL, by far the common name, needs no decoder.
    if (std::all_of(rawName.begin(), rawName.end(), [](char c) { return c > 0; }))
        return true;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(rawName);
    return !utf8.hasError() && !text.contains(QChar(0));
}

namespace {

QString childPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

QStringList listFolder(const QString& folder, Entries which, QStringList* unreadable, QSet<QString>* links)
{
    const QString dir = resolvePath(folder);
    QStringList names;
    DIR* d = dir.isEmpty() ? nullptr : ::opendir(QFile::encodeName(dir).constData());
    if (!d)
        return names;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray r(e->d_name);
        if (r.startsWith('.'))
            continue;
        const QString name = QString::fromUtf8(r);
        if (!isReadableName(r)) {
            if (unreadable)
                unreadable->append(childPath(dir, name));
            continue;
        }
        // The listing tells a plain folder or file; a link (followed) or a
        // file system that leaves the type open takes a status call.
        bool wanted = false;
        bool link = e->d_type == DT_LNK;
        if (e->d_type == DT_DIR || e->d_type == DT_REG) {
            wanted = (e->d_type == DT_DIR) == (which == Entries::Folders);
        } else {
            const QFileInfo fi(childPath(dir, name));
            wanted = which == Entries::Folders ? fi.isDir() : fi.isFile();
            link = fi.isSymLink();
        }
        if (!wanted)
            continue;
        names.append(name);
        if (link && links)
            links->insert(name);
    }
    ::closedir(d);
    sortListed(names);
    return names;
}

std::optional<QSet<QString>> foldedLinkNames(const QString& folder)
{
    const QByteArray dir = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    DIR* d = ::opendir(dir.constData());
    if (!d)
        return std::nullopt;
    QSet<QString> links;
    while (const dirent* e = ::readdir(d)) {
        bool link = e->d_type == DT_LNK;
        if (e->d_type == DT_UNKNOWN) {
            // Some file systems leave the type to a status call.
            struct stat st { };
            const QByteArray full = dir + '/' + e->d_name;
            link = ::lstat(full.constData(), &st) == 0 && S_ISLNK(st.st_mode);
        }
        if (link)
            links.insert(QString::fromUtf8(e->d_name).toCaseFolded());
    }
    ::closedir(d);
    return links;
}

bool isEntryNoLink(const QString& path)
{
    struct stat st { };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISLNK(st.st_mode);
}

QString firstUnreadableEntry(const QString& folder)
{
    std::vector<QByteArray> raw;
    if (!rawEntries(folder, raw))
        return QString();
    for (const QByteArray& r : raw) {
        const QString path = childPath(folder, QString::fromUtf8(r));
        if (!isReadableName(r))
            return path;
        struct stat st { };
        const QByteArray full = QFile::encodeName(folder) + '/' + r;
        if (::lstat(full.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            const QString inner = firstUnreadableEntry(path);
            if (!inner.isEmpty())
                return inner;
        }
    }
    return QString();
}

} // namespace platform
