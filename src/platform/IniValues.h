#pragma once
// The values the settings file holds as text, read back: whole numbers
// written in decimal, and flags written "True" or "False". Each reader gives
// nullopt for a text that is not such a value; what a caller does then (a
// default and a log line, or a failed loading) is the caller's rule.
#include <QString>

#include <optional>

namespace platform::ini {

// A 16-bit whole number: blanks around it, an optional sign, digits and an
// optional decimal part, rounded half to even, within -32768..32767.
// Anything else (letters, an exponent, an empty text, an overflow) is no
// number.
std::optional<int> wholeNumber(const QString& text);

// A flag: "True" or "False" in any case, blanks around it allowed, or a
// number, true when it is not 0.
std::optional<bool> boolean(const QString& text);

} // namespace platform::ini
