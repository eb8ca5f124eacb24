#pragma once
// The one trap at the top of a window command (a toolbar button, a scan
// button, a start-window button): whatever escapes the command, of any type,
// ends it there; the failure is written to the log, the command's failure box
// is shown through Prompts and the window is left usable (its toolbar or
// buttons enabled again). Scoped guards inside the command (the wait pointer,
// a running-command guard) have been released by then, so the box takes the
// operator's answer with a normal pointer; a command that runs inside
// another one's busy guard still gets its box answered (the trap pauses the
// guard for the box).
//
//   ui::CommandTrap trap(platform::Icon::Critical, QStringLiteral("打开档案包时出错 Err:"));
//   trap.log = [](const QString& d) { mdlLog::WriteLog(QStringLiteral("x-Err:") + d, source); };
//   trap.restore = [this] { m_tlMain->setEnabled(true); };
//   trap.run([&] { ... });
#include "platform/Prompts.h"

#include <QString>

#include <functional>
#include <utility>

namespace ui {

struct CommandTrap {
    CommandTrap() = default;
    CommandTrap(platform::Icon boxIcon, QString boxPrefix, QString boxSuffix = QString())
        : icon(boxIcon)
        , prefix(std::move(boxPrefix))
        , suffix(std::move(boxSuffix))
    {
    }

    // The failure box: prefix + the failure's description + suffix, under
    // title (the application title when empty).
    platform::Icon icon = platform::Icon::Critical;
    QString title;
    QString prefix;
    QString suffix;
    // False: the box holds the command's own text (prefix + suffix) and the
    // description goes to the log only.
    bool boxDescribes = true;
    // False: the failure is logged and the window restored, without a box.
    bool showBox = true;
    // Writes the description to the log; the caller's layer owns the log.
    std::function<void(const QString& description)> log;
    // Leaves the window usable after a failure (runs before the box).
    std::function<void()> restore;

    // Runs body; true when it ended normally, false after a trapped failure.
    bool run(const std::function<void()>& body) const;

    // The description of the exception being handled ("未知错误" for one that
    // is no std::exception); call only inside a catch block.
    static QString currentDescription();
};

} // namespace ui
