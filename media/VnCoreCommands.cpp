// Media commands of the control bar, the playback page and the event-list
// pop-up: each picks the player of the device's kind in the right window.
#include "MediaModule.h"
#include "VnCore.h"
#include "VnCore_p.h"

#include "MediaFileNames.h"
#include "PlayAppCode.h"
#include "VideoLiveInfo.h"
#include "VideoManagerPlus.h"
#include "ZRVideoManagerPlus.h"
#include "cloud/ZRNetManager.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ZREventName.h"
#include "foundation/ZRTools.h"
#include "provider/logbase/AppPaths.h"
#include "provider/logbase/LogBase.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <QDateTime>

#include <algorithm>
#include <iterator>

using namespace mediamodule;

namespace {

const ZREventName& names()
{
    return ZREventName::getInstance();
}

// True when the global live info records or any single live info does. The record commands refuse
// to start while it holds, but a stop is still let through.
bool anyRecording()
{
    const auto infos = GetAllVideoLiveInfos();
    return GetGlobalLiveInfo().recording
        || std::any_of(infos.begin(), infos.end(), [](const VideoLiveInfoPtr& info) { return bool(info->recording); });
}

// An index outside the table would stop the picture (factor 0); the nearest speed is meant.
int clampedSpeed(int speed)
{
    return std::clamp(speed, int(VIDEO_SPEED_QUARTER), int(VIDEO_SPEED_QUADRUPLE));
}

// A null player is ignored, so callers can pass the second-platform player they fetched without
// checking it.
void switchZrRecording(ZRVideoManagerPlus* player, bool start)
{
    if (!player)
        return;
    if (start)
        player->startRecord();
    else
        player->stopRecord();
}

} // namespace

// Queues one usage event under the current user, in the same record shape
// SetCurrentSplitScreenMode builds for layouts.
void VnCore::pushUsageRecord(const QString& eventId)
{
    Base::CSingleton<VnDataCore>::Instance().PushContext(
        UsageRecord { { QStringLiteral("type"), QStringLiteral("recordEvent") }, { QStringLiteral("eventId"), eventId },
            { QStringLiteral("userId"), currentPhone() } });
}

// Factory type of the device the grid selection shows; commands act on kFactorySdk and
// kFactorySecondPlatform values.
int VnCore::selectedKind()
{
    return GetCameraFactoryType(getSelectedDeviceId());
}

int VnCore::playbackKind()
{
    return GetCameraFactoryType(getPlaybackDeviceId());
}

// Both stored fields are copied under the lock. The cached camera name is preferred, and the name
// stored with the playback selection is used for an uncached device.
QString VnCore::playbackDeviceName()
{
    QString deviceId;
    QString name;
    {
        QMutexLocker lock(&d->m_selectionMutex);
        deviceId = d->m_playbackDeviceId;
        name = d->m_playbackDeviceName;
    }
    // The camera cache takes a lock of its own: not while the selection's is held.
    CameraInfo info;
    return FindCameraInfo(deviceId, &info) ? info.name : name;
}

// Builds the file name from the capture folder, the device name and the current time.
QString VnCore::newSnapshotPath(const QString& deviceName)
{
    const QString folder = QString::fromStdString(Base::CSingleton<VnLocalConfig>::Instance().GetCapturePath());
    // The players write into the folder but do not make it; a first snapshot would fail.
    Base::CreateFileFloder(folder);
    return MediaFileNames::snapshotPath(folder, deviceName, QDateTime::currentDateTime());
}

