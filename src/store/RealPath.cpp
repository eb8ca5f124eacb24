/*
 * Turns paths into their on-disk form and tests containment. realPath and realPathOfAny use
 * QFileInfo's canonical path and fall back to the cleaned text, and within compares two such
 * results as strings.
 */
#include "store/RealPath.h"

#include "platform/PathCase.h"

#include <QDir>
#include <QFileInfo>

namespace mdlFolderAndFile {

QString realPath(const QString& path)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(path) : c;
}

QString realPathOfAny(const QString& path)
{
    QString head = QDir::cleanPath(platform::resolvePath(path));
    QString rest;
    // The loop moves the last name of head onto rest until some head exists. For "/a/b/c" where
    // only "/a" exists, rest grows from "c" to "b/c", and the result is real("/a") + "/b/c". After
    // "/", head becomes empty and the loop ends.
    while (!head.isEmpty()) {
        const QString real = QFileInfo(head).canonicalFilePath();
        if (!real.isEmpty())
            return rest.isEmpty() ? real : QDir::cleanPath(real + QLatin1Char('/') + rest);
        const qsizetype cut = head.lastIndexOf(QLatin1Char('/'));
        if (cut < 0)
            break;
        const QString name = head.mid(cut + 1);
        rest = rest.isEmpty() ? name : name + QLatin1Char('/') + rest;
        head = cut == 0 ? (head == QLatin1String("/") ? QString() : QStringLiteral("/")) : head.left(cut);
    }
    return QDir::cleanPath(path);
}

bool within(const QString& inner, const QString& outer)
{
    if (outer == QLatin1String("/"))
        return true;
    // The added "/" keeps "/ab" from counting as inside "/a".
    return inner == outer || inner.startsWith(outer + QLatin1Char('/'));
}

} // namespace mdlFolderAndFile
