#pragma once

#include <QObject>

class QThread;

// A manager that handles its queued slots on a thread of its own.
class ManagerBase : public QObject {
    Q_OBJECT
public:
    explicit ManagerBase(QObject* parent = nullptr);
    ~ManagerBase() override;

    // Moves this object to its thread and starts it.
    void startThread();

    // Quits the thread's loop, waits until it has ended and deletes it.
    void stopThread();

    QThread* workerThread() const { return m_thread; }

private:
    QThread* m_thread;
};
