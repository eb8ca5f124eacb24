#pragma once
// The application folder: "data.ini", "Log", "Batchs", "CommittedBatchs" and
// "ReplaceColor.tif" live there. Main sets it to the executable's folder;
// tests and benchmarks set a temporary one. Held without a trailing "/".
#include <QString>

namespace platform {

QString appFolder();
void setAppFolder(const QString& path);

// The application title that every log line and most boxes carry.
inline const QString& appTitle()
{
    static const QString t = QStringLiteral("【Pindrel】Tessaroll");
    return t;
}

} // namespace platform
