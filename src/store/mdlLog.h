#pragma once
// The daily log and the workload statistics file. Neither ever fails its
// caller: a failed step only means that less is written.
#include <QString>

namespace mdlLog {

// Appends one entry ("yyyy-MM-dd HH:mm:ss <title> - <source>:<message>", then
// an empty line, CR LF each) to logFile, or to the day's file under "Log" in
// the application folder when logFile is empty. With showBox, afterwards shows
// the message in a critical box titled with the source.
void WriteLog(
    const QString& message, const QString& source, bool showBox = false, const QString& logFile = QString());

// Appends "time,batch,pages" to the statistics file, writing its header line
// first when the file does not exist. Page totals are 32-bit or wider.
void WriteScanStatistics(const QString& filePath, const QString& batchName, qint64 pageCount);

} // namespace mdlLog
