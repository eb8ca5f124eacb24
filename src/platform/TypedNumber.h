#pragma once
// How a number typed into a text box is read: the leading number of the text
// (leading blanks skipped, an optional sign, digits, an optional decimal
// part; 0 when the text does not begin with a number), converted to a 16-bit
// integer with a half going to the even neighbour ("2.5" gives 2, "3.5" 4).
#include <QString>

#include <optional>

namespace platform {

// The leading number of text as a double (0 when there is none).
double leadingNumber(const QString& text);

// The leading number rounded half to even; empty when it lies outside the
// 16-bit range (-32768..32767), which the callers treat as an overflow.
std::optional<qint16> typedNumber16(const QString& text);

} // namespace platform
