// Media of the demo cloud: the test video as files for playback and as an
// endless live FLV stream per device, plus the SDK endpoints through which the
// SDK player resolves streams, timelines, events and pictures with the SDK
// token. Tests can cut, stall or refuse a device's stream under /control/.
#include "DemoCloud.h"
#include "FlvLoop.h"
#include "MediaTickets.h"
#include "RouteGroups.h"
#include "provider/logbase/SdkCodes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>

namespace democloud {

namespace {

// Tickets stay valid for ten minutes, and each recording is a five-minute section per hour.
constexpr int64_t kTicketLifetimeMs = 10 * 60 * 1000;
constexpr int64_t kHourMs = 3600 * 1000;
constexpr int64_t kSectionMs = 5 * 60 * 1000;
// Live streams hold a worker each for as long as they play.
constexpr size_t kWorkerThreads = 64;

// Set per device through /control/media. afterMs becomes the cut or stall point of the FLV loop,
// and any other mode streams without either.
struct StreamControl {
    std::string mode = "normal"; // normal, cut, stall, refuse
    int64_t afterMs = 0;
};

// Built from the fixture's sdk.devices; online is true when the field is missing.
struct SdkDevice {
    std::string name;
    bool online = true;
};

// Shares all media-route state: loaded media, the SDK token and devices from the fixture, issued
// tickets and per-device stream controls. Tickets and controls are guarded by one mutex; the rest
// is set in the constructor and only read afterwards.
class MediaState {
public:
    explicit MediaState(DemoCloud& cloud)
        : m_cloud(cloud)
    {
        // Media is read from a democloud_media folder next to the executable, not from the working
        // directory.
        const QDir dir(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("democloud_media")));
        m_loop.load(QFile::encodeName(dir.filePath(QStringLiteral("clip.flv"))).toStdString());
        // A missing file leaves the string empty, which the routes answer with 403 or a
        // no-recording code.
        m_clip = readFile(dir.filePath(QStringLiteral("clip.mp4")));
        m_thumbnail = readFile(dir.filePath(QStringLiteral("thumb.jpg")));
        const QJsonObject sdk = cloud.fixture().value(QStringLiteral("sdk")).toObject();
        m_sdkToken = sdk.value(QStringLiteral("token")).toString().toStdString();
        // A later device entry with the same deviceId replaces an earlier one.
        for (const QJsonValue& value : sdk.value(QStringLiteral("devices")).toArray()) {
            const QJsonObject device = value.toObject();
            m_sdkDevices[device.value(QStringLiteral("deviceId")).toString().toStdString()]
                = SdkDevice { device.value(QStringLiteral("name")).toString().toStdString(),
                      device.value(QStringLiteral("online")).toBool(true) };
        }
    }

    DemoCloud& cloud() { return m_cloud; }
    const FlvLoop& loop() const { return m_loop; }
    const std::string& clip() const { return m_clip; }
    const std::string& thumbnail() const { return m_thumbnail; }
    std::atomic<bool>& running() { return m_running; }

    // 0 when the request carries the SDK token and names a known device.
    int checkSdk(const httplib::Request& request, SdkDevice* device) const
    {
        const std::string auth = request.get_header_value("Authorization");
        // With no token in the fixture every SDK request is refused; otherwise the header must be
        // exactly "Bearer " followed by the token.
        if (m_sdkToken.empty() || auth != "Bearer " + m_sdkToken)
            return pel::SDK_CODE_BAD_TOKEN;
        auto it = m_sdkDevices.find(request.get_param_value("deviceId"));
        if (it == m_sdkDevices.end())
            return pel::SDK_CODE_NO_DEVICE;
        *device = it->second;
        return 0;
    }

    std::string issueTicket(const std::string& deviceId)
    {
        const std::string ticket = DemoAccounts::newToken();
        std::lock_guard<std::mutex> lock(m_mutex);
        // Each ticket is tied to one device and expires ten minutes after it is issued.
        m_tickets[ticket] = { deviceId, DemoCloud::nowMs() + kTicketLifetimeMs };
        return ticket;
    }

