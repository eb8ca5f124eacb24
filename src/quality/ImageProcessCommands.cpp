/*
 * Runs every command of the window through one gate: run() refuses a command while another is
 * running, drops pending input and runs the body inside its CommandTrap. bind() stores each
 * button's click under the button's object name, so click() reaches the same path by name. trap()
 * and box() build the error traps the commands use.
 */
#include "quality/ImageProcessCommands.h"

#include "platform/AppFolder.h"
#include "platform/MessagePump.h"
#include "store/mdlLog.h"

#include <QAbstractButton>

namespace quality {

void ImageProcessCommands::run(const ui::CommandTrap& trap, const std::function<void()>& body)
{
    // A call that arrives while a command is running returns without running its body.
    if (m_busy)
        return;
    m_busy = true;
    // Declared before the BusyGuard, so it is destroyed after it, even when trap.run throws: input
    // that queued during the command is dropped before m_busy clears.
    struct Reset {
        bool& flag;
        ~Reset()
        {
            platform::dropPendingInput();
            flag = false;
        }
    } reset { m_busy };
    // Input to every window is dropped for the whole command, from its first
    // step to its last (its dialogs and boxes take their own answers).
    platform::BusyGuard busy;
    trap.run(body);
}

void ImageProcessCommands::bind(
    QAbstractButton* b, const ui::CommandTrap& trap, const std::function<void()>& handler)
{
    // The trap and handler are copied into the closure; it captures this, so this object must
    // outlive the button.
    const auto click = [this, trap, handler] { run(trap, handler); };
    // Keyed by object name, so a button needs a unique name for click() to reach it.
    m_clicks[b->objectName()] = click;
    QObject::connect(b, &QAbstractButton::clicked, b, click);
}

bool ImageProcessCommands::click(const QString& name) const
{
    const auto it = m_clicks.find(name);
    if (it == m_clicks.end())
        return false;
    // Goes through run(), so a click by name obeys the same busy rule as a real click.
    it->second();
    return true;
}

ui::CommandTrap ImageProcessCommands::trap(const QString& routine, const QString& what)
{
    ui::CommandTrap t
        = box(platform::Icon::Critical, QStringLiteral("错误"), what + QStringLiteral("时出错,错误："));
    // Writes lines of the form "frmImageProcess-<routine> Err:<description>" under the application
    // title.
    t.log = [routine](const QString& description) {
        mdlLog::WriteLog(QStringLiteral("frmImageProcess-") + routine + QStringLiteral(" Err:") + description,
            platform::appTitle());
    };
    return t;
}

ui::CommandTrap ImageProcessCommands::box(
    platform::Icon icon, const QString& title, const QString& prefix, const QString& suffix)
{
    ui::CommandTrap t(icon, prefix, suffix);
    t.title = title;
    return t;
}

} // namespace quality
