#include "scanner/PageSource.h"

namespace scanner {

// Holds what every page source shares: lookups over devices(), the choice of start device, and the
// error and dialog state that subclasses reach through fail, clearError and runOptionsDialog.
QString DeviceInfo::displayName() const
{
    // An empty part is dropped together with its space: vendor "" and model "X" give "X", not "
    // X".
    if (vendor.isEmpty())
        return model;
    if (model.isEmpty())
        return vendor;
    return vendor + QLatin1Char(' ') + model;
}

PageSource::~PageSource() = default;

QString PageSource::sourceName(int index) const
{
    const QList<DeviceInfo> list = devices();
    if (index < 0 || index >= list.size())
        return {};
    return list[index].displayName();
}

int PageSource::findDevice(const QString& deviceName) const
{
    const QList<DeviceInfo> list = devices();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].name == deviceName)
            return i;
    }
    return -1;
}

int PageSource::findDeviceByDisplayName(const QString& displayName) const
{
    const QList<DeviceInfo> list = devices();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].displayName() == displayName)
            return i;
    }
    return -1;
}

int PageSource::selectStartDevice(const QString& storedDevice, const QString& scannerName)
{
    // The stored backend name wins; only when it is empty or not listed is the display name tried.
    int index = storedDevice.isEmpty() ? -1 : findDevice(storedDevice);
    if (index < 0 && !scannerName.isEmpty())
        index = findDeviceByDisplayName(scannerName);
    // The result of setCurrentDevice is not checked; whatever device is current afterwards is
    // returned.
    setCurrentDevice(index);
    return currentDevice();
}

bool PageSource::fail(const QString& reason)
{
    m_lastError = reason;
    return false;
}

bool PageSource::runOptionsDialog()
{
    // True with the flag off or no dialog installed, so acquire goes straight on.
    if (!m_showUI || !m_optionsDialog)
        return true;
    return m_optionsDialog(*this);
}

} // namespace scanner
