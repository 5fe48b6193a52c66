/*
 * Drives the player library's timeline for SDK devices. Each request makes a new ITimeline, from
 * the injected factory when one is set, keeps it in m_timeline, and registers a callback guarded
 * by a QPointer. Section results pass through signalOnTimeline to slotOnTimeline. That slot
 * converts them, sorts and clips them to the window, stores them in m_day and announces them on
 * the hub. Event lists go straight to the hub with the device id saved at request time. Both kinds
 * of request set the window, so the latest one decides how the next section result is clipped.
 */
#include "PlaybackVedioSDKManager.h"

#include "MediaModule.h"
#include "PlaybackTimeline.h"
#include "SdkAuthInfo.h"
#include "cloud/ZRHttpData.h"
#include "datacore/VnDataCore.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ZREventName.h"
#include "provider/logbase/LogBase.h"

#include <QPointer>

using namespace mediamodule;

namespace {

constexpr qint64 kStartLeadMs = 300000;
constexpr int kEventsPerRequest = 30;
// The alarm type that asks for events of every type.
constexpr int kAnyAlarmType = 0;

} // namespace

PlaybackVedioSDKManager::PlaybackVedioSDKManager(QObject* parent)
    : QObject(parent)
{
    // Registering the metatypes lets signals carrying these lists be queued between threads.
    qRegisterMetaType<SectionList>("SectionList");
    qRegisterMetaType<EventList>("EventList");
    // This is an automatic connection, so a callback emitted on another thread runs the slot on
    // the manager's thread.
    connect(this, &PlaybackVedioSDKManager::signalOnTimeline, this, &PlaybackVedioSDKManager::slotOnTimeline);
}

std::shared_ptr<pel::ITimeline> PlaybackVedioSDKManager::createTimeline(const QString& deviceId)
{
    // The auth record is rebuilt on every request from the camera cache and the current SDK token.
    const pel::_DevAuthInfo auth = SdkAuthInfo(deviceId);
    return m_factory ? m_factory(auth) : pel::ITimeline::CreateTimeline(auth);
}

void PlaybackVedioSDKManager::getKovaniCurrentPlaybackVideoDate(QString deviceId, const QDateTime& date, int storage)
{
    m_storageMode = storage;
    std::shared_ptr<pel::ITimeline> timeline = createTimeline(deviceId);
    if (!timeline) {
        VN_LOG_ERROR(kTag, "ITimeline::CreateTimeline error");
        return;
    }
    // If the manager is destroyed before the library answers, the callback does nothing.
    QPointer<PlaybackVedioSDKManager> self(this);
    timeline->SetSectionCallback(
        [self](const SectionList& sections, const EventList& events, const pel::ITimeline::SectionReport& report) {
            if (self)
                self->OnTimeline(sections, events, report);
        });
    // Holding the shared pointer keeps a reference to this timeline until the next request
    // replaces it.
    m_timeline = timeline;
    m_windowEnd = date.toMSecsSinceEpoch();
    // The window is the 24 hours ending at `date`.
    m_windowStart = m_windowEnd - PlaybackTimeline::kDayMs;
    // Storage 2 gives selector 1 and any other value gives 0. Selector 0 is recorded as the cloud
    // replay event and 1 as the SD card one.
    const int selector = storage == 2 ? 1 : 0;
    const int result = timeline->RequestSections(m_windowStart, m_windowEnd, selector);
    const ZREventName& names = ZREventName::getInstance();
    // The usage record is pushed whatever RequestSections returned.
    Base::CSingleton<VnDataCore>::Instance().PushContext(UsageRecord {
        { QStringLiteral("type"), QStringLiteral("recordEvent") },
        { QStringLiteral("eventId"), selector == 0 ? names.pcpersonal_replay_cloud : names.pcpersonal_replay_sd_card },
        { QStringLiteral("userId"), Base::CSingleton<ZRHttpData>::Instance().phone() } });
    VN_LOG_DEBUG(kTag, "RequestSections result={}", result);
}

void PlaybackVedioSDKManager::OnTimeline(
    const SectionList& sections, const EventList& events, const pel::ITimeline::SectionReport& report)
{
    VN_LOG_INFO(kTag, "SetOnGetTimeline_OnTimeline");
    // Runs on the library's callback thread; only the signal crosses to the manager's thread.
    emit signalOnTimeline(sections, events, report.sectionsError, report.eventsListed);
}

