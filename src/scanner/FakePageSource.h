#pragma once
// A scripted page source for tests: the pages it delivers, whether it has a
// duplex unit, a failure after page k with a status text, capabilities it
// refuses; every call that changes or uses the source is recorded in order:
//   "setCurrentDevice(0)", "refreshDevices", "setShowUI(true)", "open",
//   "close", "setCapability(24,1)", "setAcquisitionSettings(4,false)",
//   "acquire", "optionsDialog", "setOption(source,Flatbed)",
//   "restoreStartSettings".
// Numbers are written as QString::number writes them ("200", "0.5").
#include "scanner/PageSource.h"

#include <map>
#include <vector>

namespace scanner {

class FakePageSource : public PageSource {
public:
    // One device, "fake:0" ("Tessaroll" "Fake Scanner"), current.
    FakePageSource();
    explicit FakePageSource(QList<DeviceInfo> devices, int current = 0);

    // --- the script ---
    void setDevices(QList<DeviceInfo> devices, int current);
    // Pages delivered by every acquire(), each as a copy, in this order.
    void setPages(std::vector<imaging::PixHandle> pages);
    void addPage(imaging::PixHandle page);
    // Without a duplex unit, setCapability(24, 1) fails (and the source scans
    // single-sided, as a real feeder would).
    void setDuplexSupported(bool on) { m_duplexSupported = on; }
    // After delivering k pages, the acquisition fails with statusText
    // (k may equal the number of pages: the jam is on the next sheet).
    void failAfter(int k, const QString& statusText);
    void setOpenFails(bool on, const QString& reason = QStringLiteral("the scanner does not answer"));
    // setCapability(code, ...) fails for this code.
    void refuseCapability(int code) { m_refused.push_back(code); }
    // The options offered to the options dialog.
    void setMainOptions(QList<DeviceOption> options)
    {
        m_options = options;
        m_startOptions = std::move(options);
    }

    // --- what happened ---
    const QStringList& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    // Capabilities accepted so far (code → value), kept across close/open
    // until restoreStartSettings().
    const std::map<int, double>& capabilities() const { return m_caps; }
    bool duplexOn() const { return m_duplexOn; }
    int acquisitionFirst() const { return m_settingFirst; }
    bool acquisitionSecond() const { return m_settingSecond; }

    // --- PageSource ---
    QList<DeviceInfo> devices() const override { return m_devices; }
    void refreshDevices() override;
    int currentDevice() const override { return m_current; }
    bool setCurrentDevice(int index) override;
    bool open() override;
    void close() override;
    bool isOpen() const override { return m_open; }
    void setShowUI(bool on) override;
    bool setCapability(int code, double value) override;
    // Forgets every capability and option value set since the script.
    bool restoreStartSettings() override;
    void setAcquisitionSettings(int first, bool second) override;
    QList<DeviceOption> mainOptions() override { return m_options; }
    bool setOption(const QString& name, const QString& value) override;
    AcquireOutcome acquire(const PageCallback& onPage) override;

private:
    QList<DeviceInfo> m_devices;
    int m_current = -1;
    bool m_open = false;
    bool m_openFails = false;
    QString m_openFailure;
    bool m_duplexSupported = false;
    bool m_duplexOn = false;
    int m_failAfter = -1;
    QString m_failText;
    std::vector<int> m_refused;
    std::vector<imaging::PixHandle> m_pages;
    QList<DeviceOption> m_options;
    QList<DeviceOption> m_startOptions;
    std::map<int, double> m_caps;
    int m_settingFirst = 0;
    bool m_settingSecond = false;
    QStringList m_calls;
};

} // namespace scanner
