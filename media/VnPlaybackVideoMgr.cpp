/*
 * Drives the playback page's timeline for the selected device and picks the player by the device's
 * factory type. SDK devices go through m_player and a pel::ITimeline request, and second-platform
 * devices go through m_zrPlayer and RecordedDay ranges. A date change runs on a one-thread pool:
 * it creates a timeline for the device, asks it for the day ending at now(), stops the player and
 * reports loading. slotOnTimeline turns section and event lists into regions clipped to the
 * device's day, stores them in m_day, and either seeks the player or reports no recording. Pause,
 * resume and speed go to the player of the device's type, though slotChangeVideoSpeedPlayBack
 * always uses m_player.
 */
#include "VnPlaybackVideoMgr.h"

#include "MediaModule.h"
#include "PlayAppCode.h"
#include "PlaybackTimeline.h"
#include "SdkAuthInfo.h"
#include "VideoManagerPlus.h"
#include "VnCore.h"
#include "ZRVideoManagerPlus.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ZRTools.h"
#include "provider/logbase/LogBase.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

using namespace mediamodule;

namespace {

// Lead in milliseconds handed to PlaybackTimeline::startTime, together with now, when choosing
// where in the day's sections the player starts.
constexpr qint64 kStartLeadMs = 250000;
constexpr const char* kDateFormat = "yyyy-MM-dd HH:mm:ss";

} // namespace

VnPlaybackVideoMgr::VnPlaybackVideoMgr()
    : m_pool(new QThreadPool(this))
    , m_player(new VideoManagerPlus(kSpareWindow, this))
    , m_zrPlayer(new ZRVideoManagerPlus(this, kSpareWindow))
{
    // With one thread, the date changes queued by SetCurrentPlaybackDateAsync run one after
    // another in call order, never two at once.
    m_pool->setMaxThreadCount(1);
    // The library's answer is queued over from its own thread.
    qRegisterMetaType<SectionList>("SectionList");
    // EventList needs the same registration as SectionList, since both are arguments of
    // signalOnTimeline.
    qRegisterMetaType<EventList>("EventList");
    // The SDK player's record, mute and speed signals are forwarded to the shared hub; its
    // play-status signal is not, whereas the second-platform player's is.
    connect(m_player, &VideoMgrBase::signal_UIPlayRecord, &hub(), &CSignalCtrlMsg::signalRecordStatusChange);
    connect(m_player, &VideoMgrBase::signal_MuteStatusChanged, &hub(), &CSignalCtrlMsg::signalUIMuteChange);
    connect(m_player, &VideoMgrBase::signal_setPlaybackSpeed, &hub(), &CSignalCtrlMsg::signal_setPlaybackSpeed);
    connect(m_zrPlayer, &VideoMgrBase::signal_UIPlayRecord, &hub(), &CSignalCtrlMsg::signalRecordStatusChange);
    connect(m_zrPlayer, &VideoMgrBase::signal_PlayStatusChanged, &hub(), &CSignalCtrlMsg::signalPlayStatusChange);
    connect(m_zrPlayer, &VideoMgrBase::signal_MuteStatusChanged, &hub(), &CSignalCtrlMsg::signalUIMuteChange);
    // When the time handed in differs from the stored one, playback is set again from the stored
    // m_currentPlaybackTime, not from the time received.
    connect(&hub(), &CSignalCtrlMsg::signalCheckAndSetCurrentPlaybackTime, this, [this](VnInt64 time, bool eventPlay) {
        if (time != m_currentPlaybackTime.load())
            SetCurrentPlaybackTime(m_currentPlaybackTime.load(), eventPlay);
    });
    // With an auto connection, an emit of signalOnTimeline from another thread is queued, so
    // slotOnTimeline runs in this object's thread.
    connect(this, &VnPlaybackVideoMgr::signalOnTimeline, this, &VnPlaybackVideoMgr::slotOnTimeline);
}

void VnPlaybackVideoMgr::setClock(std::function<qint64()> nowMs)
{
    // Guarded because now() runs on the pool thread and the GUI thread while a test may replace
    // the clock.
    QMutexLocker lock(&m_mutex);
    m_clock = std::move(nowMs);
}

