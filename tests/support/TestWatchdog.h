#pragma once
// A test that never ends (a third-party library deadlocked in its own
// threads, a loop waiting for what never comes) stops its test binary with
// one line naming it, instead of holding the run until something outside
// kills it: a single test may run for kTestLimitSeconds at most.
namespace testenv {

inline constexpr int kTestLimitSeconds = 240;

// Installed by the test mains, after InitGoogleTest.
void installTestWatchdog();

} // namespace testenv
