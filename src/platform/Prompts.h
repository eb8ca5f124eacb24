#pragma once
// The one seam for everything that asks or tells the operator, or leaves the
// program: message boxes, folder and file pickers, starting a program, beep and
// the wait pointer. Production uses the Qt implementation in ui/; tests install
// ScriptedPrompts, which answers from a script and records every call.
#include <QString>
#include <QStringList>

namespace platform {

enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

class Prompts {
public:
    virtual ~Prompts() = default;

    // A modal message box. Texts that Windows joined with CR are joined with "\n".
    virtual Answer message(
        Icon icon, const QString& title, const QString& text, Buttons buttons = Buttons::Ok)
        = 0;
    // The folder picker: the chosen folder's full path, or "" when cancelled.
    virtual QString browseForFolder(const QString& title) = 0;
    // The open-file dialog: starts in startDir; an empty list when cancelled.
    virtual QStringList openFiles(
        const QString& title, const QString& filter, const QString& startDir, bool multiSelect)
        = 0;
    // Starts a program with its arguments (no shell) and does not wait for it.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    virtual void beep() = 0;
    // The hourglass pointer; calls nest (each true needs its false).
    virtual void setWaitCursor(bool on) = 0;
};

// The application's prompts. Main installs the Qt implementation; tests their
// recorder. Until one is installed, a box, picker or program start stops the
// program with a line on stderr saying what was asked (an answer no one gave
// would pass for the operator's); the beep and the wait pointer do nothing.
Prompts& prompts();
void setPrompts(Prompts* p);

// Keeps the wait pointer up for a scope.
class WaitCursor {
public:
    WaitCursor() { prompts().setWaitCursor(true); }
    ~WaitCursor() { prompts().setWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace platform
