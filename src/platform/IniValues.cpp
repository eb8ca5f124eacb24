/*
 * Parses settings text into a 16-bit whole number, rounded half to even, or into a flag given as a
 * word or a number.
 */
#include "platform/IniValues.h"

#include <QRegularExpression>

#include <cfenv>
#include <cmath>

namespace platform::ini {

std::optional<int> wholeNumber(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    if (!re.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // nearbyint rounds by the current mode, so the mode is set for this one call and then
    // restored: 2.5 gives 2 and 3.5 gives 4.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST); // half to even
    const double r = std::nearbyint(v);
    std::fesetround(saved);
    // The range is checked after rounding: 32767.4 gives 32767, but 32767.5 rounds to 32768 and is
    // refused.
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return static_cast<int>(r);
}

std::optional<bool> boolean(const QString& text)
{
    const QString v = text.trimmed();
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // Any number that is not 0 counts as true: "0.0" gives false, and "-2" gives true.
    return d != 0;
}

} // namespace platform::ini
