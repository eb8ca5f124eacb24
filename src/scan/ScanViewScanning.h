#pragma once
// The workspace's scan commands: the six scan buttons' runs, the command
// flow with its page handler, the live preview laid over the viewer and the
// document-number dialog. It owns the page handler, the flow and the work
// image of the blank-page test, and is the Host of both: it reads the viewer,
// the scanner box and the program-wide double-sided flag it is given, repaints
// the preview, and hands the flow's events to its own host, the workspace.
#include "imaging/ImageControl.h"
#include "scan/ScanCommandFlow.h"
#include "scan/ScanPageHandler.h"

#include <QString>

#include <memory>

class QWidget;
class ScannerConnection;
class ScanViewScannerBox;
namespace viewer {
class ImageView;
class PageView;
} // namespace viewer

class ScanViewScanning : private ScanCommandFlow::Host, private ScanPageHandler::Host {
public:
    class Host {
    public:
        // The flow's events, raised by the workspace as its own.
        virtual void scanedNewDocument() = 0;
        virtual void appendPageScaned() = 0;
        virtual void insertPageScaned() = 0;

    protected:
        ~Host() = default;
    };

    enum class Command { NewDocument, AppendPage, InsertPage };

    // dialogParent: the window the document-number dialog opens over.
    // scanDuplex: the program-wide double-sided flag each scan button sets
    // and each scan reads.
    ScanViewScanning(QWidget& dialogParent, ScannerConnection& scanner, ScanViewScannerBox& box,
        viewer::ImageView& view, viewer::PageView& preview, int& scanDuplex, Host& host);
    ~ScanViewScanning();

    ScanPageHandler& pageHandler() { return *m_pageHandler; }
    ScanCommandFlow& flow() { return *m_scanFlow; }
    // The copy for the blank-page test.
    imaging::ImageControl& ImgCrop() { return m_imgCrop; }

    // A scan button: all six disabled, the double-sided flag set, the
    // command run in its trap, then the two new-document buttons enabled
    // again and the four append and insert buttons by the shown document.
    // Refused while a command runs.
    void runScanButton(int duplex, Command command);
    // The scan button of that control name, as if clicked; another name does
    // nothing.
    void pressScanButton(const char* name);

    // The commands themselves, with the double-sided flag as it stands.
    void StartScan();
    bool ScanNewDocument();
    void AppendPageFromScan();
    void InsertPageFromScan();
    // The archive number of a new document; "" when cancelled.
    QString GetNewDocumentID() override;

private:
    // ScanCommandFlow::Host: what the flow sees of the workspace.
    std::shared_ptr<Document> viewerDocument() override;
    int viewerPageCount() override;
    int viewerSelectedPageNum() override;
    bool viewerIsAppendAllPage() override;
    bool viewerIsInsertAllPage() override;
    void viewerClearAll() override;
    void viewerLoadImage(const QString& sDocName, int iSelectedPageNum) override;
    void showPreview(bool on) override;
    void RefreshScanButtons() override;
    QString scannerLabel() override;
    bool showScanDlgChecked() override;
    ScanPageHandler::Options scanOptions() override;
    void ScanedNewDocumentEvent() override { m_host.scanedNewDocument(); }
    void AppendPageScanedEvent() override { m_host.appendPageScaned(); }
    void InsertPageScanedEvent() override { m_host.insertPageScaned(); }
    // ScanPageHandler::Host
    void previewChanged() override;

    void run(Command command);

    QWidget& m_dialogParent;
    ScannerConnection& m_scanner;
    ScanViewScannerBox& m_box;
    viewer::ImageView& m_view;
    viewer::PageView& m_preview;
    int& m_scanDuplex;
    Host& m_host;
    imaging::ImageControl m_imgCrop;
    std::unique_ptr<ScanPageHandler> m_pageHandler;
    std::unique_ptr<ScanCommandFlow> m_scanFlow;
};
