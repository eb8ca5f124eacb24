/*
 * Wraps one SANE device as a page source: it lists the devices, opens the chosen one, and turns
 * the capability requests for double-sided feeding, resolution and pixel type into settings of the
 * device's named options. The first time a device is opened in the process, it records the raw
 * values of a few options so they can be put back later. acquire runs the options dialog, then
 * loops over sane_start, readPage and SanePageAssembler::takePage, handing each page to the
 * callback. Reading pumps messages, so close and refreshDevices can be called from inside a scan;
 * m_acquiring and m_closeRequested make them wait until the scan has ended.
 */
#include "scanner/SaneSource.h"

#include "platform/MessagePump.h"
#include "scanner/SanePageAssembler.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <sane/saneopts.h>

namespace scanner {

namespace {

// The options the capabilities change, in the order they are put back (the
// source and the mode decide which of the others are active).
const char* const kStartOptions[]
    = { SANE_NAME_SCAN_SOURCE, "adf-mode", "duplex", SANE_NAME_SCAN_MODE, SANE_NAME_BIT_DEPTH,
          SANE_NAME_SCAN_RESOLUTION, SANE_NAME_SCAN_X_RESOLUTION, SANE_NAME_SCAN_Y_RESOLUTION };

// Per device name: each option's raw value at the device's first opening in
// this process. SANE lives once per process, and so do these.
std::map<QString, std::vector<std::pair<QByteArray, QByteArray>>>& startSettings()
{
    // A function-local static, built on first use and shared by every SaneSource in the process.
    static std::map<QString, std::vector<std::pair<QByteArray, QByteArray>>> m;
    return m;
}

// call_once runs sane_init one time only. A failed status is kept in g_initStatus and returned on
// every later call, with no retry.
std::once_flag g_initOnce;
SANE_Status g_initStatus = SANE_STATUS_GOOD;
// Set at process exit, once sane_exit has run, so a later close skips sane_close on a handle that
// belongs to a library that has already exited.
bool g_exited = false;

// Registered with atexit only when sane_init succeeded, so sane_exit is never called without an
// init.
void exitSane()
{
    g_exited = true;
    sane_exit();
}

bool ensureInit()
{
    std::call_once(g_initOnce, [] {
        SANE_Int version = 0;
        // The version is not used afterwards, and no authorisation callback is passed.
        g_initStatus = sane_init(&version, nullptr);
        if (g_initStatus == SANE_STATUS_GOOD)
            std::atexit(exitSane);
    });
    return g_initStatus == SANE_STATUS_GOOD;
}

QString statusText(SANE_Status status)
{
    return QString::fromUtf8(sane_strstatus(status));
}

QString fromSane(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// A lowercase substring test: "ADF Front" and "Duplex" count as feeder values, "Flatbed" does not.
// Every duplex value is also a feeder value.
bool isFeederValue(const QString& value)
{
    const QString v = value.toLower();
    return v.contains(QLatin1String("adf")) || v.contains(QLatin1String("feeder"))
        || v.contains(QLatin1String("duplex")) || v.contains(QLatin1String("automatic document"));
}

bool isDuplexValue(const QString& value)
{
    return value.contains(QLatin1String("duplex"), Qt::CaseInsensitive);
}

// The first choice matching one of the names, ignoring case.
QString findChoice(const QStringList& choices, std::initializer_list<const char*> names)
{
    // The order of names comes first: the first name that any choice matches wins, even if another
    // name matches an earlier choice. The result is empty when nothing matches.
    for (const char* n : names) {
        for (const QString& c : choices) {
            if (c.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                return c;
        }
    }
    return {};
}

bool isNumberType(SANE_Value_Type type)
{
    return type == SANE_TYPE_INT || type == SANE_TYPE_FIXED;
}

double toDouble(SANE_Value_Type type, SANE_Word word)
{
    // SANE_FIXED words are 16.16 fixed point, so SANE_UNFIX of 98304 gives 1.5.
    return type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : static_cast<double>(word);
}

SANE_Word toWord(SANE_Value_Type type, double value)
{
    // Integer options are rounded to the nearest whole number, so 299.6 becomes 300.
    return type == SANE_TYPE_FIXED ? SANE_FIX(value) : static_cast<SANE_Word>(std::lround(value));
}

QString numberText(double value)
{
    // Ten significant digits with no trailing zeros: 300 gives "300" and 0.5 gives "0.5".
    return QString::number(value, 'g', 10);
}

} // namespace

std::unique_ptr<PageSource> makeSaneSource()
{
    return std::make_unique<SaneSource>();
}

// The read buffer that readPage passes to each sane_read call. One call returns at most 256 KiB.
SaneSource::SaneSource()
    : m_buffer(256 * 1024)
{
    // A failure here is recorded through fail and not thrown, so the object is built even when
    // SANE cannot start.
    refreshDevices();
}

SaneSource::~SaneSource()
{
    close();
}

void SaneSource::refreshDevices()
{
    clearError();
    // The current device is remembered by name, so it can be found again after the new list
    // changes the order or drops it.
    const QString currentName = m_current >= 0 ? m_devices[m_current].name : QString();
    m_devices.clear();
    if (!ensureInit()) {
        m_current = -1;
        fail(QStringLiteral("sane_init: ") + statusText(g_initStatus));
        return;
    }
    const SANE_Device** list = nullptr;
    // SANE_FALSE asks for network devices as well as local ones.
    const SANE_Status s = sane_get_devices(&list, SANE_FALSE);
    if (s != SANE_STATUS_GOOD) {
        fail(QStringLiteral("sane_get_devices: ") + statusText(s));
        list = nullptr;
    }
    for (int i = 0; list && list[i]; ++i) {
        m_devices.append(DeviceInfo { fromSane(list[i]->name), fromSane(list[i]->vendor),
            fromSane(list[i]->model), fromSane(list[i]->type) });
    }
    // An empty name means no device was chosen, and then the index stays -1.
    m_current = currentName.isEmpty() ? -1 : findDevice(currentName);
    if (m_current < 0 && m_handle && !m_acquiring)
        close(); // the open device is gone
}

bool SaneSource::setCurrentDevice(int index)
{
    clearError();
    // -1 is accepted and means no device.
    if (index < -1 || index >= m_devices.size())
        return fail(QStringLiteral("no scanner at position %1").arg(index));
    if (index == m_current)
        return true;
    if (m_acquiring)
        return fail(QStringLiteral("a scan is running"));
    // Any open handle of the previous device is released first. The new one is only opened by a
    // later call to open.
    close();
    m_current = index;
    return true;
}

bool SaneSource::open()
{
    clearError();
    if (m_handle)
        return true;
    if (m_current < 0)
        return fail(QStringLiteral("no scanner is chosen"));
    if (!ensureInit())
        return fail(QStringLiteral("sane_init: ") + statusText(g_initStatus));
    const QByteArray name = m_devices[m_current].name.toUtf8();
    SANE_Handle h = nullptr;
    const SANE_Status s = sane_open(name.constData(), &h);
    if (s != SANE_STATUS_GOOD || !h)
        return fail(QStringLiteral("sane_open(%1): %2").arg(m_devices[m_current].name, statusText(s)));
    m_handle = h;
    // Recorded only at the device's first opening in the process. Later openings find the entry
    // and keep the first values.
    keepStartSettings();
    return true;
}

QByteArray SaneSource::rawValue(int index) const
{
    const SANE_Option_Descriptor* d = descriptor(index);
    if (!d || d->size <= 0)
        return {};
    // A buffer of the option's declared size. An empty result for a missing option, a size of zero
    // or a failed read tells keepStartSettings to skip that option.
    QByteArray bytes(d->size, '\0');
    if (sane_control_option(m_handle, index, SANE_ACTION_GET_VALUE, bytes.data(), nullptr)
        != SANE_STATUS_GOOD)
        return {};
    return bytes;
}

void SaneSource::keepStartSettings()
{
    const QString device = m_devices[m_current].name;
    if (startSettings().count(device))
        return;
    std::vector<std::pair<QByteArray, QByteArray>> kept;
    // Kept in the order of kStartOptions, so restoring sets the source and mode before the options
    // whose activity they decide.
    for (const char* name : kStartOptions) {
        const int index = optionIndex(name);
        const SANE_Option_Descriptor* d = descriptor(index);
        if (!d || !SANE_OPTION_IS_SETTABLE(d->cap))
            continue;
        QByteArray value = rawValue(index);
        if (!value.isEmpty())
            kept.emplace_back(QByteArray(name), std::move(value));
    }
    // Stored even when the list is empty, so a device with none of these options is not examined
    // again.
    startSettings()[device] = std::move(kept);
}

bool SaneSource::restoreStartSettings()
{
    clearError();
    if (!m_handle)
        return fail(QStringLiteral("the scanner is not open"));
    if (m_acquiring)
        return fail(QStringLiteral("a scan is running"));
    const auto it = startSettings().find(m_devices[m_current].name);
    if (it == startSettings().end())
        return true;
    QStringList refused;
    for (const auto& [name, value] : it->second) {
        // The index is looked up again for each option, because setting the source or mode earlier
        // in the loop can make options active or inactive.
        const int index = optionIndex(name.constData());
        const SANE_Option_Descriptor* d = descriptor(index);
        // An option that the source or mode put back has made inactive is
        // not in use.
        if (!d || !SANE_OPTION_IS_SETTABLE(d->cap) || d->size != value.size())
            continue;
        QByteArray bytes = value;
        // The info flags are not read. Every value is set from its own saved bytes, whatever they
        // make reload.
        SANE_Int info = 0;
        const SANE_Status s
            = sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, bytes.data(), &info);
        if (s != SANE_STATUS_GOOD)
            refused << fromSane(d->name) + QStringLiteral(": ") + statusText(s);
    }
    // The loop goes on past a refused option, and all refusals are reported together, joined with
    // "; ".
    if (!refused.isEmpty())
        return fail(refused.join(QStringLiteral("; ")));
    return true;
}

void SaneSource::close()
{
    if (!m_handle)
        return;
    if (m_acquiring) {
        // Asked from inside the message pump during a scan: the scan ends
        // after the page being read, and closes the device itself.
        m_closeRequested = true;
        return;
    }
    // At process exit the SANE library is already gone. The handle is still cleared so nothing
    // uses it.
    if (!g_exited)
        sane_close(m_handle);
    m_handle = nullptr;
}

int SaneSource::optionIndex(const char* name) const
{
    if (!m_handle)
        return -1;
    // Option 0 holds the option count in SANE, so the search starts at 1 and ends at the first
    // null descriptor. A matching option that is inactive gives -1.
    for (int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(m_handle, i);
        if (!d)
            return -1;
        if (d->name && std::strcmp(d->name, name) == 0 && SANE_OPTION_IS_ACTIVE(d->cap))
            return i;
    }
}

const SANE_Option_Descriptor* SaneSource::descriptor(int index) const
{
    // Index 0 and negative indices give null, so a -1 from optionIndex makes each caller's
    // descriptor check fail.
    return index > 0 && m_handle ? sane_get_option_descriptor(m_handle, index) : nullptr;
}

bool SaneSource::setNumber(int index, double value)
{
    const SANE_Option_Descriptor* d = descriptor(index);
    if (!d || !isNumberType(d->type) || !SANE_OPTION_IS_SETTABLE(d->cap))
        return fail(QStringLiteral("the option cannot take a number"));
    const SANE_Value_Type t = d->type;
    double v = value;
    // The value is clamped and then snapped to the quantisation step. With a range of 50 to 600
    // and a step of 25, a value of 310 gives round(260/25)=10, so 50+250=300.
    if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range) {
        const double lo = toDouble(t, d->constraint.range->min);
        const double hi = toDouble(t, d->constraint.range->max);
        const double q = toDouble(t, d->constraint.range->quant);
        v = std::clamp(v, lo, hi);
        if (q > 0)
            v = std::clamp(lo + std::round((v - lo) / q) * q, lo, hi);
    } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list) {
        // word_list[0] holds the count, and the choices follow it. The nearest choice wins, and on
        // a tie the earlier one stays. With {75,150,300,600}, a value of 200 gives 150, at
        // distance 50 against 100.
        const SANE_Word* list = d->constraint.word_list;
        double best = v;
        double bestDistance = -1;
        for (int i = 1; i <= list[0]; ++i) {
            const double c = toDouble(t, list[i]);
            if (bestDistance < 0 || std::fabs(c - v) < bestDistance) {
                best = c;
                bestDistance = std::fabs(c - v);
            }
        }
        v = best;
    }
    // Array options such as per-channel values get the same word in each element, and a scalar
    // option gets one word.
    const int count = std::max<int>(1, d->size / static_cast<int>(sizeof(SANE_Word)));
    std::vector<SANE_Word> words(count, toWord(t, v));
    SANE_Int info = 0;
    const SANE_Status s = sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, words.data(), &info);
    if (s != SANE_STATUS_GOOD)
        return fail(QStringLiteral("%1 = %2: %3").arg(fromSane(d->name), numberText(v), statusText(s)));
    return true;
}

