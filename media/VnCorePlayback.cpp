/*
 * Runs the playback window and the event-list windows: it chooses a device for playback, loads one
 * day of recorded sections and event marks, seeks within them and stops. SDK-type devices go
 * through m_playbackPlayer and the lazily made PlaybackVedioSDKManager, while second-platform
 * devices go through m_playbackZrPlayer and m_zrDay, which holds the day's sections, events and
 * the stretch being played. setPlaybackDevice queues its work on the single-thread task pool; from
 * there either the SDK manager or setZrPlaybackDate loads the day, and
 * slotGetSectionAndEventListFinish then starts play at the day's start time. The chosen and
 * playing device fields are read and written under m_selectionMutex because both the GUI thread
 * and pool tasks use them.
 */
#include "MediaModule.h"
#include "VnCore.h"
#include "VnCore_p.h"

#include "PlayAppCode.h"
#include "PlaybackTimeline.h"
#include "PlaybackVedioSDKManager.h"
#include "VideoLiveInfo.h"
#include "VideoManagerPlus.h"
#include "ZRVideoManagerPlus.h"
#include "ZRVideoManagerPlusWork.h"
#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ZREventName.h"
#include "foundation/ZRTools.h"
#include "provider/logbase/LogBase.h"

#include <QtConcurrent/QtConcurrentRun>

using namespace mediamodule;

namespace {

// The storage values setZrPlaybackDate tells apart; any other value takes its plain error branch.
constexpr int kStorageCloud = 1;
constexpr int kStorageCard = 2;
constexpr const char* kDebugTimeFormat = "yyyy.MM.dd hh:mm:ss.zzz ddd";

// The user id sent with each usage record is the logged-in phone from ZRHttpData.
void pushUsage(const QString& eventId)
{
    Base::CSingleton<VnDataCore>::Instance().PushContext(
        UsageRecord { { QStringLiteral("type"), QStringLiteral("recordEvent") }, { QStringLiteral("eventId"), eventId },
            { QStringLiteral("userId"), Base::CSingleton<ZRHttpData>::Instance().phone() } });
}

} // namespace

// The manager is made on the first call only, with this as its parent, and that same call links
// the hub's section-list signal to slotGetSectionAndEventListFinish; callers invoke this just to
// be sure both exist.
PlaybackVedioSDKManager* VnCore::playbackSdkManager()
{
    if (!d->m_playbackSdkManager) {
        d->m_playbackSdkManager = new PlaybackVedioSDKManager(this);
        connect(&hub(), &CSignalCtrlMsg::signalGetSectionAndEventListFinish, this,
            &VnCore::slotGetSectionAndEventListFinish, Qt::UniqueConnection);
    }
    return d->m_playbackSdkManager;
}

// Guarded because pool tasks read the clock through playbackNow; an empty function brings back the
// wall clock.
void VnCore::setPlaybackClock(std::function<qint64()> nowMs)
{
    QMutexLocker lock(&d->m_clockMutex);
    d->m_playbackClock = std::move(nowMs);
}

qint64 VnCore::playbackNow()
{
    QMutexLocker lock(&d->m_clockMutex);
    return d->m_playbackClock ? d->m_playbackClock() : QDateTime::currentMSecsSinceEpoch();
}

