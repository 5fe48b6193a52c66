// Event and alarm lists of a second-platform device.
#include "ZRNetManager.h"

#include "ZRHttpData.h"
#include "devicerecords/AlarmEventModel.h"
#include "foundation/ZRTools.h"
#include "provider/logbase/LogBase.h"
#include "provider/logbase/LogThrottle.h"

#include <QJsonArray>

#include <algorithm>

namespace {

constexpr const char* kTag = "VnDataCore";
// Any kind other than 1 asks for "VOICE" events.
constexpr int kEventKindAlarm = 1;
// Each event request covers exactly one day from its start time.
constexpr qint64 kDaySecs = 86400;
constexpr int kAlarmPageSize = 30;

// Rows of a list come from outside, as often as it sends them.
LogThrottle& skippedRowsLog()
{
    static LogThrottle throttle(20, 1000);
    return throttle;
}

// Returns 0 for a missing, non-numeric, zero or negative value, and drops any fraction;
// 1700000000000.9 becomes 1700000000000.
std::uint64_t unsignedTime(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isDouble() && value.toDouble() > 0 ? std::uint64_t(value.toDouble()) : 0;
}

} // namespace

// Values of page and number below 1 are raised to 1. The window runs from startTime to startTime +
// 86400.
int ZRNetManager::fetchEventList(const QString& macId, int kind, qint64 startTime, int page, int number,
    SpecificRegionList& events, int* rowsSent)
{
    const Params params { { QStringLiteral("mac_id"), macId },
        { QStringLiteral("type"), kind == kEventKindAlarm ? QStringLiteral("ALARM") : QStringLiteral("VOICE") },
        { QStringLiteral("start_time"), startTime }, { QStringLiteral("end_time"), startTime + kDaySecs },
        { QStringLiteral("number"), std::max(1, number) }, { QStringLiteral("page"), std::max(1, page) } };
    QJsonObject reply;
    const int result = httpRequest(
        kGet, QStringLiteral("camera/tessaline/v3/bi/get_event_list"), params, &reply, macId, platformBase(), true);
    if (result != 0)
        return result;
    const QJsonValue list = reply.value(QStringLiteral("data"));
    if (!list.isArray()) {
        VN_LOG_ERROR(kTag, "the events of {} are no list", macId);
        return kRequestFailed;
    }
    const QJsonArray data = list.toArray();
    // rowsSent counts every row, usable or not, because fetchAllEvents relies on it to recognise
    // the last page.
    if (rowsSent)
        *rowsSent = data.size();
    if (data.isEmpty())
        return kNotSent;
    int skipped = 0;
    for (const QJsonValue& element : data) {
        // Each row nests its times under its own "data" object.
        const QJsonObject event = ZRTools::GetJsonObject(element.toObject(), QStringLiteral("data"));
        const qint64 start = ZRTools::GetJsonInt64(event, QStringLiteral("event_start"));
        const qint64 end = ZRTools::GetJsonInt64(event, QStringLiteral("event_end"));
        // A missing time reads 0: such a row would mark an event at 1970.
        if (start <= 0 || end <= 0) {
            ++skipped;
            continue;
        }
        auto region = std::make_shared<SPECIFIC_REGION>();
        region->startTime = ZRTools::ConvertTimeUnit(start, true);
        region->endTime = ZRTools::ConvertTimeUnit(end, true);
        // Records which kind of list the section came from.
        region->extra = kind;
        events.push_back(std::move(region));
    }
    if (skipped == 0)
        return 0;
    VN_LOG_THROTTLED(
        skippedRowsLog(), Base::LogLevel::Warn, kTag, "{} event rows of {} without their times skipped", skipped, macId);
    // Rows that are all unusable are a failed answer, never a day without events.
    return skipped < data.size() ? 0 : kRequestFailed;
}

