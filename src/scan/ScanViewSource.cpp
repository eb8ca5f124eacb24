#include "scan/ScanViewSource.h"

#include "platform/MessagePump.h"
#include "scan/ScanViewLog.h"
#include "scan/ScannerOptionsDialog.h"
#include "scan/SelectSourceDialog.h"
#include "scanner/NoPageSource.h"

namespace ScanViewSource {

namespace {

// Installed by the program start (SANE) or by a test; empty until then.
ScannerConnection::SourceFactory& pageSourceFactory()
{
    static ScannerConnection::SourceFactory factory;
    return factory;
}

std::unique_ptr<scanner::PageSource> makePageSource()
{
    std::unique_ptr<scanner::PageSource> source;
    if (const ScannerConnection::SourceFactory& factory = pageSourceFactory())
        source = factory();
    if (!source) {
        // A program built without a source: the workspace stays usable and
        // every scanner command ends as it does without a scanner.
        ScanViewLog::write(QStringLiteral("PageSource-Err:") + scanner::NoPageSource::kReason);
        source = std::make_unique<scanner::NoPageSource>();
    }
    return source;
}

} // namespace

void setFactory(ScannerConnection::SourceFactory factory)
{
    pageSourceFactory() = std::move(factory);
}

std::unique_ptr<ScannerConnection> connect(QWidget& dialogParent)
{
    QWidget* parent = &dialogParent;
    auto scanner = std::make_unique<ScannerConnection>([parent]() {
        std::unique_ptr<scanner::PageSource> source = makePageSource();
        // The driver dialog is our own; it must take input inside the scan.
        scanner::PageSource::OptionsDialog dialog = ScannerOptionsDialog::hook(parent);
        source->setOptionsDialog([dialog](scanner::PageSource& pageSource) {
            platform::BusyPause pause;
            return dialog(pageSource);
        });
        return source;
    });
    scanner->setSourceDialog([parent](const QList<scanner::DeviceInfo>& devices, int current) {
        return SelectSourceDialog::choose(devices, current, parent);
    });
    return scanner;
}

} // namespace ScanViewSource
