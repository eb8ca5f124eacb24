#pragma once
// The one clock that page names, log lines, statistics rows and naming tokens
// read. Tests fix it with setFixed() or advance it by hand.
#include <QDateTime>

namespace platform::clock {

QDateTime now();
// From now on now() returns t (advanced by advance()); unset() returns to the
// system clock.
void setFixed(const QDateTime& t);
void advance(qint64 msecs);
void unset();

} // namespace platform::clock