void PlaybackVedioSDKManager::slotOnTimeline(
    SectionList sectionList, EventList eventList, int sectionsError, bool eventsListed)
{
    SpecificRegionList sections = PlaybackTimeline::fromSections(sectionList);
    // Only the sections are sorted and clipped; events are stored as they arrive.
    SpecificRegionList events = PlaybackTimeline::fromEvents(eventList);
    PlaybackTimeline::sortAndClip(sections, m_windowStart, m_windowEnd);
    // m_day is updated before the error check, so the playback queries see this result even when a
    // failure is announced.
    m_day.setSections(sections);
    m_day.setEvents(events);
    // The strip shows the devices' day, whatever the computer's time zone.
    const qint64 dayStart
        = PlaybackTimeline::dayAt(QDateTime::fromMSecsSinceEpoch(m_windowEnd), PlaybackTimeline::kZrUtcOffsetSecs)
              .start;
    // Unknown sections are no empty day: the failure is told, never "no recording".
    if (sectionsError != 0) {
        VN_LOG_WARN(kTag, "the day's sections failed: {}", sectionsError);
        emit hub().signalSectionListFailed(dayStart);
        return;
    }
    if (sections.empty())
        emit hub().signal_zr_UIChangeTimelineDate(dayStart);
    emit hub().signalGetSectionAndEventListFinish(sections, events);
    // A failed event listing still shows the sections; only the event marks are reported missing.
    if (!eventsListed)
        emit hub().signalEventMarksFailed();
}

qint64 PlaybackVedioSDKManager::playbackStartTime()
{
    // The injected clock wins over the system clock; playback starts kStartLeadMs before the
    // latest recording's end.
    return m_day.startTime(m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch(), kStartLeadMs);
}

qint64 PlaybackVedioSDKManager::playbackEndTime()
{
    return m_day.endTime();
}

bool PlaybackVedioSDKManager::isTimeInRecord(qint64 t)
{
    return m_day.isTimeInRecord(t);
}

SpecificRegionList PlaybackVedioSDKManager::getSections()
{
    return m_day.sections();
}

SpecificRegionList PlaybackVedioSDKManager::getEvents()
{
    return m_day.events();
}

int PlaybackVedioSDKManager::getAlarmVedioEventList2(
    QString deviceId, const QDateTime& start, const QDateTime& end, int alarmType)
{
    std::shared_ptr<pel::ITimeline> timeline = createTimeline(deviceId);
    if (!timeline) {
        VN_LOG_ERROR(kTag, "ITimeline::createTimeline error");
        return -1;
    }
    QPointer<PlaybackVedioSDKManager> self(this);
    timeline->SetEventCallback([self](const EventList& events) {
        if (self)
            self->OnGetEventList(events);
    });
    m_timeline = timeline;
    {
        QMutexLocker lock(&m_mutex);
        // OnGetEventList reads this id back under the same mutex on the callback thread.
        m_eventDeviceId = deviceId;
    }
    std::int64_t startMs = start.toMSecsSinceEpoch();
    std::int64_t endMs = end.toMSecsSinceEpoch();
    m_windowStart = startMs;
    m_windowEnd = endMs;
    VN_LOG_INFO(kTag, "mStartTime:{},mEndTime:{}", startMs, endMs);
    VN_LOG_INFO(
        kTag, "mStartTime:{},mEndTime:{}", start.toString("yyyy.MM.dd hh:mm:ss"), end.toString("yyyy.MM.dd hh:mm:ss"));
    // Asks from offset 0 for at most 30 events of alarmType. The library's result code is returned
    // unchanged; -1 only means no timeline could be made.
    const int result = timeline->RequestEvents(startMs, endMs, 0, kEventsPerRequest, alarmType);
    VN_LOG_INFO(kTag, "resultCode:{}", result);
    return result;
}

int PlaybackVedioSDKManager::getAlarmVedioEventList(QString deviceId, const QDateTime& start, const QDateTime& end)
{
    return getAlarmVedioEventList2(deviceId, start, end, kAnyAlarmType);
}

void PlaybackVedioSDKManager::OnGetEventList(const EventList& events)
{
    VN_LOG_INFO(kTag, "SetOnGetEventList_OnGetEventList");
    QString deviceId;
    {
        QMutexLocker lock(&m_mutex);
        deviceId = m_eventDeviceId;
    }
    emit hub().signalEventListFinish(deviceId, events);
}

// Fetches synchronously without a timeline object and fills `bytes`; the token is masked before it
// is logged.
int PlaybackVedioSDKManager::getEventThumbnaill(QString deviceId, const EventItem& item, std::string& bytes)
{
    const pel::_DevAuthInfo auth = SdkAuthInfo(deviceId);
    VN_LOG_INFO(kTag,
        "authInfo.shareId:{},authInfo.deviceId :{},authInfo.cloudDid{},authInfo.token:{},eventItem.startTime:{}",
        auth.shareId, auth.deviceId, auth.cloudDid, Base::MaskSecret(auth.token), item.startTime);
    const int result = pel::ITimeline::EventThumbnail(auth, item, bytes);
    VN_LOG_INFO(kTag, "resultCode:{}", result);
    return result;
}
