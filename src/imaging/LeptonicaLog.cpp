#include "imaging/LeptonicaLog.h"

#include <leptonica/allheaders.h>

#include <QByteArray>

#include <malloc.h>

#include <mutex>

Q_LOGGING_CATEGORY(lcLeptonica, "tessaroll.leptonica", QtWarningMsg)

namespace imaging {

namespace {
void toCategory(const char* text)
{
    QByteArray line(text ? text : "");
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
        // Page images are tens of megabytes; by default each would be a
        // fresh mapping whose first touch costs more than the work done on
        // it. Kept in the heap, freed pages are reused by the next page.
        mallopt(M_MMAP_THRESHOLD, 512 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
        leptSetStderrHandler(toCategory);
    });
}

} // namespace imaging