void VnCore::setPlaybackDevice(QString deviceId, QString deviceName, int storage)
{
    // The task below uses d->m_playbackSdkManager directly, so the manager and its signal link
    // must exist before the task is queued.
    playbackSdkManager();
    {
        QMutexLocker lock(&d->m_selectionMutex);
        d->m_playbackDeviceId = deviceId;
        d->m_playbackDeviceName = deviceName;
    }
    // The selection is stored at once on the caller's thread, but stopping the old play and
    // loading the new day run in order on the one-thread pool.
    QtConcurrent::run(d->m_singleTaskPool.get(), [this, deviceId, storage] {
        // Choosing the device that is already playing only tells the UI and changes nothing.
        if (IsPlaybackDevicePlaying(deviceId)) {
            emit hub().signalPlaybackAlreadyPlaying();
            return;
        }
        SetGlobalPlaybackDeviceId(deviceId);
        StopPlayback();
        stopPlaybackTimeline();
        // The time is read once, so the SDK and second-platform paths both load the day that holds
        // this same instant.
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(playbackNow());
        VN_LOG_DEBUG(kTag, "playback clock at {}", now.toString(kDebugTimeFormat));
        SetLivePlaybackFlag(getSelectedWindow(), 1);
        const QString id = getPlaybackDeviceId();
        QString name;
        {
            QMutexLocker lock(&d->m_selectionMutex);
            name = d->m_playbackDeviceName;
        }
        const int type = GetCameraFactoryType(id);
        if (type == kFactorySdk) {
            emit d->m_playbackPlayer->signal_PlayStatusChanged(PLAY_STATUS_LOADING, QVariant());
            // The SDK manager's request runs on the manager's own thread, not on this pool thread.
            QMetaObject::invokeMethod(d->m_playbackSdkManager, [this, id, now, storage] {
                d->m_playbackSdkManager->getKovaniCurrentPlaybackVideoDate(id, now, storage);
            });
        } else if (type == kFactorySecondPlatform) {
            emit d->m_playbackZrPlayer->signal_PlayStatusChanged(PLAY_STATUS_LOADING, QVariant());
            // The second-platform day is cut in the fixed offset kZrUtcOffsetSecs, and it loads
            // synchronously on this pool thread.
            setZrPlaybackDate(id, now.toOffsetFromUtc(PlaybackTimeline::kZrUtcOffsetSecs), storage, false);
        }
        setPlayingPlaybackDevice(id, name);
        SetGlobalPlaybackState(3);
    });
}

// The type is looked up twice, once per branch. The second-platform branch always loads cloud
// storage and uses the current playback device, not deviceId.
void VnCore::SetCurrentPlaybackDate(QString deviceId, QDateTime date, int storage)
{
    if (GetCameraFactoryType(deviceId) == kFactorySdk) {
        playbackSdkManager()->getKovaniCurrentPlaybackVideoDate(deviceId, date, storage);
        return;
    }
    if (GetCameraFactoryType(deviceId) == kFactorySecondPlatform) {
        QtConcurrent::run(d->m_singleTaskPool.get(),
            [this, date] { setZrPlaybackDate(getPlaybackDeviceId(), date, kStorageCloud, false); });
    }
}

