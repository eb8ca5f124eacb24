#pragma once
// Blanks in the operator's sense: the spaces typed or left around a text.
// Only U+0020 is trimmed, as the original platform's Trim did; tabs, line
// breaks, non-breaking and ideographic spaces are part of the text and stay.
#include <QString>

namespace platform {

// s without the spaces at its start and its end.
QString trimSpaces(const QString& s);

} // namespace platform
