#pragma once
// The production Prompts: message boxes and pickers as modal Qt dialogs over
// the active window, programs started detached, the beep and the wait pointer
// of the application. Button texts are the system's Chinese ones.
#include "platform/Prompts.h"

class QWidget;

namespace ui {

class QtPrompts : public platform::Prompts {
public:
    platform::Answer message(platform::Icon icon, const QString& title, const QString& text,
        platform::Buttons buttons = platform::Buttons::Ok) override;
    QString browseForFolder(const QString& title) override;
    // filter is in Qt's form ("图像 (*.tif *.jpg);;PNG (*.png)") or in the
    // Windows form ("图像|*.tif;*.jpg|PNG|*.png"); the first entry is selected.
    // Patterns match without regard to case. An empty startDir starts in the
    // application folder.
    QStringList openFiles(
        const QString& title, const QString& filter, const QString& startDir, bool multiSelect) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    void beep() override;
    void setWaitCursor(bool on) override;

    // The window a box or picker is shown over: the active modal window, else
    // the active window (may be null).
    static QWidget* ownerWindow();
    // Turns a Windows-form filter into Qt's; a Qt-form filter comes back as is.
    static QStringList nameFilters(const QString& filter);
};

} // namespace ui