// Loads one second-platform day into m_zrDay and plays from its start, or from date when keepTime
// is true; it is called from pool tasks and blocks while it fetches.
void VnCore::setZrPlaybackDate(const QString& deviceId, const QDateTime& date, int storage, bool keepTime)
{
    // A recording ends with its day; the day's first stretch would otherwise carry it on.
    d->m_playbackZrPlayer->getWorker()->StopRecordInternal();
    d->m_zrDay.unmarkStretch();
    waitProcessingEvents(10, 1);
    emit hub().signalGetSectionAndEventListStart();
    emit d->m_playbackZrPlayer->signal_PlayStatusChanged(PLAY_STATUS_LOADING, QVariant());

    // The range is in milliseconds, while the cloud fetches take seconds: for example, a day.start
    // of 1700000000000 ms is sent as 1700000000.
    const PlaybackTimeline::Range day = PlaybackTimeline::dayAt(date, PlaybackTimeline::kZrUtcOffsetSecs);
    // The day is cleared before fetching, so getSections and getEvents never hand out the previous
    // day's lists while this one loads.
    d->m_zrDay.clear();
    waitProcessingEvents(100, 10);

    CameraInfo info;
    FindCameraInfo(deviceId, &info);
    ZREventName::getInstance().setEventStartTime(deviceId, QDateTime::currentMSecsSinceEpoch());
    d->m_playbackZrPlayer->setLiveInfo(deviceId, true);
    const ZREventName& names = ZREventName::getInstance();

    if (storage == kStorageCloud) {
        pushUsage(names.pcpersonal_replay_cloud);
        VN_LOG_DEBUG(kTag, "cloud playback of {} from {} to {}", deviceId, day.start, day.end);
        SpecificRegionList sections;
        // 0: listed; kNotSent: the day has none; anything else: the sections are unknown.
        const int listed = info.factoryType == kFactorySecondPlatform
            ? Base::CSingleton<ZRNetManager>::Instance().fetchLiveChannel(
                deviceId, day.start / 1000, day.end / 1000, sections)
            : ZRNetManager::kNotSent;
        // When the call fails, the function returns here: m_zrDay stays cleared, nothing plays and
        // no events are fetched.
        if (listed != 0 && listed != ZRNetManager::kNotSent) {
            VN_LOG_WARN(kTag, "the sections of {} failed: {}", deviceId, listed);
            // After the task that chose the device has marked it playing, so that choosing it again asks again.
            QtConcurrent::run(
                d->m_singleTaskPool.get(), [dayStart = day.start] { emit hub().signalSectionListFailed(dayStart); });
            return;
        }
        // Sections are sorted, and any part outside the day is cut off, before they are stored and
        // played.
        PlaybackTimeline::sortAndClip(sections, day.start, day.end);
        d->m_zrDay.setSections(sections);
        if (!sections.empty()) {
            emit d->m_playbackZrPlayer->signal_PlayStatusChanged(PLAY_STATUS_LOADING, QVariant());
            // The stretch is recorded before play starts, so currentStretch already reports it
            // while the player loads.
            const qint64 seek = keepTime ? date.toMSecsSinceEpoch() : zrPlaybackStartTime();
            const qint64 end = zrPlaybackEndTime();
            VN_LOG_DEBUG(kTag, "playback seek from {} to {}", seek, end);
            // Factory type 2 never reaches here: every second-platform device of this system is type 3.
            if (info.factoryType == kFactorySecondPlatform) {
                d->m_zrDay.setStretch(seek, end);
                d->m_playbackZrPlayer->startPlayback(seek, end, QString());
            }
        } else {
            // With no sections on this day, the player shows no recording and the timeline still
            // moves to the chosen day.
            d->m_playbackZrPlayer->setPlayStatus(PLAY_STATUS_ERROR, int(PLAY_APP_CODE_NO_RECORDING));
            emit hub().signal_zr_UIChangeTimelineDate(day.start);
        }
        // Event marks are fetched whether or not the day has sections.
        SpecificRegionList events;
        const int eventsListed
            = Base::CSingleton<ZRNetManager>::Instance().fetchAllEvents(info.deviceId, 1, day.start / 1000, events);
        d->m_zrDay.setEvents(events);
        waitProcessingEvents(10, 1);
        // Queued on the same single-thread pool, this runs only after this function returns; it
        // reads the stored sections back through the getters.
        QtConcurrent::run(
            d->m_singleTaskPool.get(), [this] { slotGetSectionAndEventListFinish(getSections(), getEvents()); });
        emit hub().signalZRGetSectionAndEventListFinish(sections, events);
        // The sections stay; only the marks are missing.
        if (eventsListed != 0 && eventsListed != ZRNetManager::kNotSent)
            emit hub().signalEventMarksFailed();
        QStringList days;
        Base::CSingleton<ZRNetManager>::Instance().fetchCalendar(
            deviceId, PlaybackTimeline::monthStartAt(date, PlaybackTimeline::kZrUtcOffsetSecs), day.end, days);
    } else if (storage == kStorageCard) {
        pushUsage(names.pcpersonal_replay_sd_card);
        VN_LOG_DEBUG(kTag, "playback from the SD card of {}", deviceId);
        d->m_zrDay.clear();
        d->m_playbackZrPlayer->stop();
        waitProcessingEvents(10, 1);
        emit d->m_playbackZrPlayer->signal_PlayStatusChanged(PLAY_STATUS_ERROR, int(PLAY_APP_CODE_NO_RECORDING));
    } else {
        waitProcessingEvents(10, 1);
        d->m_playbackZrPlayer->setPlayStatus(PLAY_STATUS_ERROR, QVariant());
    }
}

