/*
 * Names the viewer in log lines, writes log lines under that name, and builds traps that log a
 * failure with a prefix instead of showing a box.
 */
#include "viewer/ImageViewLog.h"

#include "platform/AppFolder.h"
#include "store/mdlLog.h"

namespace viewer {

QString imageViewSource()
{
    return platform::appTitle() + QStringLiteral("[ImageView]");
}

void viewerLog(const QString& text)
{
    mdlLog::WriteLog(text, imageViewSource());
}

ui::CommandTrap loggedTrap(const QString& logName)
{
    ui::CommandTrap trap;
    trap.showBox = false;
    trap.log = [logName](const QString& description) { viewerLog(logName + description); };
    return trap;
}

} // namespace viewer
