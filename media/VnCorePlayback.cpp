#include "MediaModule.h"
#include "VnCore.h"

#include "PlayAppCode.h"
#include "PlaybackTimeline.h"
#include "PlaybackVedioSDKManager.h"
#include "VideoLiveInfo.h"
#include "VideoManagerPlus.h"
#include "ZRVideoManagerPlus.h"
#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ZREventName.h"
#include "foundation/ZRTools.h"
#include "provider/logbase/LogBase.h"

#include <QtConcurrent>

using namespace mediamodule;

namespace {

constexpr int kStorageCloud = 1;
constexpr int kStorageCard = 2;
constexpr qint64 kZrStartLeadMs = 300000;
constexpr const char* kDebugTimeFormat = "yyyy.MM.dd hh:mm:ss.zzz ddd";

void pushUsage(const QString& eventId)
{
    Base::CSingleton<VnDataCore>::Instance().PushContext(
        UsageRecord { { QStringLiteral("type"), QStringLiteral("recordEvent") }, { QStringLiteral("eventId"), eventId },
            { QStringLiteral("userId"), Base::CSingleton<ZRHttpData>::Instance().phone() } });
}

} // namespace

PlaybackVedioSDKManager* VnCore::playbackSdkManager()
{
    if (!m_playbackSdkManager) {
        m_playbackSdkManager = new PlaybackVedioSDKManager(this);
        connect(&hub(), &CSignalCtrlMsg::signalGetSectionAndEventListFinish, this,
            &VnCore::slotGetSectionAndEventListFinish, Qt::UniqueConnection);
    }
    return m_playbackSdkManager;
}

void VnCore::setPlaybackClock(std::function<qint64()> nowMs)
{
    QMutexLocker lock(&m_clockMutex);
    m_playbackClock = std::move(nowMs);
}

qint64 VnCore::playbackNow()
{
    QMutexLocker lock(&m_clockMutex);
    return m_playbackClock ? m_playbackClock() : QDateTime::currentMSecsSinceEpoch();
}

void VnCore::setPlaybackDevice(QString deviceId, QString deviceName, int storage)
{
    playbackSdkManager();
    {
        QMutexLocker lock(&m_selectionMutex);
        m_playbackDeviceId = deviceId;
        m_playbackDeviceName = deviceName;
    }
    QtConcurrent::run(m_singleTaskPool.get(), [this, deviceId, storage] {
        if (IsPlaybackDevicePlaying(deviceId)) {
            emit hub().signalPlaybackAlreadyPlaying();
            return;
        }
        SetGlobalPlaybackDeviceId(deviceId);
        StopPlayback();
        stopPlaybackTimeline();
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(playbackNow());
        VN_LOG_DEBUG(kTag, "playback clock at {}", now.toString(kDebugTimeFormat));
        SetLivePlaybackFlag(getSelectedWindow(), 1);
        const QString id = getPlaybackDeviceId();
        QString name;
        {
            QMutexLocker lock(&m_selectionMutex);
            name = m_playbackDeviceName;
        }
        const int type = GetCameraFactoryType(id);
        if (type == kFactorySdk) {
            emit m_playbackPlayer->signal_PlayStatusChanged(PLAY_STATUS_LOADING, QVariant());
            QMetaObject::invokeMethod(m_playbackSdkManager, [this, id, now, storage] {
                m_playbackSdkManager->getKovaniCurrentPlaybackVideoDate(id, now, storage);
            });
        } else if (type == kFactorySecondPlatform) {
            emit m_playbackZrPlayer->signal_PlayStatusChanged(PLAY_STATUS_LOADING, QVariant());
            setZrPlaybackDate(id, now.toOffsetFromUtc(PlaybackTimeline::kZrUtcOffsetSecs), storage, false);
        }
        setPlayingPlaybackDevice(id, name);
        SetGlobalPlaybackState(3);
    });
}

