#pragma once

#include "DemoAccounts.h"
#include "PlatformSignature.h"
#include "PushMailbox.h"
#include "TalkCalls.h"

#include <httplib.h>

#include <QJsonObject>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace democloud {

// A reply queued by a test for the next request to one path.
struct CannedReply {
    int httpStatus = 200;
    int delayMs = 0;
    bool withDate = false;
    std::string body; // sent as it is; a JSON envelope unless the test breaks it
};

struct ReceivedRequest {
    std::string method;
    std::string path; // decoded
    std::string target;
    std::multimap<std::string, std::string> headers;
    std::string body;
    int remotePort = 0; // requests over one connection share it
};

// The demo cloud: one HTTPS server on the loopback address, its fixture
// data and the test control state. Route groups register themselves on it.
class DemoCloud {
public:
    DemoCloud(const std::string& certPath, const std::string& keyPath, const QJsonObject& fixture, bool controlEnabled);

    bool isValid() const;
    // Binds 127.0.0.1 (port 0: any free port); the bound port, or -1.
    int bind(int port);
    bool run();
    void stop();

    httplib::SSLServer& server() { return m_server; }
    DemoAccounts& accounts() { return m_accounts; }
    PlatformSignature& platformSignature() { return *m_platformSignature; }
    const QJsonObject& fixture() const { return m_fixture; }
    bool controlEnabled() const { return m_controlEnabled; }
    std::string root() const;

    void record(const httplib::Request& request);
    // Requests of any path outside the control interface that reached the server.
    long seenRequests() const { return m_seen.load(); }
    std::vector<ReceivedRequest> received(const std::string& path) const;
    void queueReply(const std::string& path, const CannedReply& reply, int times);
    // Answers with the next reply queued for the path; false when none is.
    bool answerQueued(const std::string& path, httplib::Response& response);
    // Pushes for an account's push streams, oldest first:
    // {"type": a push message type, "content": its object}.
    void queuePush(const std::string& phone, const QJsonObject& message) { m_pushes.queue(phone, message); }
    std::vector<QJsonObject> pendingPushes(const std::string& phone) const { return m_pushes.pending(phone); }
    PushMailbox& pushes() { return m_pushes; }
    TalkCalls& talks() { return m_talks; }
    void resetControlState();
    // While down, every request outside the control interface gets 503, and live streams and calls end.
    void setDown(bool down)
    {
        m_down = down;
        if (down)
            m_talks.endAll("outage");
    }
    bool isDown() const { return m_down.load(); }

    static void replyJson(httplib::Response& response, const QJsonObject& body, int status = 200);
    static void addDateHeader(httplib::Response& response);
    static int64_t nowMs();

private:
    httplib::SSLServer m_server;
    QJsonObject m_fixture;
    bool m_controlEnabled;
    int m_port = -1;
    DemoAccounts m_accounts;
    std::unique_ptr<PlatformSignature> m_platformSignature;
    PushMailbox m_pushes;
    TalkCalls m_talks;

    mutable std::mutex m_mutex;
    std::map<std::string, std::deque<CannedReply>> m_queued;
    std::vector<ReceivedRequest> m_received;
    std::atomic<long> m_seen { 0 };
    std::atomic<bool> m_down { false };
};

} // namespace democloud
