#include "support/TestPrompts.h"

namespace testenv {

namespace {

BoxClosed g_boxClosed = nullptr;

// Runs when the answer has been taken, before the caller sees it: a real
// box has closed by the time its answer comes back.
template <typename Answer> Answer closed(Answer answer)
{
    if (g_boxClosed)
        g_boxClosed();
    return answer;
}

} // namespace

void setBoxClosed(BoxClosed boxClosed)
{
    g_boxClosed = boxClosed;
}

platform::Answer TestPrompts::message(
    platform::Icon icon, const QString& title, const QString& text, platform::Buttons buttons)
{
    return closed(ScriptedPrompts::message(icon, title, text, buttons));
}

QString TestPrompts::browseForFolder(const QString& title)
{
    return closed(ScriptedPrompts::browseForFolder(title));
}

QStringList TestPrompts::openFiles(
    const QString& title, const QString& filter, const QString& startDir, bool multiSelect)
{
    return closed(ScriptedPrompts::openFiles(title, filter, startDir, multiSelect));
}

} // namespace testenv
