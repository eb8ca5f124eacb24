#pragma once
// "Let pending window messages through": timers, repaints and progress run,
// while user input (mouse, wheel, keys) to the windows is dropped, not queued,
// for as long as a BusyGuard is alive, so no second command can start inside
// a running one or after it.
//
// One filter of the application's input does the dropping, for every window:
// mouse presses, releases, double clicks and moves, the wheel, keys and
// shortcuts, where they enter the program (at the window, before any of its
// widgets, so a dropped click moves no focus). When the last guard ends, and
// when a box of a command is shown (BusyPause), the floor of the input stamps
// is raised (InputStamps.h): input the window system delivers afterwards but
// stamped before is dropped as well, so what was typed ahead neither runs a
// command nor answers the box.
namespace platform {

// Installs the input filter on the application (once; BusyGuard does it
// too). Main calls it at start, so the stamps are followed from the first
// input on.
void installInputFilter();

void pumpMessages();

// Drops the user input that is waiting to be handled: what the operator
// pressed or clicked while a command ran without letting messages through.
// Called when a command ends, so nothing queued runs after it. Nothing to do
// while a BusyGuard is alive (its input is dropped already).
void dropPendingInput();

// While alive, user input is dropped by the application's input filter
// (installed by the ui layer). Guards nest.
class BusyGuard {
public:
    BusyGuard();
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    static bool busy();
};

// Lets user input through again for as long as it lives, inside a running
// command: a box or dialog that the command asks must take its answer. The
// box's modality keeps the windows behind it closed to input meanwhile.
// Input stamped before the pause began stays dropped.
class BusyPause {
public:
    BusyPause();
    ~BusyPause();
    BusyPause(const BusyPause&) = delete;
    BusyPause& operator=(const BusyPause&) = delete;

private:
    int m_saved;
};

} // namespace platform
