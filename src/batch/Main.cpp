#include "batch/Main.h"

#include "batch/FrmScanMain.h"
#include "batch/frmMain.h"
#include "platform/AppFolder.h"
#include "platform/PrivateProfile.h"
#include "store/SaveAsDocument.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"

#include <QDir>

namespace {

// A one-file export cut short (the program killed half-way) leaves its hidden
// working files in the output folder of the saved export settings, or in a
// document's folder just below it; they go at the next start. The setting is
// read without writing a default back, so a machine that never exported
// keeps its "data.ini" as it is.
void removeStaleExportFiles()
{
    const QString savePath = platform::ini::readString(
        mdlGlobal::IniFilePath, QStringLiteral("Commit"), QStringLiteral("SavePath"), QString());
    if (savePath.trimmed().isEmpty())
        return;
    const QString folder = mdlDocumentHelper::exportFolder(savePath);
    if (!QDir(folder).exists())
        return;
    mdlDocumentHelper::removeStaleWorkingFiles(folder);
    const QDir dir(folder);
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        mdlDocumentHelper::removeStaleWorkingFiles(dir.filePath(sub));
}

} // namespace

std::unique_ptr<frmMain> Main()
{
    mdlGlobal::InitGlobalVariable(platform::appFolder());
    mdlFolderAndFile::recoverInterrupted({ mdlGlobal::BatchRootPath, mdlGlobal::CommittedBatchRootPath });
    removeStaleExportFiles();
    auto window = std::make_unique<frmMain>();
    // Every batch opens in a fresh work window, modal over the start window.
    window->setBatchWindowOpener([](QWidget* owner, frmMain::BatchOpen how) {
        FrmScanMain work(owner);
        if (how == frmMain::BatchOpen::NewBatch)
            work.NewBatch();
        else
            work.OpenBatch();
        work.exec();
    });
    window->show();
    return window;
}
