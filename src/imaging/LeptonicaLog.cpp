/*
 * Sends Leptonica's messages to a Qt logging category and lowers its severity to errors, once per
 * process.
 */
#include "imaging/LeptonicaLog.h"

#include <leptonica/allheaders.h>

#include <QByteArray>

#include <mutex>

Q_LOGGING_CATEGORY(lcLeptonica, "tessaroll.leptonica", QtWarningMsg)

namespace imaging {

namespace {
void toCategory(const char* text)
{
    QByteArray line(text ? text : "");
    // Trailing newlines are dropped so each message is one log line; a null message logs as empty.
    while (line.endsWith('\n'))
        line.chop(1);
    qCWarning(lcLeptonica, "%s", line.constData());
}
} // namespace

void initLeptonica()
{
    static std::once_flag once;
    std::call_once(once, [] {
        setMsgSeverity(L_SEVERITY_ERROR);
        leptSetStderrHandler(toCategory);
    });
}

} // namespace imaging
