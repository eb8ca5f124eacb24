#pragma once
// The recorder every test installs (TestEnv): ScriptedPrompts, and when one
// of its boxes or pickers has been answered, the window that was active gets
// its activation back as from a real box that closed (see BoxActivation.h;
// nothing happens in the tests without widgets).
#include "platform/ScriptedPrompts.h"

namespace testenv {

class TestPrompts : public platform::ScriptedPrompts {
public:
    platform::Answer message(
        platform::Icon icon, const QString& title, const QString& text, platform::Buttons buttons) override;
    QString browseForFolder(const QString& title) override;
    QStringList openFiles(
        const QString& title, const QString& filter, const QString& startDir, bool multiSelect) override;
};

// What a closed box gives the window that was active; set by the widget
// tests' main, none for the others.
using BoxClosed = void (*)();
void setBoxClosed(BoxClosed closed);

} // namespace testenv