bool SaneSource::setText(int index, const QString& value)
{
    const SANE_Option_Descriptor* d = descriptor(index);
    if (!d || d->type != SANE_TYPE_STRING || !SANE_OPTION_IS_SETTABLE(d->cap))
        return fail(QStringLiteral("the option cannot take a text"));
    QString chosen = value;
    if (d->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
        chosen.clear();
        // The match ignores case, and the device's own spelling is sent. If two choices differ
        // only in case, the later one is used.
        for (const QString& c : textChoices(index)) {
            if (c.compare(value, Qt::CaseInsensitive) == 0)
                chosen = c;
        }
        if (chosen.isEmpty())
            return fail(QStringLiteral("%1 has no value \"%2\"").arg(fromSane(d->name), value));
    }
    QByteArray bytes = chosen.toUtf8();
    // The text and its terminating NUL must fit within the option's size. The rest of the buffer
    // is filled with zeros.
    if (bytes.size() >= d->size)
        return fail(QStringLiteral("%1: value too long").arg(fromSane(d->name)));
    bytes.resize(d->size, '\0');
    SANE_Int info = 0;
    const SANE_Status s = sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, bytes.data(), &info);
    if (s != SANE_STATUS_GOOD)
        return fail(QStringLiteral("%1 = %2: %3").arg(fromSane(d->name), chosen, statusText(s)));
    return true;
}

