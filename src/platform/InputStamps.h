#pragma once
// The window system's stamps on user input, and the floor below which input
// counts as made too early to be taken.
//
// Every input event carries the stamp the window system gave it when the
// operator pressed, clicked or turned the wheel (QInputEvent::timestamp():
// milliseconds of the window system's own clock; 0 for an event no window
// system stamped). The window system may deliver it much later: a command
// that lets no messages through leaves what was typed meanwhile waiting, an
// input method hands keys back when it has looked at them. So when a command
// ends, or a box of a command is shown, the floor is raised to the window
// system's "now": stamped input at or below the floor is dropped wherever
// it arrives, so nothing typed ahead runs a command or answers a box.
//
// The program cannot read the window system's clock, so it maps it onto its
// own monotonic clock: an event is made before it arrives, so each stamped
// event bounds the stamp clock's lag behind the program's clock
// (arrival - stamp) from above, and the least lag seen is the estimate (an
// event delivered at once gives it to the millisecond). now() is the
// program's clock less that lag; it is never ahead of the window system's
// true now, so raising the floor never drops input made after it. Until a
// stamped event has arrived, now() is 0 and nothing is dropped. A lag that
// exceeds the estimate by more than kRestartLag means the stamp clock started
// again (a new server, the 32-bit wrap of X's milliseconds): the estimate
// starts over from that event and the floor is cleared.
//
// A source whose stamps count events rather than time (QTest numbers its
// mouse events) installs its own clock with setClock(): its now() is the
// stamp it would give the next event less one.
#include <QtGlobal>

#include <functional>

namespace platform::inputstamps {

inline constexpr qint64 kRestartLag = 10 * 60 * 1000;

// Notes a stamped event that arrives now (stamp 0 is ignored).
void observe(quint64 stamp);
// The window system's clock now, as far as the program can tell (0 when it
// cannot tell yet).
quint64 now();
// Raises the floor to now(): input stamped until now is dropped from here on.
void dropUntilNow();
// True for an event stamped at or below the floor (never for stamp 0).
bool tooEarly(quint64 stamp);

// Replaces the mapped clock by clock (an empty function: the mapped clock
// again). The floor is cleared either way.
void setClock(std::function<quint64()> clock);

// The mapping on its own, for a clock that is read by hand: arrivals and
// nowMs in milliseconds of the program's monotonic clock.
class StampMap {
public:
    // False when the event shows the stamp clock started again.
    bool observe(quint64 stamp, qint64 arrivalMs);
    quint64 now(qint64 nowMs) const;

private:
    bool m_known = false;
    qint64 m_lag = 0;
};

} // namespace platform::inputstamps
