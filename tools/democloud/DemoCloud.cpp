#include "DemoCloud.h"

#include "WireForm.h"

#include <QJsonDocument>

#include <chrono>
#include <ctime>
#include <thread>

#include <sys/socket.h>

namespace democloud {

namespace {

// Five minutes (300000 ms) is used when the fixture has no allowedSkewMs.
constexpr int64_t kDefaultAllowedSkewMs = 5 * 60 * 1000;
// Once 10000 are kept, each new request drops the oldest.
constexpr size_t kMaxRecordedRequests = 10000;

} // namespace

DemoCloud::DemoCloud(
    const std::string& certPath, const std::string& keyPath, const QJsonObject& fixture, bool controlEnabled)
    : m_server(certPath.c_str(), keyPath.c_str())
    , m_fixture(fixture)
    , m_controlEnabled(controlEnabled)
    , m_platformSignature(
          std::make_unique<PlatformSignature>(fixture.value(QStringLiteral("signSecret")).toString().toStdString(),
              int64_t(fixture.value(QStringLiteral("allowedSkewMs")).toDouble(double(kDefaultAllowedSkewMs)))))
{
    // Headers and body go out in separate writes; with Nagle's rule each reply
    // would wait for the client's delayed acknowledgement (40 ms here).
    m_server.set_tcp_nodelay(true);
    // The library's default is SO_REUSEPORT, with which a second server on a port
    // already taken starts as well and the two share its connections. SO_REUSEADDR
    // alone still allows a restart over connections in TIME_WAIT.
    m_server.set_socket_options([](socket_t sock) {
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    m_server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        // The starts-with test lets /control/ requests skip both counting and the outage, so a
        // test can end an outage while the cloud is down.
        if (request.path.rfind("/control/", 0) == 0)
            return httplib::Server::HandlerResponse::Unhandled;
        ++m_seen;
        if (!m_down.load())
            return httplib::Server::HandlerResponse::Unhandled;
        // While down, the route handler never runs and the reply is a bare 503.
        response.status = 503;
        return httplib::Server::HandlerResponse::Handled;
    });
}

bool DemoCloud::isValid() const
{
    return m_server.is_valid();
}

int DemoCloud::bind(int port)
{
    // Port 0 lets the library pick a free port. A failed bind gives -1, either from
    // bind_to_any_port or from the explicit check.
    m_port
        = port == 0 ? m_server.bind_to_any_port("127.0.0.1") : (m_server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (m_port > 0)
        m_accounts.load(m_fixture, root());
    return m_port;
}

bool DemoCloud::run()
{
    return m_server.listen_after_bind();
}

void DemoCloud::stop()
{
    m_server.stop();
}

std::string DemoCloud::root() const
{
    return "https://127.0.0.1:" + std::to_string(m_port) + "/";
}

void DemoCloud::record(const httplib::Request& request)
{
    // The path is decoded from the raw target, while the target itself is kept as received. The
    // headers are copied before the lock so the lock is held only for the push.
    ReceivedRequest entry { request.method, decodedPath(request.target), request.target, {}, request.body,
        request.remote_port };
    for (const auto& [name, value] : request.headers)
        entry.headers.emplace(name, value);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_received.size() >= kMaxRecordedRequests)
        m_received.erase(m_received.begin());
    m_received.push_back(std::move(entry));
}

std::vector<ReceivedRequest> DemoCloud::received(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An empty filter returns every recorded request. Otherwise only exact matches on the decoded
    // path are returned, oldest first.
    if (path.empty())
        return m_received;
    std::vector<ReceivedRequest> matching;
    for (const ReceivedRequest& entry : m_received) {
        if (entry.path == path)
            matching.push_back(entry);
    }
    return matching;
}

void DemoCloud::queueReply(const std::string& path, const CannedReply& reply, int times)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Each call appends `times` copies to the path's queue, which is first in, first out. A times
    // of 0 or less queues nothing, so the control route clamps it to at least 1.
    for (int i = 0; i < times; ++i)
        m_queued[path].push_back(reply);
}

bool DemoCloud::answerQueued(const std::string& path, httplib::Response& response)
{
    CannedReply reply;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_queued.find(path);
        if (it == m_queued.end() || it->second.empty())
            return false;
        reply = it->second.front();
        it->second.pop_front();
    }
    // The sleep happens after the lock is released, so a delayed reply does not hold up other
    // threads that record or queue.
    if (reply.delayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
    response.status = reply.httpStatus;
    if (reply.withDate)
        addDateHeader(response);
    response.set_content(reply.body, "application/json;charset=utf-8");
    return true;
}

void DemoCloud::resetControlState()
{
    // Accounts and tokens are untouched; only the test-control state is cleared.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queued.clear();
    m_received.clear();
    m_seen = 0;
    m_pushes.clear();
    m_down = false;
}

void DemoCloud::replyJson(httplib::Response& response, const QJsonObject& body, int status)
{
    response.status = status;
    response.set_content(
        QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), "application/json;charset=utf-8");
}

void DemoCloud::addDateHeader(httplib::Response& response)
{
    const std::time_t now = std::time(nullptr);
    std::tm utc {};
    gmtime_r(&now, &utc);
    static const char* const days[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    static const char* const months[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    char text[64];
    // The date is built by hand with fixed English day and month names in GMT, so the locale
    // cannot change the format.
    std::snprintf(text, sizeof(text), "%s, %02d %s %04d %02d:%02d:%02d GMT", days[utc.tm_wday], utc.tm_mday,
        months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    response.set_header("Date", text);
}

int64_t DemoCloud::nowMs()
{
    // Wall-clock time, so it jumps if the system clock is set.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace democloud
