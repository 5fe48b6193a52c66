#include "Timeline.h"

#include "SdkHttp.h"
#include "provider/logbase/LogBase.h"

#include <QJsonArray>

#include <thread>

namespace pel {

namespace {

constexpr const char* kTag = "pel::Timeline";
constexpr int kPictureDelivered = 200;

EventList readEvents(const QJsonArray& array)
{
    EventList events;
    for (const QJsonValue& value : array) {
        const QJsonObject o = value.toObject();
        EventItem item;
        item.eventId = o.value("eventId").toString().toStdString();
        item.eventName = o.value("name").toString().toStdString();
        item.text3 = o.value("text3").toString().toStdString();
        item.text4 = o.value("text4").toString().toStdString();
        item.alarmType = o.value("alarmType").toInt();
        item.startTime = qint64(o.value("start").toDouble());
        item.endTime = qint64(o.value("end").toDouble());
        events.push_back(std::move(item));
    }
    return events;
}

SdkQuery authQuery(const _DevAuthInfo& auth)
{
    return { { "deviceId", QString::fromStdString(auth.deviceId) }, { "shareId", QString::fromStdString(auth.shareId) },
        { "cloudDid", QString::fromStdString(auth.cloudDid) } };
}

bool readImage(const SdkReply& reply, std::string& bytes)
{
    const QByteArray image = QByteArray::fromBase64(reply.data.value("image").toString().toLatin1());
    if (reply.code != SDK_CODE_OK || image.isEmpty())
        return false;
    bytes.assign(image.constData(), size_t(image.size()));
    return true;
}

} // namespace

std::shared_ptr<ITimeline> ITimeline::CreateTimeline(const _DevAuthInfo& auth)
{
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
    if (startMs > endMs)
        return -1;
    std::thread([self = shared_from_this(), startMs, endMs, selector] {
        SdkQuery query = authQuery(self->m_auth);
        query.append({ { "start", QString::number(startMs) }, { "end", QString::number(endMs) },
            { "storage", QString::number(selector) } });
        const SdkReply reply = SdkGet(QStringLiteral("v1/sections"), query, self->m_auth.token);
        SectionList sections;
        EventList events;
        if (reply.code == SDK_CODE_OK) {
            for (const QJsonValue& value : reply.data.value("sections").toArray()) {
                const QJsonObject o = value.toObject();
                sections.push_back({ qint64(o.value("id").toDouble()), qint64(o.value("start").toDouble()),
                    qint64(o.value("end").toDouble()) });
            }
            events = readEvents(reply.data.value("events").toArray());
        } else {
            VN_LOG_WARN(kTag, "sections of {}: http {} code {}", self->m_auth.deviceId, reply.httpStatus, reply.code);
        }
        SectionCallback callback;
        {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            callback = self->m_sectionCallback;
        }
        if (callback)
            callback(sections, events);
    }).detach();
    return 0;
}

int Timeline::RequestEvents(std::int64_t& startMs, std::int64_t& endMs, int offset, int count, int alarmType)
{
    if (startMs > endMs || count <= 0)
        return -1;
    SdkQuery query = authQuery(m_auth);
    query.append({ { "start", QString::number(startMs) }, { "end", QString::number(endMs) },
        { "offset", QString::number(offset) }, { "count", QString::number(count) },
        { "alarmType", QString::number(alarmType) } });
    const SdkReply reply = SdkGet(QStringLiteral("v1/events"), query, m_auth.token);
    EventList events;
    if (reply.code == SDK_CODE_OK)
        events = readEvents(reply.data.value("events").toArray());
    else
        VN_LOG_WARN(kTag, "events of {}: http {} code {}", m_auth.deviceId, reply.httpStatus, reply.code);
    EventCallback callback;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        callback = m_eventCallback;
    }
    if (callback)
        callback(events);
    if (reply.code != SDK_CODE_OK)
        return -1;
    return reply.data.value("more").toBool() ? 1 : 0;
}

int Thumbnail::Capture(const _PlayerInfo& info, std::string& bytes)
{
    bytes.clear();
    const SdkReply reply = SdkGet(QStringLiteral("v1/thumbnail"),
        { { "deviceId", QString::fromStdString(info.deviceId) }, { "shareId", QString::fromStdString(info.shareId) } },
        info.token);
    return readImage(reply, bytes) ? 0 : PlayerErrorForReply(reply);
}

} // namespace pel
