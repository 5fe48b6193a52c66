#pragma once

#include "LogBase.h"

#include <cstdint>
#include <functional>
#include <mutex>

// Keeps a flood of alike events from flooding the log: at most a number of
// lines pass in each window of time, and the first line of a later window
// learns how many were held back. Any thread may call allow().
class LogThrottle {
public:
    using Clock = std::function<std::int64_t()>; // milliseconds, never going back

    LogThrottle(int linesPerWindow, std::int64_t windowMs, Clock clock = Clock());

    // True when a line may be written now; *heldBack then receives the lines
    // held back since the last one that was let through.
    bool allow(int* heldBack);

private:
    const int m_linesPerWindow;
    const std::int64_t m_windowMs;
    Clock m_clock;
    std::mutex m_mutex;
    std::int64_t m_windowStart = -1;
    int m_passed = 0;
    int m_heldBack = 0;
};

// A log line that an outside party can cause once per message or connection: it
// passes the throttle or is held back (a line of a level that is off takes none of
// the throttle's room), and one that follows held-back lines says how many.
#define VN_LOG_THROTTLED(throttle, level, tag, format, ...)                                                            \
    do {                                                                                                               \
        int vnHeldBack = 0;                                                                                            \
        if (Base::LogEnabled(level) && (throttle).allow(&vnHeldBack)) {                                                \
            if (vnHeldBack > 0)                                                                                        \
                VN_LOG(level, tag, format " ({} lines held back before)", ##__VA_ARGS__, vnHeldBack);                  \
            else                                                                                                       \
                VN_LOG(level, tag, format, ##__VA_ARGS__);                                                             \
        }                                                                                                              \
    } while (0)