// Clears events first, then reads pages of 35 until a page comes back short. Example: 35, 35 and
// 10 rows end after page 3. The return value is the last page's result, so a day of exactly 70
// rows ends on an empty third page and returns kNotSent while keeping all 70 events.
int ZRNetManager::fetchAllEvents(const QString& macId, int kind, qint64 startTime, SpecificRegionList& events)
{
    events.clear();
    int result = 0;
    // A server that ignores "page" would keep sending full pages; a day
    // never holds more than this many.
    for (int page = 1; page <= kMaxEventPages; ++page) {
        int rows = 0;
        result = fetchEventList(macId, kind, startTime, page, kEventPageSize, events, &rows);
        // A page short of rows is the last, whether or not all its rows were usable.
        if (result != 0 || rows < kEventPageSize)
            break;
        if (page == kMaxEventPages)
            VN_LOG_WARN(kTag, "event list of {} still full after {} pages; stopped", macId, page);
    }
    // The stable sort also orders what was gathered before a failure; sections with equal start
    // times keep their arrival order.
    std::stable_sort(events.begin(), events.end(),
        [](const auto& left, const auto& right) { return left->startTime < right->startTime; });
    return result;
}

int ZRNetManager::fetchAlarmList(const QString& devSn, qint64 startTime, qint64 endTime, const QString& alarmType,
    QList<AlarmEventModel*>& alarms, const QString& lastId)
{
    Params params { { QStringLiteral("user_id"), Base::CSingleton<ZRHttpData>::Instance().phone() },
        { QStringLiteral("devSn"), devSn }, { QStringLiteral("startTime"), startTime },
        { QStringLiteral("endTime"), endTime }, { QStringLiteral("alarmType"), alarmType },
        { QStringLiteral("number"), kAlarmPageSize } };
    // The first page omits lastId; later pages pass the id of the last alarm already shown.
    if (!lastId.isEmpty())
        params.insert(QStringLiteral("lastId"), lastId);
    QJsonObject reply;
    const int result
        = httpRequest(kGet, QStringLiteral("alarm/alarms/listFusion"), params, &reply, QString(), platformBase(), true);
    if (result != 0)
        return result;
    return parseAlarmList(devSn, reply, alarms);
}

// A "code" that is not a number reads as 0 here and is treated as success.
int ZRNetManager::parseAlarmList(const QString& devSn, const QJsonObject& reply, QList<AlarmEventModel*>& alarms)
{
    const int code = reply.value(QStringLiteral("code")).toInt(0);
    if (code != 0)
        return code;
    const QJsonValue data = reply.value(QStringLiteral("data"));
    if (!data.isArray()) {
        VN_LOG_ERROR(kTag, "the alarm list of {} is no list", devSn);
        return kRequestFailed;
    }
    const QJsonArray rows = data.toArray();
    int skipped = 0;
    for (const QJsonValue& element : rows) {
        const QJsonObject item = element.toObject();
        const QString alarmId = item.value(QStringLiteral("alarmId")).toString();
        const std::uint64_t alarmTime = unsignedTime(item, QStringLiteral("alarmTime"));
        // A row without its id or time can be neither shown nor paged past.
        if (alarmId.isEmpty() || alarmTime == 0) {
            ++skipped;
            continue;
        }
        // Each record is allocated here and appended to alarms; the caller owns it from then on.
        auto* alarm = new AlarmEventModel;
        alarm->devSn = devSn;
        alarm->alarmId = alarmId;
        alarm->alarmTime = alarmTime;
        alarm->alarmType = item.value(QStringLiteral("alarmType")).toString();
        alarm->deviceSn = item.value(QStringLiteral("deviceSn")).toString();
        // cloudFlag is true only for the number 1; a text "1" gives false.
        alarm->cloudFlag = item.value(QStringLiteral("cloudFlag")).isDouble()
            && item.value(QStringLiteral("cloudFlag")).toDouble() == 1;
        alarm->imageUrl = item.value(QStringLiteral("imageUrl")).toString();
        alarm->type = item.value(QStringLiteral("type")).toString();
        alarm->vStartTime = unsignedTime(item, QStringLiteral("vStartTime"));
        alarm->vEndTime = unsignedTime(item, QStringLiteral("vEndTime"));
        alarms.append(alarm);
    }
    if (skipped == 0)
        return 0;
    VN_LOG_THROTTLED(
        skippedRowsLog(), Base::LogLevel::Warn, kTag, "{} alarm rows of {} without id or time skipped", skipped, devSn);
    // Rows that are all unusable are a failed answer, never a time without alarms.
    return skipped < rows.size() ? 0 : kRequestFailed;
}
