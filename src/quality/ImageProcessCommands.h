#pragma once
// The commands of the quality-check window: one at a time, each in its trap.
// A command runs only when none is running. While it runs, from its first
// step to its last, the input to every window is dropped where it enters the
// program (platform::BusyGuard), so a click moves no focus and a key runs
// nothing; a dialog or box of the command pauses that for its own answer
// (platform::BusyPause). However it ends, the keys, clicks and bands that
// came in while it ran are dropped, not run once it is done, and so is input
// the window system hands over later but stamped while the command ran.
//
// The buttons are bound here by their objectName, so the key map runs a
// button's click, trap included, exactly as the button does.
#include "ui/CommandTrap.h"

#include <QString>

#include <functional>
#include <map>

class QAbstractButton;

namespace quality {

class ImageProcessCommands {
public:
    // Runs body in trap unless a command is running already.
    void run(const ui::CommandTrap& trap, const std::function<void()>& body);
    bool busy() const { return m_busy; }

    // A click on b runs handler as a command in trap.
    void bind(QAbstractButton* b, const ui::CommandTrap& trap, const std::function<void()>& handler);
    // Runs the click of the button named name, whatever its enabled state;
    // false when no button of that name is bound.
    bool click(const QString& name) const;

    // The trap of a command that has no failure text of its own: the failure
    // is logged under the routine's name and told as what + "时出错,错误："
    // and the description (critical, "错误"), like the window's own failures.
    static ui::CommandTrap trap(const QString& routine, const QString& what);
    // A command's own failure box: prefix, the description, suffix.
    static ui::CommandTrap box(
        platform::Icon icon, const QString& title, const QString& prefix, const QString& suffix = QString());

private:
    bool m_busy = false;
    std::map<QString, std::function<void()>> m_clicks;
};

} // namespace quality