// These three getters return what m_zrDay holds, and the lists are empty from the clear in
// setZrPlaybackDate until its fetch stores new ones.
SpecificRegionList VnCore::getSections()
{
    return d->m_zrDay.sections();
}

SpecificRegionList VnCore::getEvents()
{
    return d->m_zrDay.events();
}

SPECIFIC_REGION VnCore::currentStretch()
{
    return d->m_zrDay.stretch();
}

// Reached through the hub signal linked in playbackSdkManager, or from the task queued in
// setZrPlaybackDate; the event list passed in is ignored.
void VnCore::slotGetSectionAndEventListFinish(const SpecificRegionList& sections, const SpecificRegionList&)
{
    const QString id = getPlaybackDeviceId();
    QString name;
    {
        QMutexLocker lock(&d->m_selectionMutex);
        name = d->m_playbackDeviceName;
    }
    const int type = GetCameraFactoryType(id);
    VN_LOG_INFO(kTag, "aRegionSection.size()_is_{}", sections.size());
    // An empty day still marks the device as playing, with state 10, and shows no recording on the
    // player that matches the device's type.
    if (sections.empty()) {
        setPlayingPlaybackDevice(id, name);
        SetGlobalPlaybackState(10);
        // Any type other than second-platform is shown on the SDK player.
        VideoMgrBase* player = type == kFactorySecondPlatform ? static_cast<VideoMgrBase*>(d->m_playbackZrPlayer)
                                                              : static_cast<VideoMgrBase*>(d->m_playbackPlayer);
        emit player->signal_PlayStatusChanged(PLAY_STATUS_NO_RECORDING, int(PLAY_APP_CODE_NO_RECORDING));
        return;
    }
    if (type == kFactorySdk) {
        const qint64 start = playbackSdkManager()->playbackStartTime();
        d->m_playbackPlayer->setPlaybackRange(start, d->m_playbackSdkManager->playbackEndTime());
        playSdkPlaybackAt(id, start);
    } else if (type == kFactorySecondPlatform) {
        const qint64 seek = zrPlaybackStartTime();
        resetPlaybackRecordAndSpeed();
        setPlayingPlaybackDevice(id, name);
        // Play starts only when the chosen start time falls inside a recorded section; otherwise
        // the player is stopped.
        if (isTimeInZrRecord(seek)) {
            SetZRCurrentPlaybackTime(seek, false);
            SetGlobalPlaybackState(3);
        } else {
            d->m_playbackZrPlayer->stop();
        }
    }
}

// On a failed section list, the device is still marked as playing and the matching player shows a
// playback failure; the day start passed in is ignored.
void VnCore::slotSectionListFailed(VnInt64)
{
    const QString id = getPlaybackDeviceId();
    QString name;
    {
        QMutexLocker lock(&d->m_selectionMutex);
        name = d->m_playbackDeviceName;
    }
    setPlayingPlaybackDevice(id, name);
    SetGlobalPlaybackState(PLAY_STATUS_FURTHER_ERROR);
    VideoMgrBase* player = GetCameraFactoryType(id) == kFactorySecondPlatform
        ? static_cast<VideoMgrBase*>(d->m_playbackZrPlayer)
        : static_cast<VideoMgrBase*>(d->m_playbackPlayer);
    emit player->signal_PlayStatusChanged(PLAY_STATUS_FURTHER_ERROR, int(PLAY_APP_CODE_PLAYBACK_FAILED));
}