    // A stream is open to a holder of a ticket for the device, or to the owner's current login token.
    bool mayStream(const httplib::Request& request, const std::string& deviceId)
    {
        {
            // Scoped so the mutex is released before the account checks below.
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_tickets.find(request.get_param_value("ticket"));
            // The expiry is strict, so a ticket is refused at exactly its expiry time.
            if (it != m_tickets.end() && it->second.first == deviceId && it->second.second > DemoCloud::nowMs())
                return true;
        }
        std::string phone;
        // The second path needs all three: mac_id naming the same device, the account's current
        // token and ownership of the device.
        return request.get_param_value("mac_id") == deviceId
            && m_cloud.accounts().tokenState(request.get_param_value("AuthorizationToken"), &phone)
            == DemoAccounts::TokenState::Current
            && m_cloud.accounts().ownsDevice(phone, deviceId);
    }

    void setControl(const std::string& deviceId, const StreamControl& control)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_controls[deviceId] = control;
    }
    StreamControl control(const std::string& deviceId)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_controls.find(deviceId);
        // A device that was never configured streams normally.
        return it == m_controls.end() ? StreamControl {} : it->second;
    }

private:
    static std::string readFile(const QString& path)
    {
        QFile file(path);
        // Any open failure gives an empty string.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    DemoCloud& m_cloud;
    FlvLoop m_loop;
    std::string m_clip;
    std::string m_thumbnail;
    std::string m_sdkToken;
    std::map<std::string, SdkDevice> m_sdkDevices;
    std::atomic<bool> m_running { true };
    std::mutex m_mutex;
    std::map<std::string, std::pair<std::string, int64_t>> m_tickets;
    std::map<std::string, StreamControl> m_controls;
};

void replyCode(httplib::Response& response, int code, const QJsonObject& data = {})
{
    // Any nonzero code is sent with msg "error". data is left out when empty, including an empty
    // object passed on purpose.
    QJsonObject envelope { { QStringLiteral("code"), code }, { QStringLiteral("msg"), code ? "error" : "ok" } };
    if (!data.isEmpty())
        envelope.insert(QStringLiteral("data"), data);
    DemoCloud::replyJson(response, envelope);
}