qint64 VnPlaybackVideoMgr::now() const
{
    QMutexLocker lock(&m_mutex);
    // Without a set clock, wall time in milliseconds since the epoch is used.
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

SpecificRegionList VnPlaybackVideoMgr::getSections()
{
    return m_day.sections();
}

SpecificRegionList VnPlaybackVideoMgr::getEvents()
{
    return m_day.events();
}

SPECIFIC_REGION VnPlaybackVideoMgr::currentRegion()
{
    return m_day.stretch();
}

void VnPlaybackVideoMgr::SetCurrentPlaybackDateAsync(const QDateTime& date, bool flag)
{
    VN_LOG_INFO(kTag, "SetCurrentPlaybackDateAsync,date:{}", date.toString(kDateFormat));
    // date and flag are captured by value, so the caller's QDateTime need not outlive the queued
    // task.
    QtConcurrent::run(m_pool, [this, date, flag] { SetCurrentPlaybackDateSync(date, flag); });
}

void VnPlaybackVideoMgr::SetCurrentPlaybackDateSync(const QDateTime& date, bool flag)
{
    // The timeline service and the player it stops serve the provider's SDK devices only.
    const QString deviceId = Base::CSingleton<VnCore>::Instance().getSelectedDeviceId();
    // Devices of any other factory type only get the log line below; nothing is requested for
    // them.
    if (GetCameraFactoryType(deviceId) == kFactorySdk)
        SetKovaniCurrentPlaybackDateSync(deviceId, date, flag);
    VN_LOG_INFO(kTag, "SetCurrentPlaybackDateSync,date:{}", date.toString(kDateFormat));
}

void VnPlaybackVideoMgr::SetKovaniCurrentPlaybackDateSync(QString deviceId, const QDateTime&, int)
{
    // Each call creates a new timeline for the device; assigning it to m_timeline below drops this
    // object's reference to the previous one.
    std::shared_ptr<pel::ITimeline> timeline = pel::ITimeline::CreateTimeline(SdkAuthInfo(deviceId));
    if (!timeline) {
        VN_LOG_ERROR(kTag, "ITimeline::CreateTimeline error");
        return;
    }
    // The callback may arrive after this object is gone; the QPointer turns null then, and
    // OnTimeline is skipped.
    QPointer<VnPlaybackVideoMgr> self(this);
    timeline->SetSectionCallback(
        [self](const SectionList& sections, const EventList& events, const pel::ITimeline::SectionReport&) {
            if (self)
                self->OnTimeline(sections, events);
        });
    // Held here so the timeline outlives this function while its request is pending.
    m_timeline = timeline;
    const qint64 end = now();
    // The window is the day ending now: end minus PlaybackTimeline::kDayMs up to end. Storage mode
    // 2 passes 1, any other mode passes 0, and m_storageMode starts at 1.
    timeline->RequestSections(end - PlaybackTimeline::kDayMs, end, m_storageMode.load() == 2 ? 1 : 0);
    // Playback stops and the player reports loading before any sections have arrived.
    m_player->Stop();
    emit m_player->signal_PlayStatusChanged(PLAY_STATUS_LOADING, QVariant());
}

void VnPlaybackVideoMgr::OnTimeline(const SectionList& sections, const EventList& events)
{
    // The day is not rebuilt from here: the core restarts the playback window on every new day.
    VN_LOG_DEBUG(kTag, "sections={} events={}", sections.size(), events.size());
}

void VnPlaybackVideoMgr::slotOnTimeline(SectionList sectionList, EventList eventList)
{
    SpecificRegionList sections = PlaybackTimeline::fromSections(sectionList);
    SpecificRegionList events = PlaybackTimeline::fromEvents(eventList);
    const qint64 nowMs = now();
    const PlaybackTimeline::Range day
        = PlaybackTimeline::dayAt(QDateTime::fromMSecsSinceEpoch(nowMs, Qt::UTC), m_player->getGmtOffsetHours() * 3600);
    VN_LOG_DEBUG(kTag, "timeline at {}", QDateTime::fromMSecsSinceEpoch(nowMs).toString("yyyy.MM.dd hh:mm:ss.zzz ddd"));
    // Sections are sorted and clipped to day.start..day.end before being stored, so m_day only
    // holds the device's current day.
    PlaybackTimeline::sortAndClip(sections, day.start, day.end);
    m_day.setSections(sections);
    m_day.setEvents(events);
    if (!sections.empty()) {
        // The start is chosen from the clipped sections, now and kStartLeadMs; the end is the
        // sections' end time.
        const qint64 start = PlaybackTimeline::startTime(sections, nowMs, kStartLeadMs);
        m_player->SetPlaybackInfo(start, PlaybackTimeline::endTime(sections));
        m_player->Seek(start, true, false);
    } else {
        // An empty day reports no recording, moves the UI timeline to the day's start and seeks to
        // 0 with both flags false.
        m_player->setPlayStatus(PLAY_STATUS_ERROR, int(PLAY_APP_CODE_NO_RECORDING));
        emit hub().signal_zr_UIChangeTimelineDate(day.start);
        m_player->Seek(0, false, false);
    }
    // Emitted in both branches, so listeners also get empty lists.
    emit hub().signalGetSectionAndEventListFinish(sections, events);
}

int VnPlaybackVideoMgr::deviceOffsetHours() const
{
    return m_player->getGmtOffsetHours();
}

QDateTime VnPlaybackVideoMgr::deviceTime(qint64 ms)
{
    // Hours times 3600 give the offset in seconds; -5 hours gives -18000.
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, Instance().deviceOffsetHours() * 3600);
}

