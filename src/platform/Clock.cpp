/*
 * now() gives the fixed time held in a function-local optional when one is set, else the system
 * time; advance() moves only a fixed time.
 */
#include "platform/Clock.h"

#include <optional>

namespace platform::clock {

namespace {
std::optional<QDateTime>& fixedTime()
{
    static std::optional<QDateTime> t;
    return t;
}
} // namespace

QDateTime now()
{
    return fixedTime() ? *fixedTime() : QDateTime::currentDateTime();
}

void setFixed(const QDateTime& t)
{
    fixedTime() = t;
}

void advance(qint64 msecs)
{
    if (fixedTime())
        fixedTime() = fixedTime()->addMSecs(msecs);
}

void unset()
{
    fixedTime().reset();
}

} // namespace platform::clock
