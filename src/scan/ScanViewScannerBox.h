#pragma once
// The workspace's scanner box at the top of its left panel: the scanner
// label with its status messages, the scan options, the "选择扫描仪" button
// and the six scan buttons with when they are enabled, and the [ScanView]
// settings the box shows. It owns the scanner name last known (what is
// saved, never one of the label's messages). It reaches the scanner only
// through the connection it is given, the shown document only through a
// question, and hands every scan-button click on by the button's name.
#include "scan/ScanPageHandler.h"
#include "scan/ScanViewSettings.h"

#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class ScannerConnection;

class ScanViewScannerBox {
public:
    class Host {
    public:
        // True while a page of a document of the open batch is shown: the
        // append and insert buttons need one.
        virtual bool shownDocument() const = 0;
        // A scan button was clicked: its control name.
        virtual void pressScanButton(const char* button) = 0;

    protected:
        ~Host() = default;
    };

    ScanViewScannerBox(QFrame& panel, ScannerConnection& scanner, Host& host);

    // The panel came into view: a known scanner enables the scan buttons
    // (append and insert by the shown document); none shows the red message
    // and disables all six.
    void panelShown();
    // The append and insert buttons follow the shown document.
    void RefreshScanButtons();
    void setScanButtonsEnabled(bool on);
    // After a scan command: the two new-document buttons enabled, the four
    // append and insert buttons by the shown document.
    void scanEnded();
    // "选择扫描仪": the source dialog, then the label and the scan buttons.
    void SelectScanner();
    // [ScanView] loaded into the label and the boxes, the device last chosen
    // restored; the settings read come back for the caller's own fields.
    ScanViewSettings LoadSetting();
    void SaveSetting() const;

    // What the scan commands read at every scan.
    QString scannerLabel() const;
    bool showScanDlgChecked() const;
    ScanPageHandler::Options scanOptions() const;

private:
    void setScannerLabel(const QString& text, bool red);

    ScannerConnection& m_scanner;
    Host& m_host;
    QFrame* m_frameSubScanner = nullptr;
    QLabel* m_lblCurrentScannerName = nullptr;
    QCheckBox* m_chkShowScanDlg = nullptr;
    QPushButton* m_btnSelectScanner = nullptr;
    QCheckBox* m_chkDeleteBlankPage = nullptr;
    QCheckBox* m_chkBackClear = nullptr;
    QCheckBox* m_chkAutoDeskew = nullptr;
    QPushButton* m_btnScanNewDoc = nullptr;
    QPushButton* m_btnScanAppendPage = nullptr;
    QPushButton* m_btnScanInsertPage = nullptr;
    QPushButton* m_btnDoubleScanNewDoc = nullptr;
    QPushButton* m_btnDoubleScanAppendPage = nullptr;
    QPushButton* m_btnDoubleScanInsertPage = nullptr;
    // The scanner last loaded or chosen: what SaveSetting stores, never one
    // of the label's status messages.
    QString m_scannerName;
};
