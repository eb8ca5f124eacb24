#pragma once
// The resident size of the benchmark's own process, for its peak_mb figures.
#include <cstdlib>
#include <fstream>
#include <string>

namespace benchpages {

// A size line of /proc/self/status ("VmRSS", "VmHWM") in MB; -1 when unread.
inline double statusMb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0)
            return std::atof(line.c_str() + prefix.size()) / 1024.0;
    return -1;
}

// Starts the resident peak (VmHWM) afresh from the present size.
inline bool resetPeak()
{
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return bool(out);
}

} // namespace benchpages
