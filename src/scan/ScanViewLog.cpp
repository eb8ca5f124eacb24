/*
 * Writes lines to the program log under the application title plus "[ScanView]", and runs a
 * member's body so that a thrown std::exception becomes one such line.
 */
#include "scan/ScanViewLog.h"

#include "platform/AppFolder.h"
#include "store/mdlLog.h"

#include <exception>

namespace ScanViewLog {

void write(const QString& message)
{
    mdlLog::WriteLog(message, platform::appTitle() + QStringLiteral("[ScanView]"));
}

void logFailure(const char* member, const std::function<void()>& body)
{
    try {
        // Only std::exception and types derived from it are caught here; anything else thrown by
        // the body still leaves this function.
        body();
    } catch (const std::exception& e) {
        write(QString::fromLatin1(member) + QStringLiteral("-Err:") + QString::fromUtf8(e.what()));
    }
}

} // namespace ScanViewLog
