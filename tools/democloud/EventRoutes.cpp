// Event lists (one day, paged by page number) and alarm lists (paged by the
// last alarm id) of second-platform devices.
#include "DemoCloud.h"
#include "DemoDeviceRecords.h"
#include "DeviceRouteChecks.h"
#include "RouteGroups.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>

namespace democloud {

namespace {

// The page size limit for both event and alarm lists: a number outside 1..100 is rejected.
constexpr int64_t kMaxPageSize = 100;
// Used when alarmType is missing or empty, so every listed type is returned.
const char* const kAllAlarmTypes = "MoveDetection,VOICE,FACE,PEOPLE,ALERT,LOCK_DOORBELL";

// The || chain stops at the first check that fails and the function returns at once. Ownership of
// mac_id is checked before any of the four numbers.
void eventList(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    const std::string macId = platformParam(call, "mac_id");
    const std::string type = platformParam(call, "type");
    int64_t start = 0;
    int64_t end = 0;
    int64_t page = 0;
    int64_t number = 0;
    if (!requireOwner(cloud, call, macId, response) || !requireNumber(call, "start_time", &start, response)
        || !requireNumber(call, "end_time", &end, response) || !requireNumber(call, "page", &page, response)
        || !requireNumber(call, "number", &number, response))
        return;
    // Only "ALARM" and "VOICE" events exist here, and pages are counted from 1.
    if ((type != "ALARM" && type != "VOICE") || page < 1 || number < 1 || number > kMaxPageSize) {
        replyBadParameter(response, "type, page or number");
        return;
    }
    const auto all = deviceRecords(cloud).events(macId, type, start, end);
    QJsonArray data;
    // Page 3 with number 10 gives first = 20, so entries 20..29 are returned. A page past the end
    // yields an empty data array rather than an error.
    const size_t first = size_t((page - 1) * number);
    for (size_t i = first; i < all.size() && i < first + size_t(number); ++i) {
        // Sound events come in milliseconds, the others in seconds.
        const int64_t scale = type == "VOICE" ? 1000 : 1;
        // For a VOICE event starting at 1700, event_start becomes 1700000 while startTime stays
        // 1700. ALARM events carry the same value in both fields.
        const QJsonObject inner { { QStringLiteral("event_start"), double(all[i].start * scale) },
            { QStringLiteral("event_end"), double(all[i].end * scale) },
            { QStringLiteral("startTime"), double(all[i].start) }, { QStringLiteral("endTime"), double(all[i].end) },
            { QStringLiteral("image"), QString::fromStdString(cloud.root() + "snapshots/" + macId + ".png") },
            { QStringLiteral("url"), QString() } };
        data.append(QJsonObject { { QStringLiteral("create_time"), double(all[i].start) },
            { QStringLiteral("type"), QString::fromStdString(type) }, { QStringLiteral("data"), inner } });
    }
    replyData(response, data);
}

// Alarms are paged by the id of the last alarm the client already has, not by page number.
void alarmList(DemoCloud& cloud, const PlatformCall& call, httplib::Response& response)
{
    const std::string macId = platformParam(call, "devSn");
    int64_t start = 0;
    int64_t end = 0;
    int64_t number = 0;
    // user_id must pass requireSelf before the device ownership and the three numbers are checked.
    if (!requireSelf(call, platformParam(call, "user_id"), response) || !requireOwner(cloud, call, macId, response)
        || !requireNumber(call, "startTime", &start, response) || !requireNumber(call, "endTime", &end, response)
        || !requireNumber(call, "number", &number, response))
        return;
    if (number < 1 || number > kMaxPageSize) {
        replyBadParameter(response, "number");
        return;
    }
    // The text is split on commas with empty parts dropped: "VOICE,,FACE" selects two types.
    // Collecting them in a set removes duplicates.
    std::string typeText = platformParam(call, "alarmType");
    if (typeText.empty())
        typeText = kAllAlarmTypes;
    std::set<std::string> types;
    for (const QString& type : QString::fromStdString(typeText).split(QLatin1Char(','), Qt::SkipEmptyParts))
        types.insert(type.toStdString());

    const auto all = deviceRecords(cloud).alarms(macId, types, start, end);
    auto from = all.begin();
    // With lastId, the page starts just after that alarm. An id not in the current result is a bad
    // parameter. When lastId is the final alarm, the page is empty. Without lastId, the page
    // starts at the first alarm.
    const auto lastId = call.params.find("lastId");
    if (lastId != call.params.end()) {
        from = std::find_if(all.begin(), all.end(), [&](const auto& alarm) { return alarm.id == lastId->second; });
        if (from == all.end()) {
            replyBadParameter(response, "lastId unknown");
            return;
        }
        ++from;
    }
    QJsonArray data;
    // The page ends at the last alarm or once number entries are collected.
    for (auto it = from; it != all.end() && data.size() < number; ++it) {
        const QString picture = QString::fromStdString(cloud.root() + "snapshots/" + macId + ".png");
        // cloudFlag is 1 for alarms with the cloud flag set and 2 otherwise. vEndTime is always
        // 15000 ms after alarmTime.
        data.append(QJsonObject { { QStringLiteral("alarmId"), QString::fromStdString(it->id) },
            { QStringLiteral("alarmTime"), double(it->timeMs) },
            { QStringLiteral("alarmType"), QString::fromStdString(it->type) },
            { QStringLiteral("deviceSn"), QString::fromStdString(macId) },
            { QStringLiteral("cloudFlag"), it->cloud ? 1 : 2 }, { QStringLiteral("imageUrl"), picture },
            { QStringLiteral("type"), QStringLiteral("alarm") }, { QStringLiteral("vStartTime"), double(it->timeMs) },
            { QStringLiteral("vEndTime"), double(it->timeMs + 15000) } });
    }
    replyData(response, data);
}

} // namespace

// The cloud argument is unused. Both routes go into the platform route table instead of being
// registered on the server directly.
void registerEventRoutes(DemoCloud&)
{
    addPlatformRoute("camera/tessaline/v3/bi/get_event_list", { "GET", true, eventList });
    addPlatformRoute("alarm/alarms/listFusion", { "GET", true, alarmList });
}

} // namespace democloud
