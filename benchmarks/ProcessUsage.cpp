/*
 * Reads a process's CPU time from /proc/<pid>/stat and its resident memory from
 * /proc/<pid>/status; a file that cannot be read leaves its figure at zero.
 */
#include "ProcessUsage.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

ProcessUsage ProcessUsage::of(pid_t pid)
{
    ProcessUsage usage;
    const std::string dir = "/proc/" + std::to_string(pid) + "/";
    std::ifstream stat(dir + "stat");
    std::string line;
    if (std::getline(stat, line)) {
        // The command name may hold spaces; fields are counted after its closing parenthesis.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        unsigned long long utime = 0;
        unsigned long long stime = 0;
        // Counting starts at 3 because the text after ") " begins with the state, the third field;
        // fields 14 and 15 are user and system time in clock ticks.
        for (int index = 3; fields >> field; ++index) {
            if (index == 14)
                utime = std::stoull(field);
            if (index == 15) {
                stime = std::stoull(field);
                break;
            }
        }
        usage.cpuSeconds = double(utime + stime) / double(sysconf(_SC_CLK_TCK));
    }
    std::ifstream status(dir + "status");
    while (std::getline(status, line)) {
        // A prefix test; VmRSS is given in kB, so dividing by 1024 gives MB.
        if (line.rfind("VmRSS:", 0) == 0)
            usage.residentMb = std::stod(line.substr(6)) / 1024.0;
    }
    return usage;
}
