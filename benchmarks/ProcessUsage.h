#pragma once

#include <sys/types.h>

// What a running process costs, as /proc tells it.
struct ProcessUsage {
    double cpuSeconds = 0; // user and system, all threads
    double residentMb = 0; // VmRSS

    // Zeros when the process is gone.
    static ProcessUsage of(pid_t pid);
};
