#pragma once
// Where a benchmark runs: the same few cores for every run of it.
#include <sched.h>

namespace benchpages {

// Keeps the process on the core it runs on and the next n - 1 of those it
// may use (a save packs its strips on up to four), so runs stay comparable.
inline void pinToCores(int n)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    const int first = sched_getcpu();
    for (int k = 0, taken = 0; k < CPU_SETSIZE && taken < n; ++k) {
        const int cpu = (first + k) % CPU_SETSIZE;
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &set);
            ++taken;
        }
    }
    sched_setaffinity(0, sizeof(set), &set);
}

} // namespace benchpages