void VnCore::SetCurrentPlaybackDate(QString deviceId, QDateTime date, int storage)
{
    if (GetCameraFactoryType(deviceId) == kFactorySdk) {
        playbackSdkManager()->getKovaniCurrentPlaybackVideoDate(deviceId, date, storage);
        return;
    }
    if (GetCameraFactoryType(deviceId) == kFactorySecondPlatform) {
        QtConcurrent::run(m_singleTaskPool.get(),
            [this, date] { setZrPlaybackDate(getPlaybackDeviceId(), date, kStorageCloud, false); });
    }
}

void VnCore::setZrPlaybackDate(const QString& deviceId, const QDateTime& date, int storage, bool keepTime)
{
    m_zrDay.unmarkStretch();
    waitProcessingEvents(10, 1);
    emit hub().signalGetSectionAndEventListStart();
    emit m_playbackZrPlayer->signal_PlayStatusChanged(PLAY_STATUS_LOADING, QVariant());

    const PlaybackTimeline::Range day = PlaybackTimeline::dayAt(date, PlaybackTimeline::kZrUtcOffsetSecs);
    m_zrDay.clear();
    waitProcessingEvents(100, 10);

    CameraInfo info;
    FindCameraInfo(deviceId, &info);
    ZREventName::getInstance().setEventStartTime(deviceId, QDateTime::currentMSecsSinceEpoch());
    m_playbackZrPlayer->setLiveInfo(deviceId, true);
    const ZREventName& names = ZREventName::getInstance();

    if (storage == kStorageCloud) {
        pushUsage(names.pcpersonal_replay_cloud);
        VN_LOG_DEBUG(kTag, "cloud playback of {} from {} to {}", deviceId, day.start, day.end);
        SpecificRegionList sections;
        if (info.factoryType == kFactorySecondPlatform)
            Base::CSingleton<ZRNetManager>::Instance().fetchLiveChannel(
                deviceId, day.start / 1000, day.end / 1000, sections);
        PlaybackTimeline::sortAndClip(sections, day.start, day.end);
        m_zrDay.setSections(sections);
        if (!sections.empty()) {
            emit m_playbackZrPlayer->signal_PlayStatusChanged(PLAY_STATUS_LOADING, QVariant());
            const qint64 seek = keepTime ? date.toMSecsSinceEpoch() : m_zrDay.startTime(playbackNow(), kZrStartLeadMs);
            const qint64 end = m_zrDay.endTime();
            VN_LOG_DEBUG(kTag, "playback seek from {} to {}", seek, end);
            // Factory type 2 never reaches here: every second-platform device of this system is type 3.
            if (info.factoryType == kFactorySecondPlatform) {
                m_zrDay.setStretch(seek, end);
                m_playbackZrPlayer->startPlayback(seek, end, QString());
            }
        } else {
            m_playbackZrPlayer->setPlayStatus(PLAY_STATUS_ERROR, int(PLAY_APP_CODE_NO_RECORDING));
            emit hub().signal_zr_UIChangeTimelineDate(day.start);
        }
        SpecificRegionList events;
        Base::CSingleton<ZRNetManager>::Instance().fetchAllEvents(info.deviceId, 1, day.start / 1000, events);
        m_zrDay.setEvents(events);
        waitProcessingEvents(10, 1);
        QtConcurrent::run(
            m_singleTaskPool.get(), [this] { slotGetSectionAndEventListFinish(getSections(), getEvents()); });
        emit hub().signalZRGetSectionAndEventListFinish(sections, events);
        QStringList days;
        Base::CSingleton<ZRNetManager>::Instance().fetchCalendar(
            deviceId, PlaybackTimeline::monthStartAt(date, PlaybackTimeline::kZrUtcOffsetSecs), day.end, days);
    } else if (storage == kStorageCard) {
        pushUsage(names.pcpersonal_replay_sd_card);
        VN_LOG_DEBUG(kTag, "playback from the SD card of {}", deviceId);
        m_zrDay.clear();
        m_playbackZrPlayer->stop();
        waitProcessingEvents(10, 1);
        emit m_playbackZrPlayer->signal_PlayStatusChanged(PLAY_STATUS_ERROR, int(PLAY_APP_CODE_NO_RECORDING));
    } else {
        waitProcessingEvents(10, 1);
        m_playbackZrPlayer->setPlayStatus(PLAY_STATUS_ERROR, QVariant());
    }
}

