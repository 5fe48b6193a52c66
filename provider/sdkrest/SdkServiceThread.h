#pragma once

#include <QObject>
#include <QThread>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace pel {

// The thread on which a provider service does its work and calls back.
// Jobs run one after another in the order posted, also when a job waits
// in a nested event loop.
class SdkServiceThread {
public:
    explicit SdkServiceThread(const char* name);
    ~SdkServiceThread(); // finishes the job that runs, drops the rest
    SdkServiceThread(const SdkServiceThread&) = delete;
    SdkServiceThread& operator=(const SdkServiceThread&) = delete;

    void post(std::function<void()> job);
    // Lives in the thread: parent for objects that must live there too.
    QObject* context() const { return m_context.get(); }

private:
    void drain();

    QThread m_thread;
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_jobs;
    bool m_draining = false; // only touched on the thread
    std::unique_ptr<QObject> m_context;
};

} // namespace pel
