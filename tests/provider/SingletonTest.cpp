/*
 * Exercises Base::CSingleton's Instance() from several threads. Two threads released together by
 * one shared future ask for a type that is slow to build, and both must get the same object, built
 * once. A type whose constructor blocks on a promise must not hold up the first creation of
 * another type. Each type makes CSingleton a friend so Instance() can reach its private
 * constructor.
 */
#include "provider/logbase/CSingleton.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

namespace {

std::atomic<int> g_slowConstructions{0};
std::promise<void> g_releaseBlocked;
std::atomic<bool> g_blockedStarted{false};

class SlowManager : public Base::CSingleton<SlowManager> {
    friend class Base::CSingleton<SlowManager>;
    SlowManager()
    {
        ++g_slowConstructions;
        // The sleep keeps the first construction running long enough for the second thread to
        // arrive during it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
};

class BlockedManager : public Base::CSingleton<BlockedManager> {
    friend class Base::CSingleton<BlockedManager>;
    BlockedManager()
    {
        g_blockedStarted = true;
        g_releaseBlocked.get_future().wait();
    }
};

class QuickManager : public Base::CSingleton<QuickManager> {
    friend class Base::CSingleton<QuickManager>;
    QuickManager() = default;
};

} // namespace

TEST(Singleton, RacingFirstCallsBuildOneObject)
{
    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    auto first = std::async(std::launch::async, [start] { start.wait(); return &SlowManager::Instance(); });
    auto second = std::async(std::launch::async, [start] { start.wait(); return &SlowManager::Instance(); });
    go.set_value();
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(g_slowConstructions.load(), 1);
    EXPECT_EQ(&SlowManager::Instance(), &SlowManager::Instance());
}

TEST(Singleton, CreatingOneTypeDoesNotWaitForAnother)
{
    auto blocked = std::async(std::launch::async, [] { return &BlockedManager::Instance(); });
    // Spinning until the constructor has started means the quick call below happens while
    // BlockedManager is still being built.
    while (!g_blockedStarted)
        std::this_thread::yield();
    auto quick = std::async(std::launch::async, [] { return &QuickManager::Instance(); });
    EXPECT_EQ(quick.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // The promise is set before get(), or get() would wait forever on the blocked constructor.
    g_releaseBlocked.set_value();
    EXPECT_NE(blocked.get(), nullptr);
}
