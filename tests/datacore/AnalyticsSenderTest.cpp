// The usage-analytics queue and its sender loop, with a recording sender.
#include "datacore/CGetDeviceInfo.h"
#include "datacore/Context.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QStringList>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The userId is fixed; only the type, which the sender filters on, and the eventId vary.
UsageRecord record(const QString& type, const QString& eventId)
{
    return UsageRecord { { QStringLiteral("type"), type }, { QStringLiteral("eventId"), eventId },
        { QStringLiteral("userId"), QStringLiteral("13800000000") } };
}

TEST(AnalyticsQueue, IsFifoAndLeavesRecordAloneWhenEmpty)
{
    Context<UsageRecord> queue;
    UsageRecord out = record("keep", "untouched");
    // Popping an empty queue returns false and leaves the output record unchanged.
    EXPECT_FALSE(queue.PopContext(out));
    EXPECT_EQ(out.value("eventId").toString(), "untouched");
    queue.PushContext(record("recordEvent", "first"));
    queue.PushContext(record("recordEvent", "second"));
    ASSERT_TRUE(queue.PopContext(out));
    EXPECT_EQ(out.value("eventId").toString(), "first");
    ASSERT_TRUE(queue.PopContext(out));
    EXPECT_EQ(out.value("eventId").toString(), "second");
    EXPECT_FALSE(queue.PopContext(out));
}

class AnalyticsSenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The callback runs on the worker's thread. For "slow" it reports entry and then blocks
        // until the test releases it, and the mutex guards sent because the test reads it from its
        // own thread.
        worker = new CGetDeviceInfo(queue, [this](const QString& eventId, qint64 duration, const QString& deviceId) {
            if (eventId == QLatin1String("slow")) {
                entered.release();
                release.acquire();
            }
            QMutexLocker lock(&mutex);
            sent << QStringLiteral("%1|%2|%3").arg(eventId).arg(duration).arg(deviceId);
        });
        worker->moveToThread(&thread);
        // Queued before the thread starts, so the sender loop is the first event the thread's loop
        // runs.
        QMetaObject::invokeMethod(worker, "NotifyContextInfo", Qt::QueuedConnection);
        thread.start();
    }
    void TearDown() override
    {
        // StopNotify is queued to end the loop, and release(10) frees a send still blocked in
        // "slow" so the loop can reach the stop. The worker is deleted only after the thread has
        // ended.
        QMetaObject::invokeMethod(worker, "StopNotify", Qt::QueuedConnection);
        release.release(10);
        thread.quit();
        EXPECT_TRUE(thread.wait(5000));
        delete worker;
    }
    // Returns a copy taken under the mutex, because the worker thread may be appending at the same
    // time.
    QStringList sentSoFar()
    {
        QMutexLocker lock(&mutex);
        return sent;
    }

    Context<UsageRecord> queue;
    QThread thread;
    CGetDeviceInfo* worker = nullptr;
    QSemaphore entered;
    QSemaphore release;
    QMutex mutex;
    QStringList sent;
};

TEST_F(AnalyticsSenderTest, SendsUsageEventsInOrderAndSkipsOthers)
{
    UsageRecord withDevice = record("recordEvent", "a");
    // 5,000,000,000 does not fit in 32 bits, so its arrival unchanged shows the duration travels
    // as a 64-bit value.
    withDevice.insert("eventDuration", qint64(5000000000));
    withDevice.insert("deviceId", "dev-1");
    queue.PushContext(withDevice);
    // The filter is a case-sensitive substring match: "RecordEvent" and "other" are skipped, while
    // "xrecordEventx" is sent.
    queue.PushContext(record("RecordEvent", "wrong-case"));
    queue.PushContext(record("xrecordEventx", "b"));
    queue.PushContext(record("other", "c"));
    queue.PushContext(record("recordEvent", "d"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sentSoFar().size() == 3; }, 5000));
    // A record without a duration sends 0, and one without a device id sends an empty string.
    EXPECT_EQ(sentSoFar(), (QStringList { "a|5000000000|dev-1", "b|0|", "d|0|" }));
    UsageRecord left;
    // Skipped records are consumed as well, so the queue ends up empty.
    EXPECT_FALSE(queue.PopContext(left));
}

TEST_F(AnalyticsSenderTest, ProducersAreNotHeldUpByASend)
{
    queue.PushContext(record("recordEvent", "slow"));
    // Waits until the sender is blocked inside "slow" before pushing more.
    ASSERT_TRUE(entered.tryAcquire(1, 5000));
    // The sender now waits inside "slow"; pushing must still go through at once.
    for (int i = 0; i < 3; ++i)
        queue.PushContext(record("recordEvent", QString::number(i)));
    // Nothing is recorded yet, because the callback appends "slow" only after it is released.
    EXPECT_TRUE(sentSoFar().isEmpty());
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sentSoFar().size() == 4; }, 5000));
    // The three records pushed during the blocked send follow "slow" in the order they were
    // pushed.
    EXPECT_EQ(sentSoFar(), (QStringList { "slow|0|", "0|0|", "1|0|", "2|0|" }));
}

TEST_F(AnalyticsSenderTest, StopsOnRequest)
{
    queue.PushContext(record("recordEvent", "before"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sentSoFar().size() == 1; }, 5000));
    QMetaObject::invokeMethod(worker, "StopNotify", Qt::QueuedConnection);
    // Waits until the loop has really left before pushing, so "after" cannot be taken in a last
    // pass.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker->isRunning(); }, 5000));
    // An idle loop would take the record within 100 ms.
    queue.PushContext(record("recordEvent", "after"));
    // Three times the 100 ms an idle loop would need.
    QTest::qWait(300);
    EXPECT_EQ(sentSoFar(), QStringList { "before|0|" });
    UsageRecord left;
    // The record is still in the queue, so stopping ended taking records as well as sending them.
    ASSERT_TRUE(queue.PopContext(left));
    EXPECT_EQ(left.value("eventId").toString(), "after");
}

} // namespace
