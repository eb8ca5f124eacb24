/*
 * Lets the workspace drive a page source that it either borrows or makes on first use through the
 * factory. Every public call except CloseScan goes through source(), which creates the source if
 * needed and then applies any pending device restore once, so restoreDevice may be called before
 * the source exists. The device last chosen is read from and written to the program's INI file,
 * and failures go to the log.
 */
#include "scan/ScannerConnection.h"

#include "platform/AppFolder.h"
#include "platform/PrivateProfile.h"
#include "store/mdlGlobal.h"
#include "store/mdlINI.h"
#include "store/mdlLog.h"

namespace {

// Tag for this connection's log entries; SetTwain1CapOut logs under a plain "ScanView" instead.
QString viewSource()
{
    return platform::appTitle() + QStringLiteral("[ScanView]");
}

// SANE keeps no default source as TWAIN does, so the device last chosen is
// kept in "data.ini" under [SaneScanner] Device (the backend's device name).
const QString kSaneSection = QStringLiteral("SaneScanner");
const QString kDeviceKey = QStringLiteral("Device");

QString storedDevice()
{
    // Trimmed, so a value of only spaces counts as no stored device.
    return platform::ini::readString(mdlGlobal::IniFilePath, kSaneSection, kDeviceKey, QString()).trimmed();
}

void storeDevice(const QString& deviceName)
{
    mdlINI::WriteINI(mdlGlobal::IniFilePath, kSaneSection, kDeviceKey, deviceName);
}

} // namespace

ScannerConnection::ScannerConnection(scanner::PageSource& source)
    : m_source(&source)
{
}

ScannerConnection::ScannerConnection(SourceFactory factory)
    : m_factory(std::move(factory))
{
}

ScannerConnection::~ScannerConnection() = default;

scanner::PageSource& ScannerConnection::source()
{
    // Only the factory constructor leaves m_source null; the borrowing constructor never calls the
    // factory.
    if (!m_source) {
        m_owned = m_factory();
        m_source = m_owned.get();
    }
    // Runs on every call but does work only once after each restoreDevice.
    restorePending();
    return *m_source;
}

void ScannerConnection::restorePending()
{
    if (!m_restorePending)
        return;
    m_restorePending = false;
    // The list is refreshed first, so the stored name is matched against the devices present now.
    m_source->refreshDevices();
    m_source->selectStartDevice(storedDevice(), m_restoreName);
}

bool ScannerConnection::ShowScanUI()
{
    return source().showUI();
}

void ScannerConnection::setShowScanUI(bool on)
{
    source().setShowUI(on);
}

void ScannerConnection::chooseSource()
{
    // The source is closed even when the dialog is then cancelled or no dialog is installed.
    source().close();
    source().refreshDevices();
    if (!m_sourceDialog)
        return;
    const QList<scanner::DeviceInfo> list = source().devices();
    const int chosen = m_sourceDialog(list, source().currentDevice());
    // Covers a cancel (-1) and any position the list does not have.
    if (chosen < 0 || chosen >= list.size())
        return;
    if (!source().setCurrentDevice(chosen)) {
        mdlLog::WriteLog(QStringLiteral("SelectScanner-Err:") + source().lastError(), viewSource());
        return;
    }
    // Stored only after the device accepted the change, by its backend name rather than its
    // display name.
    storeDevice(list[chosen].name);
}

QString ScannerConnection::ScannerName()
{
    source().close();
    // Closing and reopening makes the name come from a freshly opened current device.
    if (!source().open()) {
        mdlLog::WriteLog(QStringLiteral("ScannerName-Err:") + source().lastError(), viewSource());
        return {};
    }
    const QString name = source().sourceName(source().currentDevice());
    if (name.isEmpty())
        mdlLog::WriteLog(QStringLiteral("ScannerName-Err:") + source().lastError(), viewSource());
    return name;
}

void ScannerConnection::SetTwain1CapOut(long capability, const QString& value)
{
    bool ok = false;
    // Surrounding spaces are ignored: " 300 " sets 300, while "high" fails as a type mismatch
    // without reaching the device.
    const double number = value.trimmed().toDouble(&ok);
    QString error;
    if (!ok)
        error = QStringLiteral("Type mismatch");
    else if (!source().setCapability(static_cast<int>(capability), number))
        error = source().lastError();
    else
        return;
    mdlLog::WriteLog(QStringLiteral("SetTwain1CapOut-Err:") + error + QStringLiteral(" eType=")
            + QString::number(capability) + QStringLiteral(" value=") + value,
        QStringLiteral("ScanView"));
}

void ScannerConnection::CloseScan()
{
    // Does not call source(), so closing never creates the source or runs a pending restore.
    if (m_source)
        m_source->close();
}

void ScannerConnection::restoreDevice(const QString& scannerName)
{
    // Only recorded; the listing happens in restorePending on the next source() call, and a second
    // call before then replaces the name.
    m_restorePending = true;
    m_restoreName = scannerName;
}
