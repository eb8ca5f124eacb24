#pragma once
// The page source on SANE. sane_init runs once per process (the first
// SaneSource made); SANE_CONFIG_DIR must be set before that. The device list
// is copied, so it stays valid whatever SANE does with its own.
//
// Capabilities: 24 selects the feeder whenever the device has one, its
// double-sided form for 1 (a "source" value naming Duplex, "adf-mode" Duplex,
// or a "duplex" option) and its single-sided form for 0; a feeder without a
// double-sided form refuses 1 and stays on the feeder, single-sided.
// 11 and 12 set the x and y resolution ("resolution" where the device has no
// separate active ones), snapped to what the device offers. 6 sets the mode:
// 0 line art (grey at depth 1 where there is no line art), 1 grey, 2 colour.
// The acquisition settings have no meaning on SANE and are only kept.
// A SANE backend may keep option values between a close and the next open
// for as long as the process runs; the settings a device had at its first
// opening are kept (per device, for the process) so that every scan can start
// from them again.
#include "scanner/PageSource.h"

#include <sane/sane.h>

#include <memory>
#include <vector>

namespace scanner {

class SanePageAssembler;

class SaneSource : public PageSource {
public:
    SaneSource();
    ~SaneSource() override;
    SaneSource(const SaneSource&) = delete;
    SaneSource& operator=(const SaneSource&) = delete;

    QList<DeviceInfo> devices() const override { return m_devices; }
    void refreshDevices() override;
    int currentDevice() const override { return m_current; }
    bool setCurrentDevice(int index) override;

    bool open() override;
    void close() override;
    bool isOpen() const override { return m_handle != nullptr; }

    bool setCapability(int code, double value) override;
    bool restoreStartSettings() override;
    void setAcquisitionSettings(int first, bool second) override;
    QList<DeviceOption> mainOptions() override;
    bool setOption(const QString& name, const QString& value) override;
    AcquireOutcome acquire(const PageCallback& onPage) override;

    // The option's value as text ("" when the device has no such active
    // option); numbers without trailing zeros.
    QString optionValue(const QString& name);

private:
    int optionIndex(const char* name) const;
    const SANE_Option_Descriptor* descriptor(int index) const;
    bool setNumber(int index, double value);
    bool setText(int index, const QString& value);
    bool setBool(int index, bool value);
    double numberValue(int index) const;
    QStringList textChoices(int index) const;
    bool setDuplex(bool duplex);
    bool setResolution(int code, double dpi);
    bool setPixelType(int type);
    bool feederSelected();
    int resolutionFor(const char* axis) const;
    bool readPage(SanePageAssembler& assembler, SANE_Status& status);
    void keepStartSettings();
    QByteArray rawValue(int index) const;

    QList<DeviceInfo> m_devices;
    int m_current = -1;
    SANE_Handle m_handle = nullptr;
    bool m_acquiring = false;
    bool m_closeRequested = false;
    int m_settingFirst = 0;
    bool m_settingSecond = false;
    std::vector<SANE_Byte> m_buffer;
};

// Makes a SaneSource: what the program start installs as the workspace's
// page source factory.
std::unique_ptr<PageSource> makeSaneSource();

} // namespace scanner
