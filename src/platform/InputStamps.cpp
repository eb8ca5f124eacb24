/*
 * Keeps one process-wide lag estimate between input stamps and a monotonic clock, plus a drop
 * floor: observe feeds arrivals in, dropUntilNow raises the floor to now, and tooEarly tests
 * events against it.
 */
#include "platform/InputStamps.h"

#include <QElapsedTimer>

#include <algorithm>

namespace platform::inputstamps {

namespace {

struct State {
    QElapsedTimer monotonic;
    StampMap map;
    std::function<quint64()> clock;
    quint64 floor = 0;

    State() { monotonic.start(); }
};

State& state()
{
    static State s;
    return s;
}

} // namespace

bool StampMap::observe(quint64 stamp, qint64 arrivalMs)
{
    // Example: stamp 1000 arriving at 1500 gives lag 500; a later stamp 2000 arriving at 2480
    // lowers the estimate to 480.
    const qint64 lag = arrivalMs - qint64(stamp);
    if (!m_known) {
        m_known = true;
        m_lag = lag;
        return true;
    }
    // A lag more than ten minutes above the estimate restarts the estimate from this event, and
    // the caller clears the floor.
    if (lag > m_lag + kRestartLag) {
        m_lag = lag;
        return false;
    }
    m_lag = std::min(m_lag, lag);
    return true;
}

quint64 StampMap::now(qint64 nowMs) const
{
    if (!m_known)
        return 0;
    return quint64(std::max<qint64>(0, nowMs - m_lag));
}

void observe(quint64 stamp)
{
    State& s = state();
    // While a test clock is installed, arrivals leave the mapping alone.
    if (stamp == 0 || s.clock)
        return;
    if (!s.map.observe(stamp, s.monotonic.elapsed()))
        s.floor = 0;
}

quint64 now()
{
    State& s = state();
    return s.clock ? s.clock() : s.map.now(s.monotonic.elapsed());
}

void dropUntilNow()
{
    State& s = state();
    // max keeps the floor from falling, for example when now() is still 0.
    s.floor = std::max(s.floor, now());
}

bool tooEarly(quint64 stamp)
{
    return stamp != 0 && stamp <= state().floor;
}

void setClock(std::function<quint64()> clock)
{
    State& s = state();
    s.clock = std::move(clock);
    // The floor is in the old clock's units, so it is cleared.
    s.floor = 0;
}

} // namespace platform::inputstamps
