#include "platform/TypedNumber.h"

#include <cmath>

namespace platform {

double leadingNumber(const QString& text)
{
    int i = 0;
    const int n = text.size();
    // Only space and tab count as leading blanks here.
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    QString num;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        num += text[i++];
    bool digits = false;
    while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
        num += text[i++];
        digits = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        num += text[i++];
        while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
            num += text[i++];
            digits = true;
        }
    }
    // A sign or point with no digit, such as "-." or ".", gives 0; "5." and ".5" both have digits
    // and give 5 and 0.5.
    if (!digits)
        return 0.0;
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok ? v : 0.0;
}

std::optional<qint16> typedNumber16(const QString& text)
{
    const double v = leadingNumber(text);
    // Round half to even regardless of the current rounding mode.
    double r = std::floor(v);
    const double frac = v - r;
    // Example: 2.5 has floor 2 and fraction 0.5, 2 is even so it stays 2; -2.5 has floor -3, which
    // is odd, so it becomes -2.
    if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0))
        r += 1.0;
    // Checked after rounding: 32767.4 gives 32767, while 32767.5 rounds up to 32768 and is
    // refused.
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return static_cast<qint16>(r);
}

} // namespace platform
