// "data.ini" from outside: any bytes read without harm, and a key written
// into it reads back while every other key reads as before.
// Input: the file's bytes, then section, key and value, each after a 0xFF.
#include "FuzzCheck.h"
#include "FuzzFolder.h"

#include "platform/PrivateProfile.h"

#include <QFile>
#include <QList>
#include <QPair>

#include <cstdint>

namespace {

// A name or value as a caller of the settings writes one: printable, no
// line breaks, no blanks or quotes at its ends, none of the INI syntax.
QString tame(const QByteArray& raw, const char* fallback, bool value)
{
    QString out;
    for (const QChar c : QString::fromUtf8(raw))
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.')
            || (value && c == QLatin1Char(' ')))
            out += c;
    out = out.trimmed();
    return out.isEmpty() ? QString::fromLatin1(fallback) : out.left(64);
}

// The section and key pairs that the file names, as a reader sees them.
QList<QPair<QString, QString>> keysOf(const QByteArray& file)
{
    QList<QPair<QString, QString>> out;
    QString section;
    for (const QByteArray& raw : file.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.contains(QLatin1Char(']')))
            section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1).trimmed();
        else if (line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char(';')))
            out.append({ section, line.left(line.indexOf(QLatin1Char('='))).trimmed() });
        if (out.size() >= 32)
            break;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QByteArray> parts = input.split('\xff');
    while (parts.size() < 4)
        parts.append(QByteArray());
    const QByteArray file = parts.mid(0, parts.size() - 3).join('\xff');
    const QString section = tame(parts[parts.size() - 3], "ScanView", false);
    const QString key = tame(parts[parts.size() - 2], "Duplex", false);
    const QString value = tame(parts[parts.size() - 1], "1", true);

    fuzzfolder::batch();
    const QString path = mdlGlobal::IniFilePath;
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(file);
    }
    const QString missing = QStringLiteral("\x01missing");
    QList<QPair<QString, QString>> others;
    QStringList before;
    for (const auto& [s, k] : keysOf(file)) {
        if (s.compare(section, Qt::CaseInsensitive) == 0 && k.compare(key, Qt::CaseInsensitive) == 0)
            continue;
        others.append({ s, k });
        before << platform::ini::readString(path, s, k, missing);
    }
    QString error;
    if (!platform::ini::writeString(path, section, key, value, &error))
        return 0; // refused (a file that cannot be read): nothing to check
    fuzzcheck::require(platform::ini::readString(path, section, key, missing) == value,
        "a written key reads back", section + QLatin1Char('/') + key + QLatin1Char('=') + value);
    for (qsizetype i = 0; i < others.size(); ++i)
        fuzzcheck::require(
            platform::ini::readString(path, others[i].first, others[i].second, missing) == before[i],
            "other keys read as before", others[i].first + QLatin1Char('/') + others[i].second);
    return 0;
}
