#include "batch/Main.h"

#include "batch/frmMain.h"
#include "platform/AppFolder.h"
#include "store/mdlFolderAndFile.h"
#include "store/mdlGlobal.h"

std::unique_ptr<frmMain> Main()
{
    mdlGlobal::InitGlobalVariable(platform::appFolder());
    mdlFolderAndFile::RecoverInterrupted({ mdlGlobal::BatchRootPath, mdlGlobal::CommittedBatchRootPath });
    auto window = std::make_unique<frmMain>();
    window->show();
    return window;
}
