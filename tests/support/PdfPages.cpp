#include "support/PdfPages.h"

#include <QProcess>
#include <QRegularExpression>

namespace testenv {

int pdfPageCount(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), { path });
    if (!p.waitForFinished(30000))
        return -1;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
              .match(out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace testenv
