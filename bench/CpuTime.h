#pragma once
// Process CPU time, for ratios measured inside one benchmark: the machine is
// shared, so wall time would also count other programs. Time spent in the
// kernel for the process (page faults of fresh buffers) is included.

#include <ctime>

inline double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
