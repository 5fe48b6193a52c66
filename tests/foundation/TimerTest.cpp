/*
 * Tests ZRTimer, which counts down on a ZRThread that sleeps in fixed kStepMs steps and raises a
 * timeout, which the owner then receives as ZRTimer::signal_timeout on its own thread. An injected
 * sleep function replaces the real wait, so the tests can count steps, hold the thread, or stop
 * the timer mid-wait without real delays. The cases cover single-shot length, rounding up to whole
 * steps, the delivery thread, stopping, restarting on the same thread, and ending the thread on
 * destruction.
 */
#include "foundation/ZRTimer.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// Counts the 10 ms steps instead of sleeping them, so long intervals pass at once.
struct StepCounter {
    // Shared pointers let the sleep lambda, which runs on the timer thread, keep the counters
    // alive independently of this struct and its copies.
    std::shared_ptr<std::atomic<int>> steps = std::make_shared<std::atomic<int>>(0);
    // Minus one means the timeout has not fired.
    std::shared_ptr<std::atomic<int>> stepsAtTimeout = std::make_shared<std::atomic<int>>(-1);
    // Steps wait until the test has wired its probes to the timer's thread.
    std::shared_ptr<std::atomic<bool>> released = std::make_shared<std::atomic<bool>>(true);

    ZRThread::SleepFn sleep() const
    {
        auto counter = steps;
        auto go = released;
        // Each call must ask for exactly one step. It spins while released is false, then counts
        // the step; the trailing yield lets other threads run between steps.
        return [counter, go](int ms) {
            EXPECT_EQ(ms, ZRThread::kStepMs);
            while (!go->load())
                QThread::yieldCurrentThread();
            ++*counter;
            QThread::yieldCurrentThread();
        };
    }
};

// Records the step count on the timer thread at the moment it fires.
void recordStepsAtTimeout(ZRTimer& timer, const StepCounter& counter)
{
    // The thread exists only after startTimer has run, so callers connect after starting while
    // released is false, which holds the thread at its first step.
    ZRThread* thread = timer.thread();
    ASSERT_NE(thread, nullptr);
    // DirectConnection runs the recorder on the timer thread at the moment it emits, so it reads
    // the count before any later step.
    QObject::connect(
        thread, &ZRThread::signal_timeout, thread, [counter] { *counter.stepsAtTimeout = counter.steps->load(); },
        Qt::DirectConnection);
}

} // namespace

TEST(ZRTimer, SingleShotFiresOnceAfterTheWholeInterval)
{
    StepCounter counter;
    ZRTimer timer(nullptr, counter.sleep());
    QSignalSpy spy(&timer, &ZRTimer::signal_timeout);

    counter.released->store(false);
    // 3000 ms in 10 ms steps is 300 steps. The recorder must see at least 299 at the moment of
    // firing, and the final count must be exactly 300.
    timer.startTimer(3000, true);
    recordStepsAtTimeout(timer, counter);
    counter.released->store(true);
    ASSERT_TRUE(spy.wait(5000));
    // wait returns true only once the thread has finished, which shows that a single-shot run ends
    // its loop.
    ASSERT_TRUE(timer.thread()->wait(5000)) << "single-shot loop must end";
    QCoreApplication::processEvents();

    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(counter.steps->load(), 300);
    EXPECT_GE(counter.stepsAtTimeout->load(), 299);
}

TEST(ZRTimer, IntervalIsRoundedUpToWholeSteps)
{
    StepCounter counter;
    ZRTimer timer(nullptr, counter.sleep());
    QSignalSpy spy(&timer, &ZRTimer::signal_timeout);
    // 25 ms rounds up to 3 steps of 10 ms (30 ms), not down to 2.
    timer.startTimer(25, true);
    ASSERT_TRUE(spy.wait(5000));
    timer.thread()->wait(5000);
    EXPECT_EQ(counter.steps->load(), 3);
}

TEST(ZRTimer, TimeoutArrivesOnTheOwnersThread)
{
    ZRTimer timer;
    QThread* deliveredOn = nullptr;
    // The lambda records whichever thread runs it, and that must be this test thread, which owns
    // the timer.
    QObject::connect(&timer, &ZRTimer::signal_timeout, [&deliveredOn] { deliveredOn = QThread::currentThread(); });
    QSignalSpy spy(&timer, &ZRTimer::signal_timeout);
    timer.startTimer(10, true);
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(deliveredOn, QThread::currentThread());
}

TEST(ZRTimer, StopDuringTheWaitPreventsTheTimeout)
{
    ZRTimer* timerPtr = nullptr;
    std::atomic<int> steps { 0 };
    // The owner stops the timer while the thread is half-way through its wait.
    ZRTimer timer(nullptr, [&](int) {
        if (++steps == 50)
            timerPtr->stop();
    });
    timerPtr = &timer;
    QSignalSpy spy(&timer, &ZRTimer::signal_timeout);
    timer.startTimer(1000, true);
    ASSERT_TRUE(timer.thread()->wait(5000));
    QCoreApplication::processEvents();

    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(steps.load(), 50);
    EXPECT_FALSE(timer.isActive());
}

TEST(ZRTimer, RestartWhileRunningTakesNewValuesWithoutASecondThread)
{
    ZRTimer timer(nullptr, [](int) { QThread::msleep(1); });
    QSignalSpy spy(&timer, &ZRTimer::signal_timeout);
    // Repeating at 20 ms, with each step really sleeping 1 ms, so the timeouts come quickly.
    timer.startTimer(20, false);
    ZRThread* thread = timer.thread();
    ASSERT_TRUE(spy.wait(5000));

    // Now single-shot: the loop fires at most once more and then ends.
    timer.startTimer(30, true);
    // Calling startTimer again while running reuses the existing ZRThread instead of creating a
    // second one.
    EXPECT_EQ(timer.thread(), thread);
    ASSERT_TRUE(thread->wait(5000));
    QCoreApplication::processEvents();
    const int fired = spy.count();
    // At least the repeat timeout awaited above plus one more before the single-shot loop ended.
    EXPECT_GE(fired, 2);

    // A finished single-shot loop starts again on the same thread object.
    timer.startTimer(10, true);
    EXPECT_EQ(timer.thread(), thread);
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.count(), fired + 1);
}

TEST(ZRTimer, DestroyingARunningTimerEndsItsThread)
{
    auto steps = std::make_shared<std::atomic<int>>(0);
    auto timer = std::make_unique<ZRTimer>(nullptr, [steps](int) {
        ++*steps;
        QThread::msleep(1);
    });
    timer->startTimer(50, false);
    // Spins until the thread has run a few steps, so the destruction below hits a running loop.
    while (steps->load() < 3)
        QThread::yieldCurrentThread();
    // Destroying the timer must end its thread. The count is then watched for 30 ms; steps is
    // shared so that a late step cannot touch freed memory.
    timer.reset();

    const int atDestruction = steps->load();
    QThread::msleep(30);
    EXPECT_EQ(steps->load(), atDestruction) << "the counting thread still runs";
}