bool SaneSource::setBool(int index, bool value)
{
    const SANE_Option_Descriptor* d = descriptor(index);
    if (!d || d->type != SANE_TYPE_BOOL || !SANE_OPTION_IS_SETTABLE(d->cap))
        return fail(QStringLiteral("the option cannot take yes or no"));
    SANE_Bool b = value ? SANE_TRUE : SANE_FALSE;
    SANE_Int info = 0;
    const SANE_Status s = sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, &b, &info);
    if (s != SANE_STATUS_GOOD)
        return fail(QStringLiteral("%1: %2").arg(fromSane(d->name), statusText(s)));
    return true;
}

double SaneSource::numberValue(int index) const
{
    const SANE_Option_Descriptor* d = descriptor(index);
    // An option smaller than one word reads as 0. For an array option, only the first element is
    // returned.
    if (!d || !isNumberType(d->type) || d->size < static_cast<SANE_Int>(sizeof(SANE_Word)))
        return 0;
    std::vector<SANE_Word> words(d->size / sizeof(SANE_Word));
    if (sane_control_option(m_handle, index, SANE_ACTION_GET_VALUE, words.data(), nullptr)
        != SANE_STATUS_GOOD)
        return 0;
    return toDouble(d->type, words[0]);
}

QStringList SaneSource::textChoices(int index) const
{
    QStringList out;
    const SANE_Option_Descriptor* d = descriptor(index);
    if (d && d->constraint_type == SANE_CONSTRAINT_STRING_LIST && d->constraint.string_list) {
        for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s)
            out.append(fromSane(*s));
    }
    return out;
}

