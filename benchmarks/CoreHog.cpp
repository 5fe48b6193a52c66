/*
 * lastUsableCore scans the affinity mask downward from the highest possible core. CoreHog starts
 * threads that pin themselves to one core and spin until the destructor sets the stop flag and
 * joins them.
 */
#include "CoreHog.h"

#include <pthread.h>
#include <sched.h>

int lastUsableCore()
{
    cpu_set_t own;
    // A failed query gives core 0.
    if (sched_getaffinity(0, sizeof own, &own) != 0)
        return 0;
    int core = CPU_SETSIZE - 1;
    while (core > 0 && !CPU_ISSET(core, &own))
        --core;
    return core;
}

CoreHog::CoreHog(int core, int threads)
{
    for (int i = 0; i < threads; ++i) {
        m_threads.emplace_back([this, core] {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(core, &one);
            pthread_setaffinity_np(pthread_self(), sizeof one, &one);
            while (!m_stop.load(std::memory_order_relaxed)) { }
        });
    }
}

CoreHog::~CoreHog()
{
    m_stop = true;
    for (std::thread& thread : m_threads)
        thread.join();
}
