#include "scan/ScannerConnection.h"

#include "platform/AppFolder.h"
#include "platform/PrivateProfile.h"
#include "store/mdlGlobal.h"
#include "store/mdlINI.h"
#include "store/mdlLog.h"

namespace {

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
    return platform::ini::readString(mdlGlobal::IniFilePath, kSaneSection, kDeviceKey, QString()).trimmed();
}

void storeDevice(const QString& deviceName)
{
    mdlINI::WriteINI(mdlGlobal::IniFilePath, kSaneSection, kDeviceKey, deviceName);
}

} // namespace

ScannerConnection::ScannerConnection(scanner::PageSource& source)
    : m_source(source)
{
}

bool ScannerConnection::ShowScanUI() const
{
    return m_source.showUI();
}

void ScannerConnection::setShowScanUI(bool on)
{
    m_source.setShowUI(on);
}

void ScannerConnection::ChooseSource()
{
    m_source.close();
    m_source.refreshDevices();
    if (!m_sourceDialog)
        return;
    const QList<scanner::DeviceInfo> list = m_source.devices();
    const int chosen = m_sourceDialog(list, m_source.currentDevice());
    if (chosen < 0 || chosen >= list.size())
        return;
    if (!m_source.setCurrentDevice(chosen)) {
        mdlLog::WriteLog(QStringLiteral("SelectScanner-Err:") + m_source.lastError(), viewSource());
        return;
    }
    storeDevice(list[chosen].name);
}

QString ScannerConnection::ScannerName()
{
    m_source.close();
    if (!m_source.open()) {
        mdlLog::WriteLog(QStringLiteral("ScannerName-Err:") + m_source.lastError(), viewSource());
        return {};
    }
    const QString name = m_source.sourceName(m_source.currentDevice());
    if (name.isEmpty())
        mdlLog::WriteLog(QStringLiteral("ScannerName-Err:") + m_source.lastError(), viewSource());
    return name;
}

void ScannerConnection::SetTwain1CapOut(long eType, const QString& value)
{
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    QString error;
    if (!ok)
        error = QStringLiteral("Type mismatch");
    else if (!m_source.setCapability(static_cast<int>(eType), v))
        error = m_source.lastError();
    else
        return;
    mdlLog::WriteLog(QStringLiteral("SetTwain1CapOut-Err:") + error + QStringLiteral(" eType=")
                         + QString::number(eType) + QStringLiteral(" value=") + value,
                     QStringLiteral("ScanView"));
}

void ScannerConnection::CloseScan()
{
    m_source.close();
}

void ScannerConnection::RestoreDevice(const QString& scannerName)
{
    m_source.refreshDevices();
    m_source.selectStartDevice(storedDevice(), scannerName);
}
