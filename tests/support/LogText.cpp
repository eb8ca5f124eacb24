/*
 * Joins the UTF-8 text of every file in the Log folder in QDir's default name order, with no
 * separator; a missing folder yields an empty string.
 */
#include "support/LogText.h"

#include "support/TestEnv.h"

#include <QDir>

namespace testenv {

QString logText(const QString& appFolder)
{
    const QDir logDir(appFolder + QStringLiteral("/Log"));
    QString all;
    for (const QString& f : logDir.entryList(QDir::Files))
        all += QString::fromUtf8(readBytes(logDir.filePath(f)));
    return all;
}

QString logText(const TestEnv& env)
{
    return logText(env.appFolder());
}

} // namespace testenv
