/*
 * Checks that ManagerBase moves itself onto a worker thread it starts, that a blocking queued call
 * runs on that thread, and that stopThread ends the thread, so the QPointer goes null and
 * workerThread() returns null.
 */
#include "foundation/ManagerBase.h"

#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class ProbeManager : public ManagerBase {
public:
    QThread* ranOn = nullptr;
    void record() { ranOn = QThread::currentThread(); }
};

} // namespace

TEST(ManagerBase, QueuedCallRunsOnItsOwnThreadAndStopJoinsIt)
{
    ProbeManager manager;
    manager.startThread();
    QPointer<QThread> worker = manager.workerThread();
    ASSERT_TRUE(worker);
    EXPECT_EQ(manager.thread(), worker.data());

    // BlockingQueuedConnection makes this thread wait until the lambda has run on the manager's
    // thread, so ranOn is already set when the next checks read it.
    QMetaObject::invokeMethod(&manager, [&manager] { manager.record(); }, Qt::BlockingQueuedConnection);
    EXPECT_EQ(manager.ranOn, worker.data());
    EXPECT_NE(manager.ranOn, QThread::currentThread());

    manager.stopThread();
    EXPECT_TRUE(worker.isNull()) << "the thread object is deleted once it has ended";
    EXPECT_EQ(manager.workerThread(), nullptr);
}
