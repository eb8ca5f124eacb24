/*
 * Keeps the export's record of working files. write stores a fixed heading line followed by one
 * UTF-8 path per line. cleanUp reads the record back, deletes only the listed entries that pass
 * its checks, and removes the record only when every deletion worked.
 */
#include "store/ExportWorkingRecord.h"

#include "platform/AppFolder.h"
#include "platform/FileSystem.h"
#include "store/mdlLog.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace mdlDocumentHelper {

namespace {

const QByteArray kHeading = "Tessaroll export working files";

void log(const QString& text)
{
    mdlLog::WriteLog(QStringLiteral("DocumentHelper-SaveAsDocument-") + text, platform::appTitle());
}

// A name that the export's writes give their working files.
bool isWorkingName(const QString& name)
{
    // Matches a dot, 16 lowercase hex digits, then ".part" or ".export", for example
    // ".0123456789abcdef.part"; any other listed name is skipped.
    static const QRegularExpression form(QStringLiteral("^\\.[0-9a-f]{16}\\.(part|export)$"));
    return form.match(name).hasMatch();
}

} // namespace

QString ExportWorkingRecord::path()
{
    return platform::appFolder() + QStringLiteral("/.export-working-files");
}

bool ExportWorkingRecord::write(const QStringList& paths)
{
    QByteArray text = kHeading;
    for (const QString& p : paths)
        text += '\n' + p.toUtf8();
    QString why;
    if (platform::fs::writeRecordFile(path(), text, &why))
        return true;
    log(QStringLiteral("未能记录导出的临时文件：") + why);
    return false;
}

bool ExportWorkingRecord::cleanUp()
{
    const QFileInfo record(path());
    // No record, or a link in its place, means there is nothing to clean, so the result is true
    // without reading anything.
    if (!record.isFile() || record.isSymLink())
        return true;
    QFile f(record.filePath());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = f.readAll().split('\n');
    f.close();
    // A file whose first line is not the heading is left alone and reported as not clean, so
    // nothing it names is deleted.
    if (lines.value(0) != kHeading)
        return false;
    bool clean = true;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString p = QString::fromUtf8(lines[i]);
        const QFileInfo fi(p);
        // Entries that are relative, have another name form, are links or are already gone are
        // skipped silently and do not make the result false.
        if (!fi.isAbsolute() || !isWorkingName(fi.fileName()) || fi.isSymLink() || !fi.isFile())
            continue;
        QString why;
        if (platform::fs::removeFile(p, &why)) {
            log(QStringLiteral("已删除未写完的文件：") + p);
        } else {
            log(QStringLiteral("未能删除未写完的文件：") + p + QLatin1Char(' ') + why);
            clean = false;
        }
    }
    // The record stays when any removal failed, so the next clean-up tries those files again.
    return clean && platform::fs::removeRecordFile(path());
}

} // namespace mdlDocumentHelper
