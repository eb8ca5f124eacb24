#pragma once
// The page viewer's name in its log lines and in some box titles: the
// application title followed by "[ImageView]". viewerLog writes a line to
// the application log under it.
#include <QString>

namespace viewer {

QString imageViewSource();
void viewerLog(const QString& text);

} // namespace viewer