// Plays only when the SDK manager reports time as recorded; otherwise the player stops and raises
// its no-recording error.
void VnCore::playSdkPlaybackAt(const QString& id, qint64 time)
{
    resetPlaybackRecordAndSpeed();
    QString name;
    {
        QMutexLocker lock(&d->m_selectionMutex);
        name = d->m_playbackDeviceName;
    }
    setPlayingPlaybackDevice(id, name);
    if (playbackSdkManager()->isTimeInRecord(time)) {
        d->m_playbackPlayer->play4Playback(id, time);
        SetGlobalPlaybackState(3);
    } else {
        d->m_playbackPlayer->Stop();
        d->m_playbackPlayer->OnError(pel::PLAYER_ERROR_NO_RECORDING);
    }
}

void VnCore::SetZRCurrentPlaybackTime(qint64 time, bool eventPlay)
{
    VN_LOG_INFO(kTag, "SetCurrentPlaybackTime aTime:{},bEventPlay:{}", time, eventPlay);
    // A returned range whose start is 0 means there is nothing to play from time on; eventPlay is
    // only logged.
    const PlaybackTimeline::Range range = d->m_zrDay.moveRange(time);
    if (range.start == 0) {
        emit d->m_playbackZrPlayer->signal_PlayStatusChanged(PLAY_STATUS_ERROR, int(PLAY_APP_CODE_NO_RECORDING));
        return;
    }
    emit d->m_playbackZrPlayer->signal_PlayStatusChanged(PLAY_STATUS_LOADING, QVariant());
    waitProcessingEvents(10, 1);
    VN_LOG_DEBUG(kTag, "playback moves to {} .. {}", range.start, range.end);
    d->m_zrDay.setStretch(range.start, range.end);
    d->m_playbackZrPlayer->startPlayback(range.start, range.end, QString());
}

// Whether or not anything plays, both UI signals always receive aTime, so the timeline follows the
// user's choice.
void VnCore::seekPlaybackVideoTime(VnInt64 aTime, bool forward)
{
    VN_LOG_DEBUG(kTag, "forward={} to {}", forward, QDateTime::fromMSecsSinceEpoch(aTime).toString(kDebugTimeFormat));
    const QString id = getPlaybackDeviceId();
    const int type = GetCameraFactoryType(id);
    if (type == kFactorySdk) {
        d->m_playbackPlayer->setSeekTime(aTime, forward);
        // The played span now begins here: times before the day's first start are reported too.
        d->m_playbackPlayer->setPlaybackStart(aTime);
        playSdkPlaybackAt(id, aTime);
    } else if (type == kFactorySecondPlatform) {
        // A time outside every recorded section stops play and shows no recording, rather than
        // jumping to the next section.
        if (isTimeInZrRecord(aTime)) {
            SetZRCurrentPlaybackTime(aTime, false);
            SetGlobalPlaybackState(3);
        } else {
            d->m_playbackZrPlayer->stop();
            d->m_playbackZrPlayer->setPlayStatus(PLAY_STATUS_ERROR, int(PLAY_APP_CODE_NO_RECORDING));
        }
    }
    emit hub().signal_zr_UIChangeTimelineTime(aTime);
    emit hub().signalWindowPlayTime(kPlaybackWindow, aTime);
}

// Recording and speed are reset before either player stops, and each player is touched only if it
// exists.
void VnCore::StopPlayback()
{
    resetPlaybackRecordAndSpeed();
    if (d->m_playbackPlayer)
        d->m_playbackPlayer->Stop();
    if (d->m_playbackZrPlayer)
        d->m_playbackZrPlayer->stop();
    setPlayingPlaybackDevice(QString(), QString());
    SetGlobalPlaybackState(0);
}

// A recording in progress is ended on both players and the button is reset; the speed always
// returns to normal on the SDK player, in the global state and in the UI.
void VnCore::resetPlaybackRecordAndSpeed()
{
    if (GetGlobalLiveInfo().recording) {
        if (d->m_playbackPlayer)
            d->m_playbackPlayer->StopRecordPlayBack();
        if (d->m_playbackZrPlayer)
            d->m_playbackZrPlayer->stopRecord();
        emit hub().signalChangeStopRecordBtn();
    }
    if (d->m_playbackPlayer)
        d->m_playbackPlayer->SetPlaybackSpeedPlayBack(VIDEO_SPEED_NORMAL);
    SetGlobalPlaybackSpeed(VIDEO_SPEED_NORMAL);
    emit hub().signal_setPlaybackSpeed(VIDEO_SPEED_NORMAL);
}

