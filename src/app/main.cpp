// Tessaroll: the application starts in Main, which shows the start window.
#include "batch/Main.h"
#include "batch/frmMain.h"
#include "imaging/LeptonicaLog.h"
#include "imaging/PendingFiles.h"
#include "platform/AppFolder.h"
#include "platform/HeapTuning.h"
#include "platform/MessagePump.h"
#include "scan/ScanView.h"
#include "scanner/SaneSource.h"
#include "ui/QtPrompts.h"
#include "ui/QtTranslations.h"

#include <QApplication>
#include <QFont>

int main(int argc, char** argv)
{
    platform::tuneHeapForPageImages();
    QApplication app(argc, argv);
    // Under a C locale Qt would pick the Japanese forms of the glyphs.
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC")));
    ui::installQtTranslations(app);
    platform::installInputFilter();
    imaging::initLeptonica();

    ui::QtPrompts prompts;
    platform::setPrompts(&prompts);
    // The multi-page files being exported, until each is finished.
    imaging::PendingFiles pendingFiles;
    imaging::setPendingFiles(&pendingFiles);
    platform::setAppFolder(QCoreApplication::applicationDirPath());
    // The workspace scans from SANE's devices.
    ScanView::setPageSourceFactory(scanner::makeSaneSource);

    std::unique_ptr<frmMain> window = Main();
    const int rc = QApplication::exec();
    window.reset();
    platform::setPrompts(nullptr);
    return rc;
}
