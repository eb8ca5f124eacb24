/*
 * Non-ASCII characters become one '_' per UTF-8 byte, because the QString overload converts to
 * UTF-8 and the loop works on bytes, so "é" gives "__".
 */
#include "support/CaseName.h"

namespace testenv {

std::string caseName(std::string_view what)
{
    std::string s(what);
    for (char& c : s) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit)
            c = '_';
    }
    return s;
}

std::string caseName(const QString& what)
{
    const std::string utf8 = what.toStdString();
    return caseName(std::string_view(utf8));
}

} // namespace testenv
