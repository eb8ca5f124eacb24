#include "support/SaneTestDevice.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <dlfcn.h>

namespace testenv {

namespace {

// The test backend's reader thread holds a buffer that it frees only when it
// has written the whole page; sane_cancel (and the next sane_start) cancels
// the thread, so a cancel that comes before the thread's last steps (as soon
// as the last bytes are read, or on a failure status) loses that buffer: a
// leak of the backend, whatever the frontend does. SANE unloads the backend
// at sane_exit, after which a leak report cannot name it; kept loaded, the
// sanitizer suppression of the backend's frames (scripts/sanitizers/) finds it.
void keepTestBackendLoaded()
{
    for (const char* p : { "/usr/lib/x86_64-linux-gnu/sane/libsane-test.so.1",
             "/usr/lib/sane/libsane-test.so.1", "/usr/local/lib/sane/libsane-test.so.1" })
        if (QFileInfo::exists(QString::fromLatin1(p)) && dlopen(p, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
            return;
}

} // namespace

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
    keepTestBackendLoaded();
    ok = true;
    return ok;
}

} // namespace testenv
