/*
 * Plays back a scripted scanner. Each PageSource call first appends its text to m_calls, so a call
 * that then fails is still recorded. m_open is dropped by close, by switching device, or by a
 * device list with no valid current entry. Capabilities accumulate in m_caps until
 * restoreStartSettings. acquire needs an open source and hands over copies of m_pages, so every
 * acquire repeats the same pages.
 */
#include "scanner/FakePageSource.h"

#include "platform/MessagePump.h"

#include <algorithm>

namespace scanner {

FakePageSource::FakePageSource()
    : FakePageSource({ DeviceInfo { QStringLiteral("fake:0"), QStringLiteral("Tessaroll"),
                         QStringLiteral("Fake Scanner"), QStringLiteral("virtual device") } },
        0)
{
}

FakePageSource::FakePageSource(QList<DeviceInfo> devices, int current)
{
    setDevices(std::move(devices), current);
}

void FakePageSource::setDevices(QList<DeviceInfo> devices, int current)
{
    m_devices = std::move(devices);
    // A position outside the list means no current device, and then nothing stays open: two
    // devices with current 2 give -1.
    m_current = current >= 0 && current < m_devices.size() ? current : -1;
    if (m_current < 0)
        m_open = false;
}

void FakePageSource::setPages(std::vector<imaging::PixHandle> pages)
{
    m_pages = std::move(pages);
}

void FakePageSource::addPage(imaging::PixHandle page)
{
    m_pages.push_back(std::move(page));
}

void FakePageSource::failAfter(int k, const QString& statusText)
{
    m_failAfter = k;
    m_failText = statusText;
}

void FakePageSource::setOpenFails(bool on, const QString& reason)
{
    m_openFails = on;
    m_openFailure = reason;
}

void FakePageSource::refreshDevices()
{
    m_calls << QStringLiteral("refreshDevices");
}

bool FakePageSource::setCurrentDevice(int index)
{
    m_calls << QStringLiteral("setCurrentDevice(%1)").arg(index);
    clearError();
    // -1 passes this test and makes no device current.
    if (index < -1 || index >= m_devices.size())
        return fail(QStringLiteral("no scanner at position %1").arg(index));
    // Choosing another device closes the open one; choosing the same one keeps it open.
    if (index != m_current)
        m_open = false;
    m_current = index;
    return true;
}

bool FakePageSource::open()
{
    m_calls << QStringLiteral("open");
    clearError();
    // An open source answers true before the other tests, so setOpenFails called after opening
    // does not affect it.
    if (m_open)
        return true;
    if (m_current < 0)
        return fail(QStringLiteral("no scanner is chosen"));
    if (m_openFails)
        return fail(m_openFailure);
    m_open = true;
    return true;
}

void FakePageSource::close()
{
    m_calls << QStringLiteral("close");
    m_open = false;
}

void FakePageSource::setShowUI(bool on)
{
    m_calls << QStringLiteral("setShowUI(%1)").arg(on ? QStringLiteral("true") : QStringLiteral("false"));
    PageSource::setShowUI(on);
}

bool FakePageSource::setCapability(int code, double value)
{
    m_calls << QStringLiteral("setCapability(%1,%2)").arg(code).arg(QString::number(value));
    clearError();
    if (!m_open)
        return fail(QStringLiteral("the scanner is not open"));
    // Refused codes are tested before the switch, so refuseCapability also turns away codes the
    // switch would accept.
    if (std::find(m_refused.begin(), m_refused.end(), code) != m_refused.end())
        return fail(QStringLiteral("capability %1 is not supported").arg(code));
    switch (code) {
    case cap::Duplex:
        // Set before the refusal below, so a refused duplex request leaves duplexOn false; the
        // early return also keeps that code out of m_caps.
        m_duplexOn = value == 1 && m_duplexSupported;
        if (value == 1 && !m_duplexSupported)
            return fail(QStringLiteral("the scanner's document feeder scans single-sided only"));
        break;
    case cap::XResolution:
    case cap::YResolution:
    case cap::PixelType:
        break;
    default:
        return fail(QStringLiteral("capability %1 is not supported").arg(code));
    }
    m_caps[code] = value;
    return true;
}

bool FakePageSource::restoreStartSettings()
{
    m_calls << QStringLiteral("restoreStartSettings");
    clearError();
    if (!m_open)
        return fail(QStringLiteral("the scanner is not open"));
    // Capabilities and option values return to what the script set; the open state, the device and
    // the acquisition settings stay.
    m_caps.clear();
    m_duplexOn = false;
    m_options = m_startOptions;
    return true;
}

void FakePageSource::setAcquisitionSettings(int first, bool second)
{
    m_calls << QStringLiteral("setAcquisitionSettings(%1,%2)")
                   .arg(first)
                   .arg(second ? QStringLiteral("true") : QStringLiteral("false"));
    m_settingFirst = first;
    m_settingSecond = second;
}

bool FakePageSource::setOption(const QString& name, const QString& value)
{
    m_calls << QStringLiteral("setOption(%1,%2)").arg(name, value);
    clearError();
    for (DeviceOption& o : m_options) {
        if (o.name == name) {
            // Only a choice option checks the value; a number option accepts any text.
            if (o.kind == DeviceOption::Kind::Choice && !o.choices.contains(value))
                return fail(QStringLiteral("%1 has no value \"%2\"").arg(name, value));
            o.value = value;
            return true;
        }
    }
    return fail(QStringLiteral("the scanner has no option %1").arg(name));
}

AcquireOutcome FakePageSource::acquire(const PageCallback& onPage)
{
    m_calls << QStringLiteral("acquire");
    clearError();
    AcquireOutcome out;
    if (!m_open) {
        out.end = AcquireOutcome::End::Failed;
        out.statusText = QStringLiteral("the scanner is not open");
        fail(out.statusText);
        return out;
    }
    // "optionsDialog" is recorded whenever the flag is set, even when no dialog is installed and
    // runOptionsDialog lets the scan go on at once.
    if (showUI()) {
        m_calls << QStringLiteral("optionsDialog");
        if (!runOptionsDialog()) {
            out.end = AcquireOutcome::End::Cancelled;
            return out;
        }
    }
    // Runs one step past the last page, so failAfter equal to the page count still fires. With
    // three pages and failAfter(2), pages 0 and 1 are delivered and the outcome is Failed with
    // pagesDelivered 2. failAfter(5) with three pages never fires.
    for (std::size_t i = 0; i <= m_pages.size(); ++i) {
        if (m_failAfter >= 0 && static_cast<int>(i) == m_failAfter) {
            out.end = AcquireOutcome::End::Failed;
            out.statusText = m_failText;
            fail(m_failText);
            return out;
        }
        if (i == m_pages.size())
            break;
        // Counted before the callback, so a page at which the callback stops is included; without
        // a callback, pages are counted but handed to no one.
        ++out.pagesDelivered;
        if (onPage && !onPage(m_pages[i].copy())) {
            out.end = AcquireOutcome::End::Cancelled;
            return out;
        }
        // Lets queued events be processed between pages.
        platform::pumpMessages();
    }
    out.end = AcquireOutcome::End::NoMorePages;
    return out;
}

} // namespace scanner
