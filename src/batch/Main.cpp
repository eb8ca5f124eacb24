#include "batch/Main.h"

#include "batch/FrmScanMain.h"
#include "batch/frmMain.h"
#include "platform/AppFolder.h"
#include "store/ExportWorkingRecord.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"

std::unique_ptr<frmMain> Main()
{
    mdlGlobal::InitGlobalVariable(platform::appFolder());
    mdlFolderAndFile::recoverInterrupted({ mdlGlobal::BatchRootPath, mdlGlobal::CommittedBatchRootPath });
    // An export cut short left the working files its record names.
    mdlDocumentHelper::ExportWorkingRecord::cleanUp();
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