// Only the SDK player polls a timeline; the UI is told in every case that it is no longer linked.
void VnCore::stopPlaybackTimeline()
{
    if (d->m_playbackPlayer)
        d->m_playbackPlayer->stopGetTimeline();
    emit hub().signalChangeTimeLineGetConnect(false);
}

void VnCore::resumePlaybackTimeline()
{
    // Nothing is resumed, and the UI is not told, while no playback is running.
    if (!GetGlobalLiveInfo().playing)
        return;
    if (d->m_playbackPlayer && GetCameraFactoryType(getPlaybackDeviceId()) == kFactorySdk) {
        // Starting waits for the stopped loop's last poll: not on the caller's (GUI) thread.
        VideoManagerPlus* player = d->m_playbackPlayer;
        QtConcurrent::run(player->getCommandPool(), [player] { player->startGetTimeline(); });
    }
    emit hub().signalChangeTimeLineGetConnect(true);
}

// The id and the name are written together under one lock, so no task sees a new id paired with an
// old name.
void VnCore::setPlayingPlaybackDevice(const QString& id, const QString& name)
{
    QMutexLocker lock(&d->m_selectionMutex);
    d->m_playingPlaybackDeviceId = id;
    d->m_playingPlaybackDeviceName = name;
}

QString VnCore::getPlayingPlaybackDeviceId()
{
    QMutexLocker lock(&d->m_selectionMutex);
    return d->m_playingPlaybackDeviceId;
}

QString VnCore::getPlayingPlaybackDeviceName()
{
    QMutexLocker lock(&d->m_selectionMutex);
    return d->m_playingPlaybackDeviceName;
}

// The window shows loading at once, and the stop, range, seek and play then run in order on the
// event-list player's own command pool. This also sets m_playbackDeviceId, the same field the
// playback window uses.
void VnCore::AttachEventListDevice(QString deviceId, qint64 startTime, qint64 endTime)
{
    {
        QMutexLocker lock(&d->m_selectionMutex);
        d->m_playbackDeviceId = deviceId;
    }
    VN_LOG_INFO(kTag, "AttachEventListDevice deviceId:{},startTime:{},endTime:{}", deviceId, startTime, endTime);
    d->m_eventListPlayer->setPlayStatus(PLAY_STATUS_LOADING, QVariant());
    QtConcurrent::run(d->m_eventListPlayer->getCommandPool(), [this, deviceId, startTime, endTime] {
        stopEventListVideo();
        d->m_eventListPlayer->SetPlaybackInfo(startTime, endTime);
        d->m_eventListPlayer->_SeekInternal(startTime, true);
        d->m_eventListPlayer->play4Playback(deviceId, startTime);
    });
}

// Unlike the SDK event list, this plays cloudUrl on the caller's thread, with no task pool
// involved.
void VnCore::AttachZrEventListDevice(QString deviceId, qint64 startTime, qint64 endTime, QString cloudUrl)
{
    {
        QMutexLocker lock(&d->m_selectionMutex);
        d->m_playbackDeviceId = deviceId;
    }
    d->m_eventListZrPlayer->setLiveInfo(deviceId, true);
    d->m_eventListZrPlayer->startPlayback(startTime, endTime, cloudUrl);
}

void VnCore::stopEventListVideo()
{
    d->m_eventListPlayer->Stop();
}

void VnCore::stopEventListZrVideo()
{
    // A status of -1, or one still loading, leaves the player running as it is.
    const int status = d->m_eventListZrPlayer->getPlayerStatus();
    if (status != -1 && status != PLAY_STATUS_LOADING)
        d->m_eventListZrPlayer->stop();
}

void VnCore::closeEventListZrVideo()
{
    d->m_eventListZrPlayer->notifyPlayFinished();
}
