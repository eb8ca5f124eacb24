#pragma once
// The workspace's side of the scanning control: reading the scanner's name,
// setting capabilities by the control's codes, the driver-dialog flag,
// choosing a device and closing. It owns no device; the page source does.
// Nothing here shows a box: failures go to the log, as the scanner set-up
// of the workspace has always done, and the window stays usable.
#include "scanner/PageSource.h"

#include <QString>

#include <functional>
#include <memory>

class ScannerConnection {
public:
    // The source dialog: shows the devices, returns the position chosen, or
    // -1 when the operator cancelled. The workspace installs its window.
    using SourceDialog = std::function<int(const QList<scanner::DeviceInfo>& devices, int current)>;

    using SourceFactory = std::function<std::unique_ptr<scanner::PageSource>()>;

    // Drives a page source that the caller owns.
    explicit ScannerConnection(scanner::PageSource& source);
    // Makes its page source when it is first needed (SANE starts then, not
    // when the window is made).
    explicit ScannerConnection(SourceFactory factory);
    ~ScannerConnection();

    // The page source; made on first use, with the start device chosen then
    // when RestoreDevice asked for one.
    scanner::PageSource& source();
    void setSourceDialog(SourceDialog dialog) { m_sourceDialog = std::move(dialog); }

    // The driver-dialog flag of the scanning control.
    bool ShowScanUI();
    void setShowScanUI(bool on);

    // Closes the source and lets the operator choose a device; a chosen one
    // becomes current and is remembered as the device last chosen. A
    // cancelled dialog changes nothing. The caller then reads ScannerName().
    void chooseSource();
    // Close, open again, and the name of the current source; the source stays
    // open. "" (logged) when there is none or it cannot be opened.
    QString ScannerName();
    // Sets one capability by its code; the value text is read as a number.
    // A refusal is logged and the caller goes on.
    void SetTwain1CapOut(long capability, const QString& value);
    // Closes the source; harmless when none is open.
    void CloseScan();

    // Makes the device last chosen current again: the stored device when it
    // is still there, else the first whose display name equals scannerName,
    // else none. Listing the devices can take seconds, so this happens when
    // the source is next used.
    void restoreDevice(const QString& scannerName);

private:
    void restorePending();

    SourceFactory m_factory;
    std::unique_ptr<scanner::PageSource> m_owned;
    scanner::PageSource* m_source = nullptr;
    bool m_restorePending = false;
    QString m_restoreName;
    SourceDialog m_sourceDialog;
};
