/*
 * Asks outside programs about a PDF, through runProgram: pdfPageCount takes the number from the
 * "Pages:" line pdfinfo prints, and qpdfComplaints reports anything qpdf --check says beyond a
 * clean pass.
 */
#include "support/PdfPages.h"

#include "support/OutsidePrograms.h"

#include <QRegularExpression>

namespace testenv {

int pdfPageCount(const QString& path)
{
    const ProgramRun info = runProgram(QStringLiteral("pdfinfo"), { path }, 30000);
    const QString out = QString::fromUtf8(info.out);
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
              .match(out);
    // The result is -1 when pdfinfo did not finish or printed no "Pages:" line. The exit code is
    // not checked, so a nonzero exit that still printed the line gives its count.
    return info.finished && m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString qpdfComplaints(const QString& path)
{
    const ProgramRun check = runProgram(QStringLiteral("qpdf"), { QStringLiteral("--check"), path });
    if (!check.finished)
        return QStringLiteral("qpdf did not check the file");
    const QString said = QString::fromUtf8(check.out) + QString::fromUtf8(check.err);
    // Both streams are searched, so a zero exit that printed "WARNING" anywhere still complains,
    // as "exit 0: " followed by all that qpdf said.
    if (check.exitCode == 0 && !said.contains(QLatin1String("WARNING")))
        return QString();
    return QStringLiteral("exit %1: %2").arg(check.exitCode).arg(said);
}

} // namespace testenv