// Returns -1 when asked to start while anything records, and 0 otherwise, including for an empty
// cell or a missing player.
int VnCore::ScreenRecord(bool start)
{
    if (start && anyRecording()) {
        VN_LOG_INFO(kTag, "has device recording");
        return -1;
    }
    if (getSelectedDeviceId().isEmpty()) {
        // An empty cell records nothing; the bar's button and the tip say so.
        emit hub().signalRecordStatusChange(start, -1, QString());
        return 0;
    }
    // Only the SDK kind uses the SDK player; every other kind is sent to the second-platform
    // player.
    if (selectedKind() == kFactorySdk) {
        if (VideoManagerPlus* player = getCurrentVideoManager())
            start ? player->StartRecord() : player->StopRecordByMode();
    } else {
        switchZrRecording(getCurrentZrVideoManager(), start);
    }
    // A stop is counted as a usage event whether or not a recording ran.
    pushUsageRecord(start ? names().pcpersonal_live_video : names().pcpersonal_live_stop_video);
    return 0;
}

void VnCore::slotScreenShot()
{
    VN_LOG_INFO(kTag, "slotScreenShot");
    const QString path = newSnapshotPath(getSelectedDeviceName());
    const int kind = selectedKind();
    if (kind == kFactorySdk) {
        VideoManagerPlus* player = getCurrentVideoManager();
        // The SDK shot's result is reported here; an empty path or a missing player reports a
        // failure together with the path.
        emit hub().signalScreenShotFinish(
            player && !path.isEmpty() ? player->ScreenShot(path) : int(PLAY_APP_CODE_SCREENSHOT_FAILED), path);
    } else if (kind == kFactorySecondPlatform) {
        // For this kind no finish signal is sent here.
        if (ZRVideoManagerPlus* player = getCurrentZrVideoManager())
            player->screenShot(path);
    } else {
        // Nothing this client can picture plays in the selected cell: said, never a silent nothing.
        emit hub().signalScreenShotFinish(PLAY_APP_CODE_SCREENSHOT_FAILED, path);
        return;
    }
    // Counted for both platforms, even when the SDK shot failed.
    pushUsageRecord(names().pcpersonal_live_screenshot);
}

void VnCore::slotChangeVolume(int volume)
{
    const int kind = selectedKind();
    if (kind == kFactorySdk) {
        if (VideoManagerPlus* player = getCurrentVideoManager())
            player->SetVolume(volume);
    } else if (kind == kFactorySecondPlatform) {
        if (ZRVideoManagerPlus* player = getCurrentZrVideoManager())
            player->setVolume(volume);
    }
}

void VnCore::slotMuteStateChange(int window, bool mute)
{
    // kEventListWindow selects the event-list players and the playback device's kind; any other
    // value must be a grid cell.
    const bool eventList = window == kEventListWindow;
    if (!eventList && (window < 0 || window >= kGridCells))
        return;
    // Each window mutes the player of its own device, whatever the grid has selected.
    const int kind = eventList ? playbackKind() : GetCameraFactoryType(GetVideoLiveDeviceId(window));
    if (kind == kFactorySdk) {
        if (VideoManagerPlus* player = eventList ? d->m_eventListPlayer : getVideoManager(window))
            player->SetMute(mute);
    } else if (kind == kFactorySecondPlatform) {
        if (ZRVideoManagerPlus* player = eventList ? d->m_eventListZrPlayer : getZrVideoManager(window))
            player->setMute(mute);
    }
}

void VnCore::slotChangeVideoTimeLine(VIEW_TIMELINE_TYPE_E type)
{
    SetLiveTimelineType(getSelectedWindow(), type);
}