QString SaneSource::optionValue(const QString& name)
{
    const int index = optionIndex(name.toUtf8().constData());
    const SANE_Option_Descriptor* d = descriptor(index);
    if (!d)
        return {};
    if (isNumberType(d->type))
        return numberText(numberValue(index));
    // At least one word, plus one extra zero byte, so a string value that fills its whole size
    // still ends with a NUL.
    std::vector<char> bytes(
        static_cast<std::size_t>(std::max<SANE_Int>(d->size, sizeof(SANE_Word))) + 1, '\0');
    if (sane_control_option(m_handle, index, SANE_ACTION_GET_VALUE, bytes.data(), nullptr)
        != SANE_STATUS_GOOD)
        return {};
    if (d->type == SANE_TYPE_BOOL) {
        SANE_Bool b;
        std::memcpy(&b, bytes.data(), sizeof b);
        return b ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (d->type == SANE_TYPE_STRING)
        return QString::fromUtf8(bytes.data());
    // Options of other types, such as buttons and groups, give an empty text.
    return {};
}

bool SaneSource::setCapability(int code, double value)
{
    clearError();
    if (!m_handle)
        return fail(QStringLiteral("the scanner is not open"));
    if (m_acquiring)
        return fail(QStringLiteral("a scan is running"));
    switch (code) {
    case cap::Duplex:
        // Only exactly 0 or 1 is accepted. A value such as 0.5 is refused, not rounded.
        if (value != 0 && value != 1)
            return fail(QStringLiteral("double-sided takes 0 or 1"));
        return setDuplex(value == 1);
    case cap::XResolution:
    case cap::YResolution:
        return setResolution(code, value);
    case cap::PixelType:
        // The incoming double is compared exactly with the three pixel-type codes.
        if (value != cap::pixel::LineArt && value != cap::pixel::Grey && value != cap::pixel::Colour)
            return fail(QStringLiteral("pixel type %1 is not 0, 1 or 2").arg(numberText(value)));
        return setPixelType(static_cast<int>(value));
    default:
        return fail(QStringLiteral("capability %1 is not supported").arg(code));
    }
}

bool SaneSource::setDuplex(bool duplex)
{
    // Among the feeder choices of the source option, it keeps the first double-sided and the first
    // single-sided value. With {"Flatbed","ADF Front","ADF Duplex"}, those are "ADF Duplex" and
    // "ADF Front".
    const int source = optionIndex(SANE_NAME_SCAN_SOURCE);
    const QStringList choices = textChoices(source);
    QString duplexValue;
    QString simplexValue;
    for (const QString& c : choices) {
        if (!isFeederValue(c))
            continue;
        if (isDuplexValue(c)) {
            if (duplexValue.isEmpty())
                duplexValue = c;
        } else if (simplexValue.isEmpty()) {
            simplexValue = c;
        }
    }
    // With no feeder, asking for single-sided succeeds and changes nothing, so a flatbed stays as
    // it is.
    if (duplexValue.isEmpty() && simplexValue.isEmpty())
        return duplex ? fail(QStringLiteral("the scanner has no document feeder for double-sided scanning"))
                      : true;
    const int adfMode = optionIndex("adf-mode");
    const int duplexOption = optionIndex("duplex");
    // Some devices choose double-sided through a separate adf-mode list or a yes/no duplex option,
    // not through the source. Both are looked for.
    const QString adfDuplex = findChoice(textChoices(adfMode), { "Duplex" });
    const QString adfSimplex = findChoice(textChoices(adfMode), { "Simplex" });
    if (duplex && !duplexValue.isEmpty())
        return setText(source, duplexValue);
    // The feeder's own value; a feeder that only has a double-sided value
    // keeps it and is made single-sided by its other options, if any.
    const QString feeder = simplexValue.isEmpty() ? duplexValue : simplexValue;
    if (!setText(source, feeder))
        return false;
    if (duplex) {
        if (!adfDuplex.isEmpty())
            return setText(adfMode, adfDuplex);
        // The index is checked to be above 0 before descriptor is dereferenced, because descriptor
        // gives null for -1.
        if (duplexOption > 0 && descriptor(duplexOption)->type == SANE_TYPE_BOOL)
            return setBool(duplexOption, true);
        return fail(QStringLiteral("the scanner's document feeder scans single-sided only"));
    }
    // Going single-sided also resets adf-mode and the yes/no duplex option, where the device has
    // them, so an earlier double-sided setting does not remain.
    if (!adfSimplex.isEmpty() && !setText(adfMode, adfSimplex))
        return false;
    if (duplexOption > 0 && descriptor(duplexOption)->type == SANE_TYPE_BOOL && !setBool(duplexOption, false))
        return false;
    return true;
}

bool SaneSource::setResolution(int code, double dpi)
{
    const char* axis = code == cap::XResolution ? SANE_NAME_SCAN_X_RESOLUTION : SANE_NAME_SCAN_Y_RESOLUTION;
    // If the axis-specific option is missing or inactive, it falls back to the common resolution
    // option, so both axes then set the same option.
    int index = optionIndex(axis);
    if (index < 0)
        index = optionIndex(SANE_NAME_SCAN_RESOLUTION);
    if (index < 0)
        return fail(QStringLiteral("the scanner has no resolution setting"));
    return setNumber(index, dpi);
}

bool SaneSource::setPixelType(int type)
{
    const int mode = optionIndex(SANE_NAME_SCAN_MODE);
    if (mode < 0)
        return fail(QStringLiteral("the scanner has no mode setting"));
    const QStringList modes = textChoices(mode);
    const int depth = optionIndex(SANE_NAME_BIT_DEPTH);
    // Succeeds without setting anything when there is no numeric depth option. When the depth list
    // lacks the wanted value, a depth of 8 is skipped as success, but a depth of 1 fails.
    auto setDepth = [&](int bits) {
        const SANE_Option_Descriptor* d = descriptor(depth);
        if (!d || !isNumberType(d->type))
            return true;
        if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list) {
            bool offered = false;
            for (int i = 1; i <= d->constraint.word_list[0]; ++i)
                offered = offered || toDouble(d->type, d->constraint.word_list[i]) == bits;
            if (!offered)
                return bits != 1 || fail(QStringLiteral("the scanner has no line-art mode"));
        }
        return setNumber(depth, bits);
    };
    if (type == cap::pixel::LineArt) {
        const QString lineart = findChoice(modes,
            { SANE_VALUE_SCAN_MODE_LINEART, "Line Art", "Binary", "Black & White", "Black and White" });
        if (!lineart.isEmpty())
            return setText(mode, lineart);
        const QString grey
            = findChoice(modes, { SANE_VALUE_SCAN_MODE_GRAY, "Grey", "Grayscale", "Greyscale" });
        // Without a line-art mode, line art is made from grey at a depth of 1, which needs both a
        // grey mode and a depth option.
        if (grey.isEmpty() || depth < 0)
            return fail(QStringLiteral("the scanner has no line-art mode"));
        return setText(mode, grey) && setDepth(1);
    }
    const QString wanted = type == cap::pixel::Grey
        ? findChoice(modes, { SANE_VALUE_SCAN_MODE_GRAY, "Grey", "Grayscale", "Greyscale", "True Gray" })
        : findChoice(modes, { SANE_VALUE_SCAN_MODE_COLOR, "Colour", "24bit Color", "Color24" });
    if (wanted.isEmpty())
        return fail(type == cap::pixel::Grey ? QStringLiteral("the scanner has no grey mode")
                                             : QStringLiteral("the scanner has no colour mode"));
    // Eight bits, so a depth of 1 left from a line-art request does not stay.
    return setText(mode, wanted) && setDepth(8);
}

