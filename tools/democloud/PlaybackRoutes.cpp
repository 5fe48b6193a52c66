// Cloud recordings of second-platform devices: sections, playback address,
// calendar and a picture of a recorded moment.
#include "DemoCloud.h"
#include "DemoDeviceRecords.h"
#include "DeviceRouteChecks.h"
#include "MediaTickets.h"
#include "RouteGroups.h"

#include <QDateTime>
#include <QJsonArray>

namespace democloud {

namespace {

// Below this a time is in seconds; the platform refuses the wrong unit.
constexpr int64_t kMsThreshold = 3000000000LL;

// Example: 1700000000 is below the threshold and counts as seconds; 1700000000000 counts as
// milliseconds.
bool isMs(int64_t time)
{
    return time >= kMsThreshold;
}

void createPlayback(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    // Each route reads the device under its own parameter name: macId, mac_id or macid.
    const std::string macId = platformParam(call, "macId");
    int64_t start = 0;
    int64_t end = 0;
    // Each require helper writes the error reply itself, so a false return needs only to stop.
    if (!requireOwner(cloud, call, macId, response) || !requireNumber(call, "startTime", &start, response)
        || !requireNumber(call, "endTime", &end, response))
        return;
    // Both times must be milliseconds and the end strictly later; equal times are refused.
    if (!isMs(start) || !isMs(end) || end <= start) {
        replyBadParameter(response, "startTime and endTime are milliseconds, start before end");
        return;
    }
    // The window and a ticket for this device go into the file address, which the media routes
    // serve.
    const std::string url = cloud.root() + "media/files/" + macId + ".mp4?start=" + std::to_string(start)
        + "&end=" + std::to_string(end) + "&ticket=" + issueMediaTicket(macId);
    replyData(response, QJsonObject { { QStringLiteral("url"), QString::fromStdString(url) } });
}

void liveChannel(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    const std::string macId = platformParam(call, "mac_id");
    int64_t start = 0;
    int64_t end = 0;
    if (!requireOwner(cloud, call, macId, response) || !requireNumber(call, "start_time", &start, response)
        || !requireNumber(call, "end_time", &end, response))
        return;
    // Both times must be seconds, unlike the other routes here.
    if (isMs(start) || isMs(end)) {
        replyBadParameter(response, "start_time and end_time are seconds");
        return;
    }
    QJsonArray data;
    bool asText = false;
    for (const auto& span : deviceRecords(cloud).sections(macId, start, end)) {
        // Numbers and numeric texts both occur on the real platform.
        data.append(QJsonObject { { QStringLiteral("start_time"), double(span.start) },
            { QStringLiteral("end_time"),
                asText ? QJsonValue(QString::number(span.end)) : QJsonValue(double(span.end)) } });
        // Alternates per section, so the first end_time is a number, the second a numeric text,
        // and so on.
        asText = !asText;
    }
    replyData(response, data);
}

void calendar(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    const std::string macId = platformParam(call, "mac_id");
    int64_t start = 0;
    int64_t end = 0;
    // The user_id must be the caller, and the device token must match the device, before the times
    // are read.
    if (!requireSelf(call, platformParam(call, "user_id"), response)
        || !requireDeviceToken(cloud, call, macId, response) || !requireNumber(call, "start_time", &start, response)
        || !requireNumber(call, "end_time", &end, response))
        return;
    if (!isMs(start) || !isMs(end)) {
        replyBadParameter(response, "start_time and end_time are milliseconds");
        return;
    }
    QJsonArray days;
    const DemoDeviceRecords& records = deviceRecords(cloud);
    // The millisecond times are cut to seconds for the section query. At most one day is listed,
    // the records' dayStart formatted in UTC, and only when any section falls in the range.
    if (!records.sections(macId, start / 1000, end / 1000).empty())
        days.append(QDateTime::fromSecsSinceEpoch(records.dayStart(), Qt::UTC).toString(QStringLiteral("yyyy-MM-dd")));
    replyData(response, days);
}

void playbackSnapshot(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    const std::string macId = platformParam(call, "macid");
    int64_t time = 0;
    // snaptime must be a number, but the address is the same for any time.
    if (!requireDeviceToken(cloud, call, macId, response) || !requireNumber(call, "snaptime", &time, response))
        return;
    replyData(response,
        QJsonObject {
            { QStringLiteral("url"), QString::fromStdString(cloud.root() + "snapshots/" + macId + ".png") } });
}

} // namespace

void registerPlaybackRoutes(DemoCloud&)
{
    // Every route here needs a login, so each call reaches its handler with the caller's phone.
    addPlatformRoute("camera/playback/createPlayback", { "POST", true, createPlayback });
    addPlatformRoute("camera/playback/getLiveChannel", { "GET", true, liveChannel });
    addPlatformRoute("camera/playback/calendar", { "GET", true, calendar });
    addPlatformRoute("camera/playback/v2/snapshot", { "GET", true, playbackSnapshot });
}

} // namespace democloud
