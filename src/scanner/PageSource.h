#pragma once
// The scanning control as the workspace sees it: a list of devices, one
// current device, open and close, capabilities set by the control's own codes,
// and an acquisition that hands over one page image per delivered page.
// Windows and the workspace talk to this interface only, never to SANE.
//
// Every operation runs on the user-interface thread. An operation that fails
// returns false (or an empty result) and leaves its reason in lastError(),
// which the caller writes to its log; nothing here shows a box or logs.
#include "imaging/PixHandle.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace scanner {

// Capability codes of the scanning control, with the values it takes.
namespace cap {
// 1 double-sided, 0 single-sided; selects the feeder whenever there is one.
constexpr int Duplex = 24;
// Dots per inch, snapped to what the device offers.
constexpr int XResolution = 11;
constexpr int YResolution = 12;
// One of the pixel types below.
constexpr int PixelType = 6;
namespace pixel {
constexpr int LineArt = 0; // 1 bit
constexpr int Grey = 1;
constexpr int Colour = 2;
} // namespace pixel
} // namespace cap

struct DeviceInfo {
    QString name; // the backend's device name, e.g. "test:0"; stable across runs
    QString vendor;
    QString model;
    QString type;
    // What the operator sees: vendor and model.
    QString displayName() const;
};

// One of the device's main settings (source, mode, resolution), as data for
// our own options dialog. A choice option lists its values; a number option
// has a range (step 0: any value in it).
struct DeviceOption {
    enum class Kind { Choice, Number };
    QString name; // the option's name as the device knows it ("source", "mode", "resolution")
    QString title; // the device's own caption for it
    Kind kind = Kind::Choice;
    QStringList choices;
    double minimum = 0;
    double maximum = 0;
    double step = 0;
    QString value; // the current value as text
};

struct AcquireOutcome {
    enum class End {
        NoMorePages, // the feeder ran empty, or the one flatbed page came
        Cancelled, // the page callback, the options dialog or the device stopped it
        Failed, // the device failed (jam, cover open, I/O ...); see statusText
    };
    End end = End::NoMorePages;
    // The device's status text for a failure ("Document feeder jammed"), else "".
    QString statusText;
    // Pages handed to the callback. A page that was only partly read is never
    // handed over and not counted.
    int pagesDelivered = 0;
};

class PageSource {
public:
    // Takes the page over. Return false to stop the acquisition after it.
    using PageCallback = std::function<bool(imaging::PixHandle page)>;
    // Our own options dialog, shown by acquire() before the first page when
    // the driver-dialog flag is set. It reads mainOptions() and changes them
    // through setOption(); returning false cancels the acquisition.
    using OptionsDialog = std::function<bool(PageSource& source)>;

    virtual ~PageSource();

    // The devices as last listed; refreshDevices() lists them again (the
    // current device is kept when it is still there, by name).
    virtual QList<DeviceInfo> devices() const = 0;
    virtual void refreshDevices() = 0;
    // Position of the current device in devices(), -1 for none.
    virtual int currentDevice() const = 0;
    // Makes devices()[index] current (closing another open device); -1 for none.
    virtual bool setCurrentDevice(int index) = 0;
    // Display name of devices()[index]; "" for an index out of range.
    QString sourceName(int index) const;
    // Index of the device with that backend name, or -1.
    int findDevice(const QString& deviceName) const;
    // Index of the first device whose display name is that text, or -1.
    int findDeviceByDisplayName(const QString& displayName) const;
    // The current device when the workspace loads its settings: the stored
    // device (backend name) when it is listed, else the first whose display
    // name is the stored scanner name, else none. Returns currentDevice().
    int selectStartDevice(const QString& storedDevice, const QString& scannerName);

    // Opens the current device; true at once when it is already open.
    virtual bool open() = 0;
    // Closes the current device; harmless when nothing is open.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // The driver-dialog flag: when set, acquire() first shows the options
    // dialog (when one is installed); the operator's choices there win over
    // the capabilities set before.
    bool showUI() const { return m_showUI; }
    virtual void setShowUI(bool on) { m_showUI = on; }
    void setOptionsDialog(OptionsDialog dialog) { m_optionsDialog = std::move(dialog); }

    // Sets one capability on the open device. False (with lastError()) when
    // the device has no such capability or refuses the value; a refused
    // double-sided request still leaves the feeder selected, single-sided.
    virtual bool setCapability(int code, double value) = 0;
    // Puts the open device back to the settings it had when this process
    // first opened it (source, feeder mode, scan mode, depth, resolution), so
    // every scan starts from them, as after a restart, and sets its own
    // capabilities over them: nothing one scan set carries over to the next.
    // False (with lastError()) when a setting could not be put back.
    virtual bool restoreStartSettings() = 0;
    // The two acquisition settings written before each acquisition (4, false).
    virtual void setAcquisitionSettings(int first, bool second) = 0;

    // The device's main settings, for the options dialog; the device must be open.
    virtual QList<DeviceOption> mainOptions() = 0;
    virtual bool setOption(const QString& name, const QString& value) = 0;

    // Scans from the open device: a feeder until it runs empty, a flatbed one
    // page. Calls onPage once per complete page, on this thread, and returns
    // after the last one.
    virtual AcquireOutcome acquire(const PageCallback& onPage) = 0;

    // Reason of the last failure, for the log.
    QString lastError() const { return m_lastError; }

protected:
    bool fail(const QString& reason);
    void clearError() { m_lastError.clear(); }
    // Runs the options dialog when the flag is set and one is installed;
    // false when the operator cancelled it.
    bool runOptionsDialog();

private:
    bool m_showUI = false;
    OptionsDialog m_optionsDialog;
    QString m_lastError;
};

} // namespace scanner
