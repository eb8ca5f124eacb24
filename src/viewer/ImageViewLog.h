#pragma once
// The page viewer's name in its log lines and in some box titles: the
// application title followed by "[ImageView]". viewerLog writes a line to
// the application log under it. loggedTrap is the trap of a viewer routine
// whose failure is only logged: logName followed by the description, no box.
#include "ui/CommandTrap.h"

#include <QString>

namespace viewer {

QString imageViewSource();
void viewerLog(const QString& text);
ui::CommandTrap loggedTrap(const QString& logName);

} // namespace viewer
