#include "ProcessEnd.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace Base {

namespace {

// Never destroyed: exit() may run the hooks after other static objects went.
std::mutex& hookMutex()
{
    static auto* mutex = new std::mutex();
    return *mutex;
}

std::vector<void (*)()>& hooks()
{
    static auto* list = new std::vector<void (*)()>();
    return *list;
}

} // namespace

void AtProcessEnd(void (*hook)())
{
    std::lock_guard<std::mutex> lock(hookMutex());
    hooks().push_back(hook);
    // Registered after whatever the hook's owner has set up so far, so exit() runs it before that goes.
    std::atexit(&RunProcessEndHooks);
}

void RunProcessEndHooks()
{
    std::vector<void (*)()> due;
    {
        std::lock_guard<std::mutex> lock(hookMutex());
        due.swap(hooks());
    }
    for (auto it = due.rbegin(); it != due.rend(); ++it)
        (*it)();
}

} // namespace Base
