/*
 * Reads a device's recorded sections and events, and pictures for them, from the cloud's SDK
 * endpoints. RequestSections works on a detached thread that holds a shared reference, so the
 * Timeline lives until the reply is handled. RequestEvents and the picture requests block their
 * caller. Rows pass through readRows, which keeps the usable ones and logs the rest. Callbacks are
 * copied under m_mutex and called outside it.
 */
#include "Timeline.h"

#include "SdkHttp.h"
#include "provider/logbase/LogBase.h"
#include "provider/logbase/LogThrottle.h"

#include <QJsonArray>

#include <cmath>
#include <thread>

namespace pel {

namespace {

constexpr const char* kTag = "pel::Timeline";
constexpr int kPictureDelivered = 200;

// Rows of a list that fail the checks below come from outside, as often as it sends them.
LogThrottle& skippedRowsLog()
{
    // Never destroyed: a detached section request may still log while the process ends.
    static LogThrottle* const throttle = new LogThrottle(20, 1000);
    return *throttle;
}

// Milliseconds of a positive whole JSON number, else -1.
qint64 readMillis(const QJsonObject& row, const QString& key)
{
    const QJsonValue value = row.value(key);
    const double ms = value.toDouble(-1);
    // Accepts only a JSON number that is whole, above 0 and below 9.0e15. For example, 1.5, a
    // string "100" and 0 each give -1.
    return value.isDouble() && ms > 0 && ms < 9.0e15 && ms == std::floor(ms) ? qint64(ms) : -1;
}

// A row can be shown, paged past and played only with its id and its time range.
bool readEvent(const QJsonValue& value, EventItem* item)
{
    const QJsonObject o = value.toObject();
    item->eventId = o.value("eventId").toString().toStdString();
    item->startTime = readMillis(o, QStringLiteral("start"));
    item->endTime = readMillis(o, QStringLiteral("end"));
    // An end equal to the start is accepted; a missing id, a missing time or an end before the
    // start is not.
    if (item->eventId.empty() || item->startTime < 0 || item->endTime < item->startTime)
        return false;
    item->eventName = o.value("name").toString().toStdString();
    item->text3 = o.value("text3").toString().toStdString();
    item->text4 = o.value("text4").toString().toStdString();
    item->alarmType = o.value("alarmType").toInt();
    return true;
}

// A section can be drawn and played only with its time range.
bool readSection(const QJsonValue& value, SectionItem* item)
{
    const QJsonObject o = value.toObject();
    // The id is not checked; a row without one gets 0.
    item->id = qint64(o.value("id").toDouble());
    item->startTime = readMillis(o, QStringLiteral("start"));
    item->endTime = readMillis(o, QStringLiteral("end"));
    return item->startTime >= 0 && item->endTime >= item->startTime;
}

// The usable rows of the list, the others skipped and logged. False when the
// list is no array or holds rows of which none is usable.
template <typename Item>
bool readRows(const QJsonValue& list, const std::string& deviceId, const char* what,
    bool (*read)(const QJsonValue&, Item*), std::vector<Item>* rows)
{
    if (!list.isArray())
        return false;
    int skipped = 0;
    for (const QJsonValue& value : list.toArray()) {
        Item item;
        if (read(value, &item))
            rows->push_back(std::move(item));
        else
            ++skipped;
    }
    if (skipped > 0)
        VN_LOG_THROTTLED(skippedRowsLog(), Base::LogLevel::Warn, kTag, "{} {} rows of {} without their times skipped",
            skipped, what, deviceId);
    // An empty array counts as read, with no rows.
    return skipped == 0 || !rows->empty();
}

bool readEvents(const QJsonValue& list, const std::string& deviceId, EventList* events)
{
    return readRows(list, deviceId, "event", readEvent, events);
}

// Why a section request failed: the reply's code, the HTTP status that refused it, or -1.
int sectionsError(const SdkReply& reply)
{
    // A positive envelope code wins over the HTTP status.
    if (reply.code > 0)
        return reply.code;
    return reply.transportOk && reply.httpStatus >= 300 ? int(reply.httpStatus) : -1;
}

SdkQuery authQuery(const _DevAuthInfo& auth)
{
    return { { "deviceId", QString::fromStdString(auth.deviceId) }, { "shareId", QString::fromStdString(auth.shareId) },
        { "cloudDid", QString::fromStdString(auth.cloudDid) } };
}

bool readImage(const SdkReply& reply, std::string& bytes)
{
    // Decoded before the code is checked; a failed reply or an empty picture gives false and
    // leaves bytes as they were.
    const QByteArray image = QByteArray::fromBase64(reply.data.value("image").toString().toLatin1());
    if (reply.code != SDK_CODE_OK || image.isEmpty())
        return false;
    bytes.assign(image.constData(), size_t(image.size()));
    return true;
}

} // namespace

std::shared_ptr<ITimeline> ITimeline::CreateTimeline(const _DevAuthInfo& auth)
{
    // Without a device or a token no Timeline is made, and the caller gets null.
    if (auth.deviceId.empty() || auth.token.empty())
        return nullptr;
    return std::make_shared<Timeline>(auth);
}

int ITimeline::EventThumbnail(const _DevAuthInfo& auth, const _EventItem& item, std::string& bytes)
{
    SdkQuery query = authQuery(auth);
    query.append({ "eventId", QString::fromStdString(item.eventId) });
    const SdkReply reply = SdkGet(QStringLiteral("v1/eventThumbnail"), query, auth.token);
    if (!readImage(reply, bytes))
        return reply.transportOk ? int(reply.httpStatus == 200 ? 404 : reply.httpStatus) : -1;
    return kPictureDelivered;
}

std::shared_ptr<IThumbnail> IThumbnail::CreateThumbnail()
{
    return std::make_shared<Thumbnail>();
}

Timeline::Timeline(const _DevAuthInfo& auth)
    : m_auth(auth)
{
}

void Timeline::SetSectionCallback(SectionCallback callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sectionCallback = std::move(callback);
}

void Timeline::SetEventCallback(EventCallback callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_eventCallback = std::move(callback);
}

int Timeline::RequestSections(std::int64_t startMs, std::int64_t endMs, int selector)
{
    // A start equal to the end is allowed; a reversed range returns -1 and starts no thread.
    if (startMs > endMs)
        return -1;
    // shared_from_this needs the Timeline to be owned by a shared_ptr, as CreateTimeline makes it.
    // The callback runs on this detached thread.
    std::thread([self = shared_from_this(), startMs, endMs, selector] {
        SdkQuery query = authQuery(self->m_auth);
        query.append({ { "start", QString::number(startMs) }, { "end", QString::number(endMs) },
            { "storage", QString::number(selector) } });
        const SdkReply reply = SdkGet(QStringLiteral("v1/sections"), query, self->m_auth.token);
        const std::string& deviceId = self->m_auth.deviceId;
        SectionList sections;
        EventList events;
        SectionReport report;
        // "No recording" is an answer: the range holds nothing.
        if (reply.code == SDK_CODE_OK
            && !readRows(reply.data.value("sections"), deviceId, "section", readSection, &sections)) {
            sections.clear();
            report.sectionsError = -1;
        } else if (reply.code != SDK_CODE_OK && reply.code != SDK_CODE_NO_RECORDING) {
            report.sectionsError = sectionsError(reply);
        }
        if (report.sectionsError != 0)
            VN_LOG_WARN(kTag, "sections of {}: http {} code {}, or no list of sections", deviceId, reply.httpStatus,
                reply.code);
        else if (reply.code == SDK_CODE_OK)
            report.eventsListed = readEvents(reply.data.value("events"), deviceId, &events);
        if (!report.eventsListed) {
            events.clear();
            VN_LOG_WARN(kTag, "events of {}: no usable list beside the sections", deviceId);
        }
        SectionCallback callback;
        {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            // Copied under the lock, so SetSectionCallback can run while the callback does.
            callback = self->m_sectionCallback;
        }
        if (callback)
            callback(sections, events, report);
    }).detach();
    return 0;
}

int Timeline::RequestEvents(std::int64_t& startMs, std::int64_t& endMs, int offset, int count, int alarmType)
{
    // A count of zero or less returns -1 without a request.
    if (startMs > endMs || count <= 0)
        return -1;
    SdkQuery query = authQuery(m_auth);
    query.append({ { "start", QString::number(startMs) }, { "end", QString::number(endMs) },
        { "offset", QString::number(offset) }, { "count", QString::number(count) },
        { "alarmType", QString::number(alarmType) } });
    const SdkReply reply = SdkGet(QStringLiteral("v1/events"), query, m_auth.token);
    // A "data" that is no object reads as an empty one: without its list of events the reply fails.
    const QJsonValue more = reply.data.value("more");
    EventList events;
    const bool listed = reply.code == SDK_CODE_OK && readEvents(reply.data.value("events"), m_auth.deviceId, &events)
        && (more.isUndefined() || more.isBool());
    if (!listed) {
        events.clear();
        VN_LOG_WARN(
            kTag, "events of {}: http {} code {}, or no list of events", m_auth.deviceId, reply.httpStatus, reply.code);
    }
    EventCallback callback;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        callback = m_eventCallback;
    }
    // The callback also runs on failure, then with an empty list.
    if (callback)
        callback(events);
    if (!listed)
        return -1;
    // 1 means more pages follow, 0 means this was the last page, and -1 above means the page
    // failed.
    return more.toBool() ? 1 : 0;
}

int Thumbnail::Capture(const _PlayerInfo& info, std::string& bytes)
{
    // Cleared first, so bytes is empty after any failure.
    bytes.clear();
    const SdkReply reply = SdkGet(QStringLiteral("v1/thumbnail"),
        { { "deviceId", QString::fromStdString(info.deviceId) }, { "shareId", QString::fromStdString(info.shareId) } },
        info.token);
    // 0 on success; otherwise the player error for the reply, which for an OK reply without a
    // picture is the default, no stream.
    return readImage(reply, bytes) ? 0 : PlayerErrorForReply(reply);
}

} // namespace pel
