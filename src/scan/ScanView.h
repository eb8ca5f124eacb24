#pragma once
// The scanning workspace: the page viewer ImageView1 beside a left panel that
// holds the scanner box (the scanner label, the scan options and the six
// scan buttons) and the tab strip with the three tool panels, plus the live
// scan preview laid exactly over the viewer and the hidden work images. Its
// host, the batch work window, creates it once, drives it through the public
// members below and hears from it only through its argument-less signals.
// The workspace keeps no batch path of its own: RootPath is the program-wide
// CurrentBatchPath.
//
// Each job is a part that owns its state: the scanner box, the scan
// commands, the tool tabs, the key map, the import and the page-file
// commands. The workspace makes them, hands each only the collaborators it
// needs, lays them out and keeps its public members as forwarders; a part
// reaches the workspace only through its Host, which the workspace
// implements privately. The members and the part that does each:
//   btn*Scan*_Click, StartScan, ScanNewDocument,
//   Append/InsertPageFromScan, GetNewDocumentID, ImgCrop   ScanViewScanning
//   DocumentID, ImageFullPath                   ScanViewScanning's flow
//   ScanedNewDocumentEvent, Append/InsertPageScanedEvent
//                                               ScanViewScanning's flow
//   ShowScanUI, setShowScanUI, CloseScan        ScannerConnection
//   SelectScanner, LoadSetting, SaveSetting     ScanViewScannerBox
//   IsOutsideEditing, setToolTarget, ImgReplace ScanViewToolTabs
//   UserControl_KeyDown                         ScanViewKeys
//   ImportDocumentEX, ImportDocument, ImgControl, ImgPageCount
//                                               ScanViewImport
//   Insert/AppendPageFromFile, MovePage, DeletePage ScanViewPageFiles
//   LoadImage, ClearAll, Terminate, Refresh, the paging, the zoom and view
//   mode, the corrections and the viewer's flags  the viewer (ImageView1)
#include "imaging/ImageControl.h"
#include "scan/ScanViewImport.h"
#include "scan/ScanViewKeys.h"
#include "scan/ScanViewPageFiles.h"
#include "scan/ScanViewScannerBox.h"
#include "scan/ScanViewScanning.h"
#include "viewer/ImageView.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QFrame;
class ScannerConnection;
class ScanViewToolTabs;
class ToolTarget;
namespace scanner {
class PageSource;
}
namespace viewer {
class PageView;
}