void VnCore::slotChangePtz(PTZ_DIRECTION direction, bool pressed, bool isShortClick)
{
    VN_LOG_INFO(kTag, "slotChangePtz,direction:{},pressed:{}", int(direction), pressed);
    const QString deviceId = getSelectedDeviceId();
    const int kind = GetCameraFactoryType(deviceId);
    int result = 0;
    if (kind == kFactorySdk) {
        // The message service numbers the pad's left, up, right and down 1, 3, 2 and 4.
        static const int codes[] = { 1, 3, 2, 4 };
        // A direction outside the four-entry table sends PTZ_STOP. A short click takes precedence
        // over pressed, so a short click that is also pressed is sent as a short click.
        const auto code = pel::EPtzControlMode(
            direction >= 0 && direction < int(std::size(codes)) ? codes[direction] : int(pel::PTZ_STOP));
        const pel::EPtzType mode = isShortClick ? pel::PTZ_SHORT_CLICK : pressed ? pel::PTZ_PRESS : pel::PTZ_RELEASE;
        result = Base::CSingleton<VnDataCore>::Instance().PtzCtrl(deviceId.toStdString(), mode, code);
        VN_LOG_INFO(kTag, "PtzControl_1.0_resultCode:{}", result);
    } else if (kind == kFactorySecondPlatform) {
        // The second platform builds its own action, direction and control type from the same
        // three inputs.
        const ZRNetManager::PtzCommand command = ZRNetManager::ptzCommand(direction, pressed, isShortClick);
        result = Base::CSingleton<ZRNetManager>::Instance().ptzControl(
            deviceId, command.action, command.direction, command.ctrlType);
        VN_LOG_INFO(kTag, "PtzControl_2.0_resultCode:{}", result);
    } else {
        // No camera in the selected cell: nothing was turned, so nothing is counted.
        return;
    }
    // A non-zero code from either service is reported to the UI, and the move is counted as usage
    // even then.
    if (result != 0)
        emit hub().signalPtzControlFailed();
    pushUsageRecord(names().pcpersonal_live_ptz);
}

void VnCore::slotCall(bool on)
{
    const int kind = selectedKind();
    if (kind != kFactorySdk && kind != kFactorySecondPlatform)
        return;
    // A call that still runs, of either kind, ends before the next one is placed.
    if (on)
        hangUpGridCalls();
    if (kind == kFactorySdk) {
        if (VideoManagerPlus* player = getCurrentVideoManager())
            on ? player->StartTalk() : player->StopTalk();
    } else if (ZRVideoManagerPlus* player = getCurrentZrVideoManager()) {
        on ? player->startTalk(false) : player->stopTalk(false);
    }
}

// Walks only the cells that have both players, turning the event loop once before each cell. Here
// the second-platform stop passes true, where slotCall passes false.
void VnCore::hangUpGridCalls()
{
    const int cells = int(std::min(d->m_gridPlayers.size(), d->m_gridZrPlayers.size()));
    for (int cell = 0; cell < cells; ++cell) {
        waitProcessingEvents(1, 1);
        if (!GetLiveTalkState(cell))
            continue;
        const int kind = GetCameraFactoryType(GetVideoLiveDeviceId(cell));
        if (kind == kFactorySdk)
            d->m_gridPlayers[cell]->StopTalk();
        else if (kind == kFactorySecondPlatform)
            d->m_gridZrPlayers[cell]->stopTalk(true);
    }
}

// Mutes both players of every cell, turning the event loop before each one.
void VnCore::muteAllWindows()
{
    for (VideoManagerPlus* player : d->m_gridPlayers) {
        waitProcessingEvents(1, 1);
        player->SetMute(true);
    }
    for (ZRVideoManagerPlus* player : d->m_gridZrPlayers) {
        waitProcessingEvents(1, 1);
        player->setMute(true);
    }
}

// Works like ScreenRecord for the playback page, but an empty playback device is not reported, and
// the usage event is pushed whatever player exists.
int VnCore::ScreenRecordPlayBack(bool start)
{
    if (start && anyRecording()) {
        VN_LOG_INFO(kTag, "has device recording");
        return -1;
    }
    const int kind = playbackKind();
    if (kind == kFactorySdk && d->m_playbackPlayer) {
        start ? d->m_playbackPlayer->StartRecordPlayBack() : d->m_playbackPlayer->StopRecordPlayBack();
    } else if (kind == kFactorySecondPlatform) {
        switchZrRecording(d->m_playbackZrPlayer, start);
    }
    pushUsageRecord(start ? names().pcpersonal_replay_video : names().pcpersonal_replay_stop_video);
    return 0;
}