void SaneSource::setAcquisitionSettings(int first, bool second)
{
    m_settingFirst = first;
    m_settingSecond = second;
}

QList<DeviceOption> SaneSource::mainOptions()
{
    QList<DeviceOption> out;
    // Only these three options, and only the ones that are active and settable, appear in the
    // list.
    for (const char* name : { SANE_NAME_SCAN_SOURCE, SANE_NAME_SCAN_MODE, SANE_NAME_SCAN_RESOLUTION }) {
        const int index = optionIndex(name);
        const SANE_Option_Descriptor* d = descriptor(index);
        if (!d || !SANE_OPTION_IS_SETTABLE(d->cap))
            continue;
        DeviceOption o;
        o.name = fromSane(d->name);
        o.title = fromSane(d->title);
        o.value = optionValue(o.name);
        if (d->type == SANE_TYPE_STRING) {
            o.kind = DeviceOption::Kind::Choice;
            o.choices = textChoices(index);
        } else if (isNumberType(d->type)) {
            // A numeric option with a fixed list of values is offered as a choice among its values
            // as text. Any other numeric option is offered as a number, with a range when it has
            // one.
            if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list) {
                o.kind = DeviceOption::Kind::Choice;
                for (int i = 1; i <= d->constraint.word_list[0]; ++i)
                    o.choices.append(numberText(toDouble(d->type, d->constraint.word_list[i])));
            } else {
                o.kind = DeviceOption::Kind::Number;
                if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range) {
                    o.minimum = toDouble(d->type, d->constraint.range->min);
                    o.maximum = toDouble(d->type, d->constraint.range->max);
                    o.step = toDouble(d->type, d->constraint.range->quant);
                }
            }
        } else {
            // Options that are neither text nor numbers are left out.
            continue;
        }
        out.append(o);
    }
    return out;
}

