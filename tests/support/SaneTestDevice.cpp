#include "support/SaneTestDevice.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace testenv {

QString installedSaneTestConf()
{
    for (const char* p : { "/etc/sane.d/test.conf", "/usr/local/etc/sane.d/test.conf" }) {
        if (QFileInfo::exists(QString::fromLatin1(p)))
            return QString::fromLatin1(p);
    }
    return {};
}

bool useSaneTestDevice(const QMap<QString, QString>& changes)
{
    static bool done = false;
    static bool ok = false;
    if (done)
        return ok;
    done = true;
    QFile in(installedSaneTestConf());
    if (in.fileName().isEmpty() || !in.open(QIODevice::ReadOnly))
        return false;
    QMap<QString, QString> settings { { QStringLiteral("resolution"), QStringLiteral("150.0") },
        { QStringLiteral("test-picture"), QStringLiteral("\"Grid\"") },
        { QStringLiteral("geometry_max"), QStringLiteral("300.0") } };
    for (auto it = changes.begin(); it != changes.end(); ++it)
        settings[it.key()] = it.value();
    QByteArrayList out;
    for (const QByteArray& raw : in.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        const QString key = QString::fromUtf8(line.left(line.indexOf(' ')));
        if (!line.startsWith('#') && settings.contains(key)) {
            out << (key + QLatin1Char(' ') + settings.take(key)).toUtf8();
            continue;
        }
        out << raw;
    }
    for (auto it = settings.begin(); it != settings.end(); ++it)
        out << (it.key() + QLatin1Char(' ') + it.value()).toUtf8();

    // Lives as long as the process: SANE may read its files at any open.
    static QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    QFile dll(dir.filePath(QStringLiteral("dll.conf")));
    QFile conf(dir.filePath(QStringLiteral("test.conf")));
    if (!dll.open(QIODevice::WriteOnly) || dll.write("test\n") < 0 || !conf.open(QIODevice::WriteOnly)
        || conf.write(out.join('\n')) < 0)
        return false;
    dll.close();
    conf.close();
    qputenv("SANE_CONFIG_DIR", dir.path().toLocal8Bit()); // no trailing colon: nothing else is read
    ok = true;
    return ok;
}

} // namespace testenv
