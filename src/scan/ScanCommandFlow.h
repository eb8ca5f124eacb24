#pragma once
// The three scan commands of the workspace (a new document, pages appended
// after the last page of the shown document, pages inserted before its
// selected page) and the acquisition they run: the document folder, the
// capabilities, the acquisition itself with the page handler, and what is
// saved, shown and told afterwards.
//
// The flow holds the workspace fields the commands keep between them
// (DocumentID, ImageFullPath) and reaches the window around it only through
// its Host, so it runs against a scripted page source without a window.
// While a command runs, user input to the windows is dropped: no second scan,
// no toolbar command and no window close can start inside it.
#include "scan/ScanPageHandler.h"

#include <QString>

#include <memory>

class Document;
class ScannerConnection;

class ScanCommandFlow {
public:
    // What the commands need of the workspace: its viewer, its preview laid
    // over the viewer, the scanner box and the document-number dialog, and
    // the workspace's events the commands raise.
    class Host {
    public:
        // The viewer's bound document (the one it shows, shared with it);
        // null when none.
        virtual std::shared_ptr<Document> viewerDocument() = 0;
        virtual int viewerPageCount() = 0;
        // -1 when no page is selected.
        virtual int viewerSelectedPageNum() = 0;
        virtual bool viewerIsAppendAllPage() = 0;
        virtual bool viewerIsInsertAllPage() = 0;
        virtual void viewerClearAll() = 0;
        virtual void viewerLoadImage(const QString& sDocName, int iSelectedPageNum) = 0;
        // True: the preview is shown over the viewer, which is hidden. False:
        // the viewer is shown, the preview unloads its image, clears its
        // picture and is hidden.
        virtual void showPreview(bool on) = 0;
        virtual void RefreshScanButtons() = 0;
        // The archive number of a new document; "" when cancelled.
        virtual QString GetNewDocumentID() = 0;
        // The scanner label's caption.
        virtual QString scannerLabel() = 0;
        // "显示扫描设置界面" ticked.
        virtual bool showScanDlgChecked() = 0;
        virtual ScanPageHandler::Options scanOptions() = 0;
        // Raised as the workspace's events of the same names: a new document
        // with at least one page saved and shown; pages appended or inserted
        // and the document saved.
        virtual void ScanedNewDocumentEvent() = 0;
        virtual void AppendPageScanedEvent() = 0;
        virtual void InsertPageScanedEvent() = 0;

    protected:
        ~Host() = default;
    };

    ScanCommandFlow(Host& host, ScannerConnection& scanner, ScanPageHandler& handler);
    ~ScanCommandFlow();

    // Program-wide double-sided flag: 1 double-sided, 0 single-sided.
    int ScanDuplex() const { return m_scanDuplex; }
    void setScanDuplex(int duplex) { m_scanDuplex = duplex; }

    // The archive number of the document the last scan was about; "" after a
    // new-document scan that kept no page or failed.
    QString DocumentID() const { return m_documentID; }
    void setDocumentID(const QString& id) { m_documentID = id; }
    // The document folder of the last new-document scan, "/" at its end.
    QString ImageFullPath() const { return m_imageFullPath; }
    ScanPageHandler& handler() { return m_handler; }

    // True when a document with at least one page was saved and shown.
    bool ScanNewDocument();
    // Both need a shown document of the open batch; otherwise they do nothing.
    void AppendPageFromScan();
    void InsertPageFromScan();

    // The acquisition of a scan command, ScanMode set first. False only when
    // the command must end before the stack is fed (the document folder could
    // not be created); every other failure is logged and counts as a stack
    // that delivered no further page.
    bool StartScan();

    // True while a scan command runs.
    bool scanning() const { return m_scanning; }

private:
    bool appendOrInsert(int mode);
    bool saveScannedDocument(Document& doc);
    void tellScannerFailure(const QString& statusText);

    Host& m_host;
    ScannerConnection& m_scanner;
    ScanPageHandler& m_handler;
    int m_scanDuplex = 0;
    QString m_documentID;
    QString m_imageFullPath;
    // The document pages go into while a command runs (TargetDocument).
    std::shared_ptr<Document> m_target;
    bool m_scanning = false;
};