void VnCore::slotScreenShotPlayBack()
{
    VN_LOG_INFO(kTag, "slotScreenShot");
    const QString path = newSnapshotPath(playbackDeviceName());
    const int kind = playbackKind();
    if (kind == kFactorySecondPlatform && d->m_playbackZrPlayer) {
        // The worker reports what it really wrote.
        d->m_playbackZrPlayer->screenShot(path);
    } else {
        // Every case except a second-platform player with a worker reports here: the SDK result,
        // or a failure for a missing player, an empty path or another kind.
        const bool sdk = kind == kFactorySdk && d->m_playbackPlayer && !path.isEmpty();
        emit hub().signalScreenShotFinish(
            sdk ? d->m_playbackPlayer->ScreenShot(path) : int(PLAY_APP_CODE_SCREENSHOT_FAILED), path);
    }
    pushUsageRecord(names().pcpersonal_replay_screenshot);
}

void VnCore::slotChangeVolumePlayBack(int volume)
{
    const int kind = playbackKind();
    if (kind == kFactorySdk && d->m_playbackPlayer)
        d->m_playbackPlayer->SetVolumePlayBack(volume);
    else if (kind == kFactorySecondPlatform && d->m_playbackZrPlayer)
        d->m_playbackZrPlayer->setVolume(volume);
}

// The second-platform event-list player gets no level, only a mute state: 0 mutes it and 30
// unmutes it.
void VnCore::slotChangeVolumeEventList(int volume)
{
    const int kind = playbackKind();
    if (kind == kFactorySdk && d->m_eventListPlayer)
        d->m_eventListPlayer->SetVolume(volume);
    else if (kind == kFactorySecondPlatform && d->m_eventListZrPlayer)
        d->m_eventListZrPlayer->setMute(volume < 1);
}

void VnCore::slotChangeVideoSpeedPlayBack(VIDEO_SPEED speed)
{
    VN_LOG_INFO(kTag, "slotChangeVideoSpeedPlayBack,videoSpeed:{}", int(speed));
    // Speeds outside the enum range go to the nearer end, so a value above quadruple plays at
    // quadruple.
    const int index = clampedSpeed(speed);
    const int kind = playbackKind();
    if (kind == kFactorySdk && d->m_playbackPlayer)
        d->m_playbackPlayer->SetPlaybackSpeedPlayBack(index);
    else if (kind == kFactorySecondPlatform && d->m_playbackZrPlayer)
        d->m_playbackZrPlayer->setPlaybackSpeed(index);
}

// Returns the SDK player's result, 0 for the second-platform player, and -1 when no player of the
// playback device's kind exists.
int VnCore::slotChangeEventVideoSpeed(int speed)
{
    VN_LOG_INFO(kTag, "slotChangeEventVideoSpeed videoSpeed:{}", speed);
    const int index = clampedSpeed(speed);
    const int kind = playbackKind();
    if (kind == kFactorySdk && d->m_eventListPlayer)
        return d->m_eventListPlayer->SetPlaybackSpeed(index);
    if (kind == kFactorySecondPlatform && d->m_eventListZrPlayer) {
        d->m_eventListZrPlayer->setPlaybackSpeed(index);
        return 0;
    }
    return -1;
}

void VnCore::shotPlayStateChangePlayBack(bool play)
{
    VN_LOG_INFO(kTag, "slotPlayStateChange,playFlag:{}", play);
    const int kind = playbackKind();
    if (kind == kFactorySdk && d->m_playbackPlayer)
        play ? d->m_playbackPlayer->ResumePlay() : d->m_playbackPlayer->PausePlay();
    else if (kind == kFactorySecondPlatform && d->m_playbackZrPlayer)
        play ? d->m_playbackZrPlayer->resumePlay() : d->m_playbackZrPlayer->pausePlay();
    // Only pauses are counted as usage; a resume is not.
    if (!play)
        pushUsageRecord(names().pcpersonal_replay_pause);
}