SpecificRegionList VnCore::getSections()
{
    return m_zrDay.sections();
}

SpecificRegionList VnCore::getEvents()
{
    return m_zrDay.events();
}

SPECIFIC_REGION VnCore::currentStretch()
{
    return m_zrDay.stretch();
}

void VnCore::slotGetSectionAndEventListFinish(const SpecificRegionList& sections, const SpecificRegionList&)
{
    const QString id = getPlaybackDeviceId();
    QString name;
    {
        QMutexLocker lock(&m_selectionMutex);
        name = m_playbackDeviceName;
    }
    const int type = GetCameraFactoryType(id);
    VN_LOG_INFO(kTag, "aRegionSection.size()_is_{}", sections.size());
    if (sections.empty()) {
        setPlayingPlaybackDevice(id, name);
        SetGlobalPlaybackState(10);
        VideoMgrBase* player = type == kFactorySecondPlatform ? static_cast<VideoMgrBase*>(m_playbackZrPlayer)
                                                              : static_cast<VideoMgrBase*>(m_playbackPlayer);
        emit player->signal_PlayStatusChanged(PLAY_STATUS_NO_RECORDING, int(PLAY_APP_CODE_NO_RECORDING));
        return;
    }
    if (type == kFactorySdk) {
        const qint64 start = playbackSdkManager()->playbackStartTime();
        m_playbackPlayer->setPlaybackRange(start, m_playbackSdkManager->playbackEndTime());
        playSdkPlaybackAt(id, start);
    } else if (type == kFactorySecondPlatform) {
        const qint64 seek = m_zrDay.startTime(playbackNow(), kZrStartLeadMs);
        resetPlaybackRecordAndSpeed();
        setPlayingPlaybackDevice(id, name);
        if (m_zrDay.isTimeInRecord(seek)) {
            SetZRCurrentPlaybackTime(seek, false);
            SetGlobalPlaybackState(3);
        } else {
            m_playbackZrPlayer->stop();
        }
    }
}

void VnCore::playSdkPlaybackAt(const QString& id, qint64 time)
{
    resetPlaybackRecordAndSpeed();
    QString name;
    {
        QMutexLocker lock(&m_selectionMutex);
        name = m_playbackDeviceName;
    }
    setPlayingPlaybackDevice(id, name);
    if (playbackSdkManager()->isTimeInRecord(time)) {
        m_playbackPlayer->play4Playback(id, time);
        SetGlobalPlaybackState(3);
    } else {
        m_playbackPlayer->Stop();
        m_playbackPlayer->OnError(pel::PLAYER_ERROR_NO_RECORDING);
    }
}

void VnCore::SetZRCurrentPlaybackTime(qint64 time, bool eventPlay)
{
    VN_LOG_INFO(kTag, "SetCurrentPlaybackTime aTime:{},bEventPlay:{}", time, eventPlay);
    const PlaybackTimeline::Range range = m_zrDay.moveRange(time);
    if (range.start == 0) {
        emit m_playbackZrPlayer->signal_PlayStatusChanged(PLAY_STATUS_ERROR, int(PLAY_APP_CODE_NO_RECORDING));
        return;
    }
    emit m_playbackZrPlayer->signal_PlayStatusChanged(PLAY_STATUS_LOADING, QVariant());
    waitProcessingEvents(10, 1);
    VN_LOG_DEBUG(kTag, "playback moves to {} .. {}", range.start, range.end);
    m_zrDay.setStretch(range.start, range.end);
    m_playbackZrPlayer->startPlayback(range.start, range.end, QString());
}

