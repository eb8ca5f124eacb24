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

} // namespace viewer
