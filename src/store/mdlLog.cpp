#include "store/mdlLog.h"

#include "platform/AppFolder.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QFileInfo>

namespace mdlLog {

namespace {
const char* const kCrLf = "\r\n";
}

void WriteLog(const QString& message, const QString& source, bool showBox, const QString& logFile)
{
    const QDateTime now = platform::clock::now();
    const QString logDir = platform::appFolder() + QStringLiteral("/Log");
    QString file = logFile;
    if (file.isEmpty())
        file = logDir + QLatin1Char('/') + now.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
    if (!QFileInfo(logDir).isDir())
        platform::fs::makeDir(logDir);
    const QString line = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ')
        + platform::appTitle() + QStringLiteral(" - ") + source + QLatin1Char(':') + message;
    QByteArray bytes = line.toUtf8();
    bytes += kCrLf;
    bytes += kCrLf;
    // Outside the fault seam: a write that a test makes fail is still logged.
    platform::fs::appendLogFile(file, bytes);
    if (showBox)
        platform::prompts().message(platform::Icon::Critical, source, message);
}

namespace {
// A field holding a comma, quote or line break is quoted as CSV quotes it, so
// a batch name can never shift the columns; other fields keep their bytes.
QString csvField(const QString& s)
{
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\r'))
        && !s.contains(QLatin1Char('\n')))
        return s;
    QString q = s;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}
} // namespace

void WriteScanStatistics(const QString& filePath, const QString& batchName, qint64 pageCount)
{
    QByteArray bytes;
    // An empty file (an append that a crash cut short) gets its header too.
    const QFileInfo fi(filePath);
    if (!fi.exists() || (fi.isFile() && fi.size() == 0)) {
        bytes += QStringLiteral("扫描日期,档案包,总页数").toUtf8();
        bytes += kCrLf;
    }
    const QString row = platform::clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        + QLatin1Char(',') + csvField(batchName) + QLatin1Char(',') + QString::number(pageCount);
    bytes += row.toUtf8();
    bytes += kCrLf;
    QString error;
    if (!platform::fs::appendFile(filePath, bytes, &error))
        WriteLog(QStringLiteral("WriteScanStatistics-Err:") + error + QStringLiteral(" FileName:") + filePath,
            QStringLiteral("mdlLog"));
}

} // namespace mdlLog