void VnPlaybackVideoMgr::SetCurrentPlaybackTime(qint64 time, bool eventPlay)
{
    VN_LOG_INFO(kTag, "SetCurrentPlaybackTime aTime:{},bEventPlay:{}", time, eventPlay);
    // The old stretch is unmarked and the time stored for every device type; only second-platform
    // devices go on to move playback.
    m_day.unmarkStretch();
    m_currentPlaybackTime = time;
    if (GetCameraFactoryType(Base::CSingleton<VnCore>::Instance().getSelectedDeviceId()) != kFactorySecondPlatform)
        return;
    const PlaybackTimeline::Range range = m_day.moveRange(time);
    // A range starting at 0 means m_day has nothing at that time, so no recording is reported and
    // no playback starts.
    if (range.start == 0) {
        emit m_zrPlayer->signal_PlayStatusChanged(PLAY_STATUS_ERROR, int(PLAY_APP_CODE_NO_RECORDING));
        return;
    }
    emit m_zrPlayer->signal_PlayStatusChanged(PLAY_STATUS_LOADING, QVariant());
    waitProcessingEvents(10, 1);
    VN_LOG_DEBUG(kTag, "playback moves to {} .. {}", range.start, range.end);
    // The stretch is stored before startPlayback, so currentRegion() already returns the new
    // range.
    m_day.setStretch(range.start, range.end);
    m_zrPlayer->startPlayback(range.start, range.end, QString());
}

void VnPlaybackVideoMgr::ModeToLive(QString deviceId, qint64 time)
{
    const int type = GetCameraFactoryType(deviceId);
    if (type == kFactorySdk)
        m_player->setPlayStatus(PLAY_STATUS_LOADING, QVariant());
    else if (type == kFactorySecondPlatform)
        m_zrPlayer->setPlayStatus(PLAY_STATUS_LOADING, QVariant());
    // The SDK player is stopped for every type, while only the matching type's player is set to
    // loading.
    m_player->Stop();
    emit hub().signalVideoInfoChange();
    if (type == kFactorySdk)
        SetKovaniCurrentPlaybackDateSync(deviceId, QDateTime::fromMSecsSinceEpoch(time), 0);
    ZRTools::logAppCurrentTime(QStringLiteral("ModeToLive end"));
}

void VnPlaybackVideoMgr::PlayStateChange(bool play)
{
    VN_LOG_INFO(kTag, "slotPlayStateChange,playFlag:{}", play);
    const int type = GetCameraFactoryType(Base::CSingleton<VnCore>::Instance().getSelectedDeviceId());
    if (type == kFactorySdk) {
        if (play)
            m_player->ResumePlay();
        else
            m_player->PausePlay();
    } else if (type == kFactorySecondPlatform) {
        if (play)
            m_zrPlayer->resumePlay();
        else
            m_zrPlayer->pausePlay();
    }
}

void VnPlaybackVideoMgr::slotChangeVideoSpeed(VIDEO_SPEED speed)
{
    VN_LOG_INFO(kTag, "slotChangeVideoSpeed,videoSpeed:{}", int(speed));
    const int type = GetCameraFactoryType(Base::CSingleton<VnCore>::Instance().getSelectedDeviceId());
    if (type == kFactorySdk)
        m_player->SetPlaybackSpeed(speed);
    else if (type == kFactorySecondPlatform)
        m_zrPlayer->setPlaybackSpeed(speed);
}

void VnPlaybackVideoMgr::slotChangeVideoSpeedPlayBack(VIDEO_SPEED speed)
{
    VN_LOG_INFO(kTag, "slotChangeVideoSpeedPlayBack,videoSpeed:{}", int(speed));
    m_player->SetPlaybackSpeedPlayBack(speed);
}
