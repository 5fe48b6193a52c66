#include "PushStreamFeed.h"

#include "DemoCloud.h"

#include <QJsonDocument>

#include <thread>

namespace democloud {

namespace {

constexpr int kPollMs = 50;

} // namespace

PushStreamFeed::PushStreamFeed(DemoCloud& cloud, std::string token, int stream)
    : m_cloud(cloud)
    , m_token(std::move(token))
    , m_stream(stream)
    , m_lastWrite(std::chrono::steady_clock::now())
{
}

bool PushStreamFeed::feed(httplib::DataSink& sink)
{
    // A cloud that is away carries nothing: the connection drops, and new streams are refused until it is back.
    if (!sink.is_writable() || m_cloud.isDown())
        return false;
    std::string unused;
    // Read before taking, so that what was queued before a new login still goes out.
    const bool current = m_cloud.accounts().tokenState(m_token, &unused) == DemoAccounts::TokenState::Current;
    std::string lines;
    if (!m_greeted) {
        m_greeted = true;
        lines = "{\"type\":\"hello\",\"next\":" + std::to_string(m_cloud.pushes().next(m_stream)) + "}\n";
    }
    for (const QJsonObject& push : m_cloud.pushes().take(m_stream))
        lines += QJsonDocument(push).toJson(QJsonDocument::Compact).toStdString() + "\n";
    const auto now = std::chrono::steady_clock::now();
    if (lines.empty() && now - m_lastWrite >= std::chrono::milliseconds(kHeartbeatMs))
        lines = "{\"type\":\"heartbeat\"}\n";
    if (m_cloud.pushes().isFrozen(m_stream)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        return true;
    }
    if (!lines.empty()) {
        if (!sink.write(lines.data(), lines.size()))
            return false;
        m_lastWrite = now;
    }
    if (!current) {
        sink.done();
        return true;
    }
    if (lines.empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    return true;
}

} // namespace democloud
