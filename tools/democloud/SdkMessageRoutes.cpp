// The SDK message service: login, PTZ commands and the push stream, one
// JSON object per line, kept open while the client is logged in. Tests
// push device statuses and kick-outs through POST /control/sdkpush.
#include "DemoCloud.h"
#include "RouteGroups.h"
#include "SdkDirectory.h"

#include <QJsonDocument>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <memory>
#include <mutex>

namespace democloud {

namespace {

// Bounds each wait in next, so the stream's content provider returns within 100 ms even when
// nothing is pushed. The server can then check again whether the client is still connected.
constexpr int kWaitSliceMs = 100;

// Sends each published line to every open stream. Publish appends the line to each subscriber's
// own queue under one mutex and wakes all waiters. Each stream drains its own queue through next,
// so a slow reader keeps its backlog without holding back the others.
class PushBus {
public:
    // The lines waiting for one stream, each ending in a newline. They are guarded by the bus
    // mutex, not by a lock of their own.
    struct Subscriber {
        std::deque<std::string> lines;
    };

    std::shared_ptr<Subscriber> subscribe()
    {
        auto subscriber = std::make_shared<Subscriber>();
        // The hello line is queued before the subscriber is listed, so it is the first line every
        // new stream reads, ahead of any push published after subscribe returns.
        subscriber->lines.push_back("{\"type\":\"hello\"}\n");
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only listed subscribers receive published lines; a push published before this point
        // never reaches this stream.
        m_subscribers.push_back(subscriber);
        return subscriber;
    }

    void unsubscribe(const std::shared_ptr<Subscriber>& subscriber)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Removal matches by pointer; removing a subscriber that is not listed does nothing. Lines
        // still queued stay with the subscriber object and are no longer read.
        m_subscribers.remove(subscriber);
    }

    // The number of open streams the line went to.
    int publish(const std::string& line)
    {
        // A newline is appended to each line, so callers pass single-line text. With no
        // subscribers nothing is queued and 0 is returned.
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& subscriber : m_subscribers)
            subscriber->lines.push_back(line + "\n");
        // notify_all because several streams can wait on the same condition variable at once, each
        // for its own queue.
        m_changed.notify_all();
        return int(m_subscribers.size());
    }

    // The next line for the subscriber, waiting a short while; false when none came.
    bool next(const std::shared_ptr<Subscriber>& subscriber, std::string* line)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate looks only at this subscriber's queue, so a wakeup for another stream's
        // line keeps this one waiting until the slice runs out. A line already queued is returned
        // without waiting.
        if (!m_changed.wait_for(
                lock, std::chrono::milliseconds(kWaitSliceMs), [&subscriber] { return !subscriber->lines.empty(); }))
            return false;
        *line = subscriber->lines.front();
        // Lines leave in the order they were published.
        subscriber->lines.pop_front();
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::list<std::shared_ptr<Subscriber>> m_subscribers;
};

// A body that is not a JSON object gives an empty object, so handlers see missing fields rather
// than a parse error.
QJsonObject bodyOf(const httplib::Request& request)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
}

// Ties one bus subscription to one chunked NDJSON response; the subscription lasts as long as the
// response.
void openStream(PushBus& bus, httplib::Response& response)
{
    auto subscriber = bus.subscribe();
    response.set_chunked_content_provider(
        "application/x-ndjson",
        [&bus, subscriber](size_t, httplib::DataSink& sink) {
            // Returning false ends the chunked response, after which the release callback
            // unsubscribes.
            if (!sink.is_writable())
                return false;
            std::string line;
            // When no line arrives within the wait slice, returning true without writing makes the
            // server call again, so an idle stream stays open.
            if (bus.next(subscriber, &line))
                return sink.write(line.data(), line.size());
            return true;
        },
        [&bus, subscriber](bool) { bus.unsubscribe(subscriber); });
}

