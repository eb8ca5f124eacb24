#pragma once
// The open-file dialogs for image files and for a program file, through
// platform::prompts(). The first dialog of a run starts in the application
// folder, later ones in the folder argument. On OK the folder argument
// becomes the folder of the (first) chosen file; on cancel it stays.
#include <QString>
#include <QStringList>

namespace FileDialogs {

// Several image files; an empty list when cancelled.
QStringList SelectImageFiles(QString& folder);
// One image file; "" when cancelled.
QString SelectImageFile(QString& folder);
// One program file, under the given title; "" when cancelled.
QString SelectExeFile(QString& folder, const QString& title);
// The path up to and including its last "/"; "" when it has none.
QString GetFolderOfPath(const QString& path);

// The image filter, in the order offered (the first is selected).
QString imageFilter();

// A new run as far as the start folder goes: the next dialog starts in the
// application folder again.
void resetStartFolder();

} // namespace FileDialogs
