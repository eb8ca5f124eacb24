/*
 * Puts every open-file prompt of the scan side through one helper, so the image and program
 * selectors share a single start-folder flag and the same write-back of the chosen folder into the
 * caller's string.
 */
#include "scan/FileDialogs.h"

#include "platform/AppFolder.h"
#include "platform/Prompts.h"

namespace FileDialogs {

namespace {

// Process-wide, not tied to any folder string: once any selector has shown a dialog, the next one
// of either kind starts in its own argument.
bool g_shownOnce = false;

QString startFolder(const QString& folder)
{
    if (!g_shownOnce) {
        g_shownOnce = true;
        return platform::appFolder();
    }
    return folder;
}

QStringList open(QString& folder, const QString& title, const QString& filter, bool multiSelect)
{
    const QStringList files = platform::prompts().openFiles(title, filter, startFolder(folder), multiSelect);
    if (!files.isEmpty())
        folder = GetFolderOfPath(files.first());
    return files;
}

} // namespace

QString imageFilter()
{
    return QStringLiteral("所有支持的图像格式 (*.bmp *.gif *.jpg *.png *.tiff *.tif *.jpeg);;"
                          "BMP 图像 (*.bmp);;"
                          "GIF 图像 (*.gif);;"
                          "JPEG 图像 (*.jpg *.jpeg);;"
                          "PNG 图像 (*.PNG);;"
                          "TIFF 图像 (*.tif *.tiff)");
}

QStringList SelectImageFiles(QString& folder)
{
    return open(folder, QStringLiteral("打开图像文件"), imageFilter(), true);
}

QString SelectImageFile(QString& folder)
{
    const QStringList files = open(folder, QStringLiteral("打开图像文件"), imageFilter(), false);
    return files.isEmpty() ? QString() : files.first();
}

QString SelectExeFile(QString& folder, const QString& title)
{
    // Programs on this platform carry no extension: any file may be one.
    const QStringList files = open(folder, title, QStringLiteral("应用程序 (*)"), false);
    return files.isEmpty() ? QString() : files.first();
}

QString GetFolderOfPath(const QString& path)
{
    // Only '/' counts as a separator: "scan/a.tif" finds index 4 and gives "scan/", while a bare
    // "a.tif" gives "".
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

void resetStartFolder()
{
    // Clears only the flag; the callers' folder strings keep their values for the dialogs after
    // the next one.
    g_shownOnce = false;
}

} // namespace FileDialogs