// Validates a PTZ request without acting on it. An unknown deviceId gives the no-device code
// before any parameter is looked at. Example: mode 1 with direction 3 is OK. Mode 1 with direction
// 0 or 5 is a parameter error, and so is a missing mode, which reads as -2.
int ptzCode(const SdkDirectory& directory, const QJsonObject& body)
{
    SdkDirectory::Device device;
    if (!directory.find(body.value(QStringLiteral("deviceId")).toString().toStdString(), &device))
        return pel::SDK_CODE_NO_DEVICE;
    const int mode = body.value(QStringLiteral("mode")).toInt(-2);
    const int direction = body.value(QStringLiteral("direction")).toInt(0);
    // Accepted directions are -1 and 1 to 4; a missing direction reads as 0 and fails.
    const bool directionOk = direction == -1 || (direction >= 1 && direction <= 4);
    return mode >= 0 && mode <= 2 && directionOk ? pel::SDK_CODE_OK : pel::SDK_CODE_PARAM_ERROR;
}

} // namespace

void registerSdkMessageRoutes(DemoCloud& cloud)
{
    // The stream route and the control push route share this bus, so pushes posted to
    // /control/sdkpush reach the streams opened here. The captured shared_ptr keeps it alive.
    auto bus = std::make_shared<PushBus>();
    auto& server = cloud.server();
    // Common path of the POST message routes. It records the request, lets a queued answer take
    // precedence, then checks the SDK token. The route's work runs on the parsed body only when
    // the token check returns 0; otherwise that code goes into the envelope.
    const auto answer = [&cloud](const httplib::Request& request, httplib::Response& response, auto&& work) {
        cloud.record(request);
        if (cloud.answerQueued(request.path, response))
            return;
        const SdkDirectory& directory = SdkDirectory::of(cloud);
        const int code = directory.checkToken(request);
        // Token failures here keep the default HTTP status, unlike the stream route, which answers
        // 401.
        DemoCloud::replyJson(response, SdkDirectory::envelope(code ? code : work(directory, bodyOf(request))));
    };
    server.Post("/sdk/v1/message/login", [answer](const httplib::Request& request, httplib::Response& response) {
        answer(request, response, [](const SdkDirectory&, const QJsonObject& body) {
            // Login only requires a non-empty appId; the token was already checked in answer.
            return body.value(QStringLiteral("appId")).toString().isEmpty() ? int(pel::SDK_CODE_PARAM_ERROR)
                                                                            : int(pel::SDK_CODE_OK);
        });
    });
    server.Post("/sdk/v1/message/logout", [answer](const httplib::Request& request, httplib::Response& response) {
        answer(request, response, [](const SdkDirectory&, const QJsonObject&) { return int(pel::SDK_CODE_OK); });
    });
    server.Post("/sdk/v1/message/ptz",
        [answer](const httplib::Request& request, httplib::Response& response) { answer(request, response, ptzCode); });
    // The stream route does not consult answerQueued, so a queued answer for its path is not used
    // here.
    server.Get("/sdk/v1/message/stream", [&cloud, bus](const httplib::Request& request, httplib::Response& response) {
        cloud.record(request);
        if (const int code = SdkDirectory::of(cloud).checkToken(request)) {
            // A refused token gets status 401 with the envelope, and no subscription is made.
            DemoCloud::replyJson(response, SdkDirectory::envelope(code), 401);
            return;
        }
        openStream(*bus, response);
    });
    // The push route exists only with control enabled; without it, streams carry nothing but the
    // hello line.
    if (!cloud.controlEnabled())
        return;
    server.Post("/control/sdkpush", [bus](const httplib::Request& request, httplib::Response& response) {
        const QJsonObject push = bodyOf(request);
        // A push needs a non-empty type; the rest of the object is forwarded as received.
        if (push.value(QStringLiteral("type")).toString().isEmpty()) {
            DemoCloud::replyJson(
                response, QJsonObject { { QStringLiteral("error"), QStringLiteral("type missing") } }, 400);
            return;
        }
        // Compact JSON keeps the push on one line, as NDJSON requires. The delivered value counts
        // the streams open at that moment, so a test can tell whether a client was listening.
        const int delivered = bus->publish(QJsonDocument(push).toJson(QJsonDocument::Compact).toStdString());
        DemoCloud::replyJson(response, QJsonObject { { QStringLiteral("delivered"), delivered } });
    });
}

} // namespace democloud