int64_t param64(const httplib::Request& request, const char* name, int64_t fallback)
{
    try {
        // stoll reads leading digits, so "12abc" gives 12. Text with no leading number, or a
        // number out of range, throws and yields the fallback.
        return request.has_param(name) ? std::stoll(request.get_param_value(name)) : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

// Recordings of an SDK device: five minutes at the start of every hour.
QJsonArray sectionsBetween(int64_t start, int64_t end)
{
    QJsonArray sections;
    // Starts at the hour containing start. Example: start 5400000 and end 10920000 give nothing
    // for hour 1 (its section ends at 3900000), 7200000..7500000 for hour 2, and
    // 10800000..10920000 for hour 3. At most 1000 sections come back.
    for (int64_t hour = start / kHourMs * kHourMs; hour < end && sections.size() < 1000; hour += kHourMs) {
        const int64_t from = std::max(hour, start);
        const int64_t to = std::min(hour + kSectionMs, end);
        if (from < to)
            sections.append(
                QJsonObject { { "id", double(hour / kHourMs) }, { "start", double(from) }, { "end", double(to) } });
    }
    return sections;
}

// Sections in the request's "start".."end" (ms), by default the last day.
QJsonArray requestedSections(const httplib::Request& request)
{
    // Without parameters the range is the 24 hours up to now.
    const int64_t end = param64(request, "end", DemoCloud::nowMs());
    return sectionsBetween(param64(request, "start", end - 24 * kHourMs), end);
}

QJsonArray eventsFor(const QJsonArray& sections, int alarmType)
{
    QJsonArray events;
    for (const QJsonValue& value : sections) {
        const QJsonObject section = value.toObject();
        const double start = section.value("start").toDouble();
        // One ten-second Motion event at each section's start, named by that start in ms, such as
        // "ev-7200000".
        events.append(QJsonObject { { "eventId", QStringLiteral("ev-%1").arg(qint64(start)) },
            { "name", QStringLiteral("Motion") }, { "text3", QString() }, { "text4", QString() },
            { "alarmType", alarmType }, { "start", start }, { "end", start + 10000 } });
    }
    return events;
}

void serveLive(MediaState& state, const httplib::Request& request, httplib::Response& response)
{
    // The device id captured by the route's pattern.
    const std::string deviceId = request.matches[1];
    const StreamControl control = state.control(deviceId);
    // The control is read once per request, so a later change does not affect a stream already
    // playing.
    if (!state.mayStream(request, deviceId) || control.mode == "refuse" || !state.loop().isLoaded()) {
        response.status = 403;
        return;
    }
    FlvLoop::Behaviour behaviour;
    if (control.mode == "cut")
        behaviour.cutAfterMs = control.afterMs;
    else if (control.mode == "stall")
        behaviour.stallAfterMs = control.afterMs;
    // state is captured by reference, which holds because it lives for the whole process;
    // behaviour is copied into the provider.
    response.set_chunked_content_provider("video/x-flv", [&state, behaviour](size_t, httplib::DataSink& sink) {
        const bool clean = state.loop().stream(
            [&state, &sink](const char* data, size_t size) {
                // Writing stops as soon as the demo cloud is marked down or the client stops
                // taking data.
                return !state.cloud().isDown() && sink.write(data, size);
            },
            state.running(), behaviour);
        // Only a clean end closes the chunked reply with done(); returning false makes the server
        // drop the connection.
        if (clean)
            sink.done();
        return clean;
    });
}

void registerSdkRoutes(MediaState& state)
{
    auto& server = state.cloud().server();
    server.Get("/sdk/v1/stream", [&state](const httplib::Request& request, httplib::Response& response) {
        state.cloud().record(request); // tests read which moment a playback asked for
        SdkDevice device;
        // The request is recorded before the token check, so refused requests are recorded too.
        if (int code = state.checkSdk(request, &device))
            return replyCode(response, code);
        if (!device.online)
            return replyCode(response, pel::SDK_CODE_DEVICE_OFFLINE);
        const std::string id = request.get_param_value("deviceId");
        // issueMediaTicket reads g_state, which registerMediaRoutes sets before these routes are
        // added, so the ticket is not empty here.
        const std::string ticket = issueMediaTicket(id);
        // Any mode other than "playback", including none, gives the live FLV address.
        const bool live = request.get_param_value("mode") != "playback";
        const std::string url = state.cloud().root()
            + (live ? "media/live/" + id + ".flv?ticket=" : "media/files/" + id + ".mp4?ticket=") + ticket;
        QJsonObject data { { "url", QString::fromStdString(url) } };
        if (!live)
            data.insert("start", double(param64(request, "start", DemoCloud::nowMs())));
        replyCode(response, 0, data);
    });
    server.Get("/sdk/v1/sections", [&state](const httplib::Request& request, httplib::Response& response) {
        // A queued test answer replaces the reply before any token check.
        if (state.cloud().answerQueued(request.path, response))
            return;
        SdkDevice device;
        if (int code = state.checkSdk(request, &device))
            return replyCode(response, code);
        // Only cloud storage has recordings in the demo.
        const QJsonArray sections
            = request.get_param_value("storage") == "1" ? QJsonArray() : requestedSections(request);
        // Each section gets one event of alarm type 1.
        replyCode(response, 0, QJsonObject { { "sections", sections }, { "events", eventsFor(sections, 1) } });
    });
    server.Get("/sdk/v1/events", [&state](const httplib::Request& request, httplib::Response& response) {
        if (state.cloud().answerQueued(request.path, response))
            return;
        SdkDevice device;
        if (int code = state.checkSdk(request, &device))
            return replyCode(response, code);
        // Newest first, as the player library lists them; "more" tells of older ones.
        const QJsonArray all = eventsFor(requestedSections(request), int(param64(request, "alarmType", 1)));
        // A negative offset counts as 0; count defaults to 30 and is kept within 0..100.
        const int64_t offset = std::max<int64_t>(0, param64(request, "offset", 0));
        const int64_t count = std::clamp<int64_t>(param64(request, "count", 30), 0, 100);
        QJsonArray page;
        for (int64_t i = offset; i < all.size() && i < offset + count; ++i)
            page.append(all.at(int(all.size() - 1 - i)));
        replyCode(response, 0, QJsonObject { { "events", page }, { "more", offset + count < all.size() } });
    });
    // One handler serves both picture routes, so both answer the same image.
    auto picture = [&state](const httplib::Request& request, httplib::Response& response) {
        SdkDevice device;
        if (int code = state.checkSdk(request, &device))
            return replyCode(response, code);
        if (state.thumbnail().empty())
            return replyCode(response, pel::SDK_CODE_NO_RECORDING);
        // The image is sent as base64 text inside the JSON.
        const QByteArray image = QByteArray::fromStdString(state.thumbnail()).toBase64();
        replyCode(response, 0, QJsonObject { { "image", QString::fromLatin1(image) } });
    };
    server.Get("/sdk/v1/thumbnail", picture);
    server.Get("/sdk/v1/eventThumbnail", picture);
}

// Null until registerMediaRoutes runs; issueMediaTicket reads it for other route groups.
std::atomic<MediaState*> g_state { nullptr };

} // namespace

std::string issueMediaTicket(const std::string& deviceId)
{
    MediaState* state = g_state.load();
    // Percent-encoded for a query string; the server decodes the parameter again, so mayStream
    // compares the raw ticket.
    return state ? QUrl::toPercentEncoding(QString::fromStdString(state->issueTicket(deviceId))).toStdString()
                 : std::string();
}

void registerMediaRoutes(DemoCloud& cloud)
{
    // Lives as long as the server, which is the process.
    static MediaState* state = new MediaState(cloud);
    // The static is created only on the first call, so a cloud passed on a later call is not used.
    g_state = state;
    auto& server = cloud.server();
    // Replaces the server's worker pool with one of 64 threads; requests beyond that wait in the
    // pool's queue.
    server.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    // Device ids may only hold letters, digits, underscore, dot and dash.
    server.Get(R"(/media/live/([A-Za-z0-9_.-]+)\.flv)",
        [](const httplib::Request& request, httplib::Response& response) { serveLive(*state, request, response); });
    server.Get(
        R"(/media/files/([A-Za-z0-9_.-]+)\.mp4)", [](const httplib::Request& request, httplib::Response& response) {
            // Permission is checked before any queued answer, so a queued reply only reaches a
            // request that may stream.
            if (!state->mayStream(request, request.matches[1]) || state->clip().empty()) {
                response.status = 403;
                return;
            }
            // Tests stand a clip that is no video in for the recording.
            if (state->cloud().answerQueued(request.path, response))
                return;
            // The whole clip is sent, whatever start and end the URL carries.
            response.set_content(state->clip(), "video/mp4");
        });
    registerSdkRoutes(*state);
    if (!cloud.controlEnabled())
        return;
    server.Post("/control/media", [](const httplib::Request& request, httplib::Response& response) {
        // Malformed JSON gives an empty object, which then ends in the 400 below.
        const QJsonObject spec = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        StreamControl control;
        // A missing mode means normal, and a missing afterMs means 0.
        control.mode = spec.value("mode").toString("normal").toStdString();
        control.afterMs = qint64(spec.value("afterMs").toDouble(0));
        const std::string id = spec.value("deviceId").toString().toStdString();
        if (id.empty()) {
            response.status = 400;
            return;
        }
        state->setControl(id, control);
        DemoCloud::replyJson(response, QJsonObject { { "ok", true } });
    });
}

} // namespace democloud
