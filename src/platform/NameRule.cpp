/*
 * Checks names the operator types or imports against the rules Windows sets for one file name, and
 * names read from files against what can stand as one entry of a folder. isValidName looks for
 * control characters before trimming, then checks the trimmed name for reserved forms and
 * characters, and finally asks isDeviceName. checkedName gives the trimmed form only when
 * isValidName accepts it. fitsNameLimit measures UTF-8 bytes.
 */
#include "platform/NameRule.h"

#include <QFile>
#include <QStringList>

namespace platform {

namespace {

bool isDeviceName(const QString& name)
{
    // Windows takes the part before the first "." (trailing blanks dropped).
    QString base = name.section(QLatin1Char('.'), 0, 0);
    // With the blanks dropped, "NUL .txt" gives the base "NUL" and is refused like "nul.txt".
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    base = base.toUpper();
    static const QStringList fixed
        = { QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL") };
    if (fixed.contains(base))
        return true;
    // Only one digit from 1 to 9 makes a device name, so "COM0" and "COM10" pass as ordinary
    // names.
    if (base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT"))))
        return base[3] >= QLatin1Char('1') && base[3] <= QLatin1Char('9');
    return false;
}

} // namespace

bool isValidName(const QString& name)
{
    // Before the trim: it would take a tab or a line break at either end
    // away unseen, and the name is used as given.
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    const QString n = name.trimmed();
    if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String(".."))
        return false;
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : n) {
        if (forbidden.contains(c) || c.category() == QChar::Other_Control)
            return false;
    }
    if (n.endsWith(QLatin1Char('.')) || n.endsWith(QLatin1Char(' ')))
        return false;
    return !isDeviceName(n);
}

QString checkedName(const QString& name)
{
    return isValidName(name) ? name.trimmed() : QString();
}

bool fitsNameLimit(const QString& name)
{
    // Both spellings must fit, because lower-casing can change a name's byte count.
    return QFile::encodeName(name).size() <= kNameBytesLimit
        && QFile::encodeName(name.toLower()).size() <= kNameBytesLimit;
}

bool isEntryName(const QString& name)
{
    // Unlike isValidName, nothing is trimmed and Windows characters are allowed; only what could
    // leave the folder is refused.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace platform