bool SaneSource::setOption(const QString& name, const QString& value)
{
    clearError();
    const int index = optionIndex(name.toUtf8().constData());
    const SANE_Option_Descriptor* d = descriptor(index);
    if (!d)
        return fail(QStringLiteral("the scanner has no option %1").arg(name));
    if (isNumberType(d->type)) {
        bool ok = false;
        const double v = value.toDouble(&ok);
        return ok ? setNumber(index, v) : fail(QStringLiteral("%1: \"%2\" is not a number").arg(name, value));
    }
    if (d->type == SANE_TYPE_BOOL)
        return setBool(index, value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || value == "1");
    return setText(index, value);
}

bool SaneSource::feederSelected()
{
    // Decided from the current scan-source value, with the same substring test that setDuplex
    // uses.
    return isFeederValue(optionValue(QString::fromLatin1(SANE_NAME_SCAN_SOURCE)));
}

int SaneSource::resolutionFor(const char* axis) const
{
    int index = optionIndex(axis);
    if (index < 0)
        index = optionIndex(SANE_NAME_SCAN_RESOLUTION);
    // 0 when the device has no resolution option. A fractional resolution is rounded.
    return index < 0 ? 0 : static_cast<int>(std::lround(numberValue(index)));
}

// Reads every frame of one page after sane_start succeeded; false with the
// status that stopped it.
bool SaneSource::readPage(SanePageAssembler& assembler, SANE_Status& status)
{
    for (;;) {
        SANE_Parameters p;
        // The parameters are fetched again for each frame, since each frame of a three-pass page
        // has its own format.
        status = sane_get_parameters(m_handle, &p);
        if (status != SANE_STATUS_GOOD)
            return false;
        if (!assembler.beginFrame(p)) {
            status = SANE_STATUS_UNSUPPORTED;
            return false;
        }
        for (;;) {
            // Pumping can call close or refreshDevices from the message handlers. While
            // m_acquiring is set, close only marks the request.
            platform::pumpMessages(); // the window stays painted while the device works
            SANE_Int length = 0;
            status = sane_read(m_handle, m_buffer.data(), static_cast<SANE_Int>(m_buffer.size()), &length);
            // Data that comes with a non-good status is still appended before the status is
            // checked.
            if (length > 0)
                assembler.append(m_buffer.data(), static_cast<std::size_t>(length));
            if (status == SANE_STATUS_EOF)
                break;
            if (status != SANE_STATUS_GOOD)
                return false;
        }
        // A complete page returns true with status set to SANE_STATUS_EOF, which acquire treats as
        // success.
        if (p.last_frame)
            return true;
        // A frame that is not the last, such as the red pass of a three-pass scan, needs a new
        // sane_start for the next frame.
        status = sane_start(m_handle);
        if (status != SANE_STATUS_GOOD)
            return false;
    }
}

