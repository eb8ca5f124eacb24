#pragma once
// The page source of a program that was given none: no devices, and every
// open, capability and acquisition fails with the same reason, so the
// workspace shows and logs its usual "no scanner" outcome instead of
// scanning from a device nobody chose.
#include "scanner/PageSource.h"

namespace scanner {

class NoPageSource : public PageSource {
public:
    // The reason every failing operation leaves in lastError().
    static inline const QString kReason = QStringLiteral("no page source installed");

    QList<DeviceInfo> devices() const override { return {}; }
    void refreshDevices() override { }
    int currentDevice() const override { return -1; }
    // Only "none" (-1) is accepted.
    bool setCurrentDevice(int index) override;
    bool open() override { return fail(kReason); }
    void close() override { }
    bool isOpen() const override { return false; }
    bool setCapability(int code, double value) override;
    bool restoreStartSettings() override { return fail(kReason); }
    void setAcquisitionSettings(int first, bool second) override;
    QList<DeviceOption> mainOptions() override { return {}; }
    bool setOption(const QString& name, const QString& value) override;
    AcquireOutcome acquire(const PageCallback& onPage) override;
};

} // namespace scanner
