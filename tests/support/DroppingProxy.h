#pragma once

#include <QString>
#include <QThread>

#include <atomic>

namespace vntest {

class DemoCloudFixture;

// A TLS relay on 127.0.0.1 in front of the demo cloud, as a proxy that loses
// connections: it passes each request on whole, waits until the cloud has
// answered it, and then drops the client's connection without a byte of the
// answer. A GET of /kept it answers itself, keeping the connection open for
// the next request. It serves on a thread of its own, so blocking clients can
// use it.
class DroppingProxy {
public:
    explicit DroppingProxy(const DemoCloudFixture& cloud);
    ~DroppingProxy();
    DroppingProxy(const DroppingProxy&) = delete;
    DroppingProxy& operator=(const DroppingProxy&) = delete;

    // "https://127.0.0.1:<port>/", like DemoCloudFixture::root(); port 0 when it does not listen.
    QString root() const;
    int port() const { return m_port.load(); }
    // Requests the cloud answered and whose answer was dropped.
    int dropped() const { return m_dropped.load(); }

private:
    QThread m_thread;
    std::atomic<int> m_port { 0 };
    std::atomic<int> m_dropped { 0 };
};

} // namespace vntest
