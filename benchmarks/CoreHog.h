#pragma once

#include <atomic>
#include <thread>
#include <vector>

// The last core this program may use: where the client is pinned for an overload.
int lastUsableCore();

// Threads that only spin on one core, so whatever else is pinned there gets
// a fraction of it: one core alone still plays 16 streams here.
class CoreHog {
public:
    CoreHog(int core, int threads);
    ~CoreHog();
    CoreHog(const CoreHog&) = delete;
    CoreHog& operator=(const CoreHog&) = delete;

private:
    std::atomic<bool> m_stop { false };
    std::vector<std::thread> m_threads;
};