class ScanView : public QWidget,
                 private ScanViewScannerBox::Host,
                 private ScanViewImport::Host,
                 private ScanViewPageFiles::Host,
                 private ScanViewKeys::Host,
                 private ScanViewScanning::Host {
    Q_OBJECT
public:
    using Viewer = viewer::ImageView;

    // Program-wide: 1 for a double-sided scan, 0 for a single-sided one.
    // Loaded from [ScanView] Duplex and overwritten by every scan button.
    static inline int ScanDuplex = 0;

    explicit ScanView(QWidget* parent = nullptr);
    ~ScanView() override;

    // The six scan buttons' click handlers, also pressed by the key map.
    void btnDoubleScanAppendPage_Click();
    void btnDoubleScanInsertPage_Click();
    void btnDoubleScanNewDoc_Click();
    void btnScanAppendPage_Click();
    void btnScanInsertPage_Click();
    void btnScanNewDoc_Click();

    // The scanner driver's dialog flag; every scan sets it from
    // "显示扫描设置界面" first.
    bool ShowScanUI();
    void setShowScanUI(bool on);
    // "选择扫描仪": the source dialog, then the label and the scan buttons.
    void SelectScanner();
    // The acquisition of a scan command (ScanMode set first).
    void StartScan();
    void CloseScan();
    // Scans a new document; true when one with at least one page was saved.
    bool ScanNewDocument();
    // Scan pages after the last page / before the selected page of the
    // shown document; without one they do nothing.
    void AppendPageFromScan();
    void InsertPageFromScan();
    // The archive number of a new document; "" when cancelled.
    QString GetNewDocumentID();

    // Where the workspace's page source comes from: the program start
    // installs SANE, a test its own (null: none). The source is made when the
    // scanner is first used; without a factory (or when it makes nothing)
    // that is logged and the workspace has no scanner.
    using PageSourceFactory = std::function<std::unique_ptr<scanner::PageSource>()>;
    static void setPageSourceFactory(PageSourceFactory factory);
    ScannerConnection& scannerConnection() { return *m_scanner; }

    // Binds the document with that archive number in the viewer and shows
    // the page (the first when omitted or out of range); then the scan
    // buttons follow the shown document. Failures go to the log.
    void LoadImage(const QString& sDocumentName, int iSelectedPageNum = 0);
    // The workspace's key map; a handled key comes back as 0. M moves the
    // page, F2/F3/F5-F8 press the scan buttons (only while the scan panel is
    // shown, swallowed otherwise), the tool letters press the single-page
    // panel's button or with Ctrl alone the chosen-pages twin, Space and H
    // save-and-next and undo; every other key goes to the viewer. The keys
    // press the buttons whatever panel is in view and whether or not the
    // button is enabled. While a command runs every key is dropped.
    void UserControl_KeyDown(int& KeyCode, int& Shift);
    // Makes a document of the open batch from every page of an image file,
    // named after the file (its name without folder and last extension); a
    // document of that number is replaced only once the new one stands. Not
    // shown. False, after its box, when the document was not made.
    bool ImportDocumentEX(const QString& sFileName);
    // The same with a file chosen in the open-file dialog; the new document
    // is then shown. False when cancelled or failed.
    bool ImportDocument();
    // Inserts before the selected page / appends after the last page the
    // first page, or every page as IsInsertAllPage / IsAppendAllPage say, of
    // an image file chosen in the open-file dialog. Only while a document of
    // the open batch is shown; a missing file or a failed insert gets its box.
    void InsertPageFromFile();
    void AppendPageFromFile();
    // Asks for a page number ("移动页") and moves the selected page before
    // it; the viewer refuses a number that is no page. Always false.
    bool MovePage();
    // The viewer's page delete: it asks first and refuses a one-page document.
    void DeletePage();
    // True from a successful start of the outside editor until "退出编辑":
    // every tool button and tool key refuses meanwhile.
    bool IsOutsideEditing() const;
    // Where the tool panels and the key map send the viewer's commands: the
    // viewer, unless a test installs another (null: the viewer again).
    void setToolTarget(ToolTarget* target);
    // The archive number the last scan (or import) was about.
    QString DocumentID() const;
    // The viewer's zoom factor (1 = actual size) and the pages it shows at
    // once (1, 2, 4 or 8).
    float ZoomFactor() const;
    void setZoomFactor(float factor);
    long ViewMode() const;
    void setViewMode(long vNewValue);
    // Shows the document of that archive number, as a view rather than for
    // a scan: the next delivered page is for nothing. Failures go to the log.
    void ViewDocument(const QString& sFilePath);
    bool ShowScanProfile() const { return m_showScanProfile; }
    void setShowScanProfile(bool show);
    QString RootPath() const;
    void setRootPath(const QString& path);
    void ClearAll();
    // The viewer's CloseDocument (no document bound), then the scan buttons
    // follow: for a window that lists no document to show.
    void CloseDocument();
    // Releases the viewer's and the work images' pictures and closes the
    // scanner; the host calls it last, when it closes.
    void Terminate();
    // Lays the control out again, then the viewer.
    void Refresh();
    void ScanForScanProfile() { setShowScanProfile(true); }
    int PageCount() const;
    // -1 while no page is selected.
    int SelectedPageNum() const;
    QString ImageFullPath() const;
    void PrePage();
    void FristPage();
    void NextPage();
    void LastPage();
    void GotoPage(int iPageNum);
    bool IsAppendAllPage() const;
    void setIsAppendAllPage(bool allPages);
    bool IsInsertAllPage() const;
    void setIsInsertAllPage(bool allPages);
    void ZoomToFit(long eType);
    // The viewer's own turn (degrees, positive counter-clockwise; nothing
    // saved) and corrections of the page on screen, which with bSave also
    // write the page file of the selected page. Failures go to the log.
    void Rotate(int iRotateValue);
    void Deskew(bool bSave);
    void Despeckle(bool bSave);
    void AutoClearBlack(bool bSave, double sBlackRate = 0);
    // "保存" on the viewer's toolbar (its quarter turns save the page), the
    // viewer's CanUseSpacebar (Space reaching the viewer deletes the page;
    // the key map takes Space for save-and-next first) and CanMovePage, which
    // the viewer keeps and reads nowhere: dragging follows "拖动页".
    bool RotateAndSave() const;
    void setRotateAndSave(bool on);
    bool CanUseSpacebarDeletePage() const;
    void setCanUseSpacebarDeletePage(bool on);
    bool CanMovePage() const;
    void setCanMovePage(bool on);
    // [ScanView] in "data.ini"; the host reads once when its window loads and
    // writes when it closes.
    void LoadSetting();
    void SaveSetting();

    Viewer* imageView() const { return m_view; }
    // The live preview and the erase-colour swatch.
    viewer::PageView* scanImgView() const { return m_preview; }
    viewer::PageView* ImgReplace() const;
    // The hidden work images: ImgCrop takes the copy for the blank-page test,
    // ImgControl and ImgPageCount serve the import; ImgMerge, ImgInsert and
    // ImgDelete are only emptied at termination.
    imaging::ImageControl& ImgCrop();
    imaging::ImageControl& ImgMerge() { return m_imgMerge; }
    imaging::ImageControl& ImgControl();
    imaging::ImageControl& ImgInsert() { return m_imgInsert; }
    imaging::ImageControl& ImgPageCount();
    imaging::ImageControl& ImgDelete() { return m_imgDelete; }

signals:
    void SelectedPageNumEvent();
    void ScanedNewDocumentEvent();
    void AppendPageScanedEvent();
    void InsertPageScanedEvent();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // ScanViewScannerBox::Host, ScanViewPageFiles::Host
    bool shownDocument() const override { return hasShownDocument(); }
    // ScanViewScannerBox::Host, ScanViewKeys::Host
    void pressScanButton(const char* button) override;
    // ScanViewImport::Host
    void refreshScanButtons() override { RefreshScanButtons(); }
    // ScanViewKeys::Host
    bool panelShown() const override { return m_showScanProfile; }
    void movePage() override { MovePage(); }
    // ScanViewScanning::Host
    void scanedNewDocument() override { emit ScanedNewDocumentEvent(); }
    void appendPageScaned() override { emit AppendPageScanedEvent(); }
    void insertPageScaned() override { emit InsertPageScanedEvent(); }

    void layoutControl();
    // The scanner's name: the source closed, opened again, its name read.
    QString ScannerName();
    void SetTwain1CapOut(long capability, const QString& value);
    // The append and insert scan buttons follow the shown document.
    void RefreshScanButtons();
    // True while the viewer shows a page of a document of the open batch:
    // appending or inserting needs one.
    bool hasShownDocument() const;

    Viewer* m_view = nullptr;
    viewer::PageView* m_preview = nullptr;
    // The left panel: the scanner box above the tool tabs.
    QFrame* m_frameScanner = nullptr;
    std::unique_ptr<ScannerConnection> m_scanner;
    std::unique_ptr<ScanViewScannerBox> m_box;
    std::unique_ptr<ScanViewToolTabs> m_tools;
    std::unique_ptr<ScanViewScanning> m_scanning;
    std::unique_ptr<ScanViewImport> m_import;
    std::unique_ptr<ScanViewPageFiles> m_pageFiles;
    std::unique_ptr<ScanViewKeys> m_keys;
    imaging::ImageControl m_imgMerge;
    imaging::ImageControl m_imgInsert;
    imaging::ImageControl m_imgDelete;
    bool m_showScanProfile = false;
};
