/*
 * Runs a window command inside one catch-all trap; after a failure it logs, restores the window,
 * then shows the box, each step guarded so the next still runs.
 */
#include "ui/CommandTrap.h"

#include "platform/AppFolder.h"
#include "platform/MessagePump.h"

#include <exception>

namespace ui {

QString CommandTrap::currentDescription()
{
    try {
        // Rethrows the exception in flight to tell a std::exception from any other type.
        throw;
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}

bool CommandTrap::run(const std::function<void()>& body) const
{
    QString description;
    try {
        body();
        return true;
    } catch (...) {
        description = currentDescription();
    }
    // Each step of the recovery goes on when another fails: the window must
    // come back whatever happened.
    try {
        if (log)
            log(description);
    } catch (...) {
    }
    try {
        if (restore)
            restore();
    } catch (...) {
    }
    try {
        if (showBox) {
            // The busy guard is paused so the box can take the operator's answer.
            platform::BusyPause pause;
            platform::prompts().message(icon, title.isEmpty() ? platform::appTitle() : title,
                prefix + (boxDescribes ? description : QString()) + suffix);
        }
    } catch (...) {
    }
    return false;
}

} // namespace ui