AcquireOutcome SaneSource::acquire(const PageCallback& onPage)
{
    clearError();
    AcquireOutcome out;
    auto failed = [&](const QString& text) {
        out.end = AcquireOutcome::End::Failed;
        out.statusText = text;
        fail(text);
        return out;
    };
    if (m_acquiring)
        return failed(QStringLiteral("a scan is running"));
    if (!m_handle)
        return failed(QStringLiteral("the scanner is not open"));
    // Cancelling the dialog ends the call as cancelled without starting the device.
    if (!runOptionsDialog()) {
        out.end = AcquireOutcome::End::Cancelled;
        return out;
    }
    // The dialog runs a message loop, so the handle may have been closed while it was open.
    if (!m_handle) // closed by the dialog's owner
        return failed(QStringLiteral("the scanner is not open"));
    m_acquiring = true;
    m_closeRequested = false;
    // One assembler for the whole stack, so its buffers are reused from page to page.
    SanePageAssembler assembler;
    // However the acquisition ends, a page callback that threw included, the
    // device is cancelled and no scan counts as running any more.
    struct EndOfAcquisition {
        SaneSource& self;
        SanePageAssembler& assembler;
        ~EndOfAcquisition()
        {
            assembler.reset();
            if (self.m_handle)
                sane_cancel(self.m_handle);
            self.m_acquiring = false;
            if (self.m_closeRequested) {
                self.m_closeRequested = false;
                self.close();
            }
        }
    } end { *this, assembler };
    // Read once before the first page, so every page of the stack uses the same feeder state and
    // resolution.
    const bool feeder = feederSelected();
    const int xdpi = resolutionFor(SANE_NAME_SCAN_X_RESOLUTION);
    const int ydpi = resolutionFor(SANE_NAME_SCAN_Y_RESOLUTION);
    for (;;) {
        SANE_Status status = sane_start(m_handle);
        // readPage runs only if sane_start succeeded. Otherwise status keeps the start error. An
        // unsupported status from any point in reading is reported as an unreadable format.
        if (status == SANE_STATUS_GOOD && !readPage(assembler, status) && status == SANE_STATUS_UNSUPPORTED) {
            failed(QStringLiteral("the scanner sent a page in a format that cannot be read"));
            break;
        }
        // An empty feeder ends the stack normally, even before the first page when no paper is
        // loaded.
        if (status == SANE_STATUS_NO_DOCS) {
            out.end = AcquireOutcome::End::NoMorePages;
            break;
        }
        if (status == SANE_STATUS_CANCELLED) {
            out.end = AcquireOutcome::End::Cancelled;
            break;
        }
        // SANE_STATUS_EOF is the status of a page that readPage completed.
        if (status != SANE_STATUS_GOOD && status != SANE_STATUS_EOF) {
            failed(statusText(status));
            break;
        }
        imaging::PixHandle page = assembler.takePage(xdpi, ydpi);
        if (!page) {
            failed(QStringLiteral("the page is incomplete or too large for memory"));
            break;
        }
        ++out.pagesDelivered;
        // With no callback the stack goes on. A callback that returns false stops it after this
        // page.
        const bool more = !onPage || onPage(std::move(page));
        // A close requested from the callback or during pumping ends the stack after the current
        // page, and the guard then closes the device.
        if (!more || m_closeRequested) {
            out.end = AcquireOutcome::End::Cancelled;
            break;
        }
        // Without a feeder, one acquisition delivers one page.
        if (!feeder) {
            out.end = AcquireOutcome::End::NoMorePages;
            break;
        }
        // Messages are pumped between pages, so the window keeps updating before the next
        // sane_start.
        platform::pumpMessages();
    }
    return out;
}

} // namespace scanner
