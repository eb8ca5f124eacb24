/*
 * Moves two indices inward past U+0020 only, then takes the middle; an empty or all-space text
 * gives an empty string.
 */
#include "platform/TextTrim.h"

namespace platform {

QString trimSpaces(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

} // namespace platform
