/*
 * Keeps the application folder in a function-local static; setting it strips trailing slashes,
 * keeping a lone "/".
 */
#include "platform/AppFolder.h"

namespace platform {

namespace {
QString& folder()
{
    static QString f;
    return f;
}
} // namespace

QString appFolder()
{
    return folder();
}

void setAppFolder(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    folder() = p;
}

} // namespace platform