void VnCore::seekPlaybackVideoTime(VnInt64 aTime, bool forward)
{
    VN_LOG_DEBUG(kTag, "forward={} to {}", forward, QDateTime::fromMSecsSinceEpoch(aTime).toString(kDebugTimeFormat));
    const QString id = getPlaybackDeviceId();
    const int type = GetCameraFactoryType(id);
    if (type == kFactorySdk) {
        m_playbackPlayer->setSeekTime(aTime, forward);
        playSdkPlaybackAt(id, aTime);
    } else if (type == kFactorySecondPlatform) {
        if (m_zrDay.isTimeInRecord(aTime)) {
            SetZRCurrentPlaybackTime(aTime, false);
            SetGlobalPlaybackState(3);
        } else {
            m_playbackZrPlayer->stop();
            m_playbackZrPlayer->setPlayStatus(PLAY_STATUS_ERROR, int(PLAY_APP_CODE_NO_RECORDING));
        }
    }
    emit hub().signal_zr_UIChangeTimelineTime(aTime);
}

void VnCore::StopPlayback()
{
    resetPlaybackRecordAndSpeed();
    if (m_playbackPlayer)
        m_playbackPlayer->Stop();
    if (m_playbackZrPlayer)
        m_playbackZrPlayer->stop();
    setPlayingPlaybackDevice(QString(), QString());
    SetGlobalPlaybackState(0);
}

void VnCore::resetPlaybackRecordAndSpeed()
{
    if (GetGlobalLiveInfo().recording) {
        if (m_playbackPlayer)
            m_playbackPlayer->StopRecordPlayBack();
        if (m_playbackZrPlayer)
            m_playbackZrPlayer->stopRecord();
        emit hub().signalChangeStopRecordBtn();
    }
    if (m_playbackPlayer)
        m_playbackPlayer->SetPlaybackSpeedPlayBack(VIDEO_SPEED_NORMAL);
    SetGlobalPlaybackSpeed(VIDEO_SPEED_NORMAL);
    emit hub().signal_setPlaybackSpeed(VIDEO_SPEED_NORMAL);
}

void VnCore::stopPlaybackTimeline()
{
    if (m_playbackPlayer)
        m_playbackPlayer->stopGetTimeline();
    emit hub().signalChangeTimeLineGetConnect(false);
}

void VnCore::setPlayingPlaybackDevice(const QString& id, const QString& name)
{
    QMutexLocker lock(&m_selectionMutex);
    m_playingPlaybackDeviceId = id;
    m_playingPlaybackDeviceName = name;
}

QString VnCore::getPlayingPlaybackDeviceId()
{
    QMutexLocker lock(&m_selectionMutex);
    return m_playingPlaybackDeviceId;
}

QString VnCore::getPlayingPlaybackDeviceName()
{
    QMutexLocker lock(&m_selectionMutex);
    return m_playingPlaybackDeviceName;
}

void VnCore::AttachEventListDevice(QString deviceId, qint64 startTime, qint64 endTime)
{
    {
        QMutexLocker lock(&m_selectionMutex);
        m_playbackDeviceId = deviceId;
    }
    VN_LOG_INFO(kTag, "AttachEventListDevice deviceId:{},startTime:{},endTime:{}", deviceId, startTime, endTime);
    m_eventListPlayer->setPlayStatus(PLAY_STATUS_LOADING, QVariant());
    QtConcurrent::run(m_eventListPlayer->getCommandPool(), [this, deviceId, startTime, endTime] {
        stopEventListVideo();
        m_eventListPlayer->SetPlaybackInfo(startTime, endTime);
        m_eventListPlayer->_SeekInternal(startTime, true);
        m_eventListPlayer->play4Playback(deviceId, startTime);
    });
}

void VnCore::AttachZrEventListDevice(QString deviceId, qint64 startTime, qint64 endTime, QString cloudUrl)
{
    {
        QMutexLocker lock(&m_selectionMutex);
        m_playbackDeviceId = deviceId;
    }
    m_eventListZrPlayer->setLiveInfo(deviceId, true);
    m_eventListZrPlayer->startPlayback(startTime, endTime, cloudUrl);
}

void VnCore::stopEventListVideo()
{
    m_eventListPlayer->Stop();
}

void VnCore::stopEventListZrVideo()
{
    const int status = m_eventListZrPlayer->getPlayerStatus();
    if (status != -1 && status != PLAY_STATUS_LOADING)
        m_eventListZrPlayer->stop();
}

void VnCore::closeEventListZrVideo()
{
    m_eventListZrPlayer->notifyPlayFinished();
}
