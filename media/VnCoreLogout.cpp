// Log-out, reconnection of devices that went away, and shut-down.
#include "MediaModule.h"
#include "VnCore.h"
#include "VnCore_p.h"

#include "KVDeviceStatusMgr.h"
#include "PlayAppCode.h"
#include "PlaybackVedioSDKManager.h"
#include "VideoLiveInfo.h"
#include "VideoManagerPlus.h"
#include "VoIPIntegrateMgr.h"
#include "ZRDeviceStatusMgr.h"
#include "ZRVideoManagerPlus.h"
#include "cloud/ZRHttpData.h"
#include "datacore/DeviceInfoCache.h"
#include "datacore/DeviceMarks.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "platform/MachineFacts.h"
#include "provider/logbase/LogBase.h"

#include <QMutexLocker>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace mediamodule;

namespace {

// Live status of a playing cell, compared with getLivePlayStatus and GetLivePlayState.
constexpr int kStatusPlaying = 3;

// Runs fn on the core's (GUI) thread: at once there, else queued.
template <typename Fn> bool onCoreThread(VnCore* core, Fn fn)
{
    if (QThread::currentThread() == core->thread())
        return false;
    QMetaObject::invokeMethod(core, std::move(fn), Qt::QueuedConnection);
    return true;
}

} // namespace

// Both status registries get the same three callbacks, so a failure reported by either one can
// start an SDK or a second-platform replay, or ask for pending retries to be checked.
void VnCore::installReplayHandlers()
{
    auto replaySd = [this](const QString& id, int window) { ReplayVedioSD(id, window); };
    auto replayZr = [this](const QString& id, int window) { ReplayVedioZR(id, window); };
    auto stop = [this] { stopReplayTimer(); };
    Base::CSingleton<KVDeviceStatusMgr>::Instance().setReplayHandlers(replaySd, replayZr, stop);
    Base::CSingleton<ZRDeviceStatusMgr>::Instance().setReplayHandlers(replaySd, replayZr, stop);
}

// Every player stops before the data core and VoIP log out. Then the registries and the pending
// replays are cleared, then this user's caches and selections, and the HTTP data is cleared last,
// just before signalLogout.
void VnCore::Logout()
{
    VN_LOG_INFO(kTag, "RequestLogout");
    for (VideoManagerPlus* player : d->m_gridPlayers)
        player->Stop();
    for (ZRVideoManagerPlus* player : d->m_gridZrPlayers)
        player->stop();
    // Nothing of this user may keep playing for the next one.
    if (d->m_playbackPlayer)
        d->m_playbackPlayer->Stop();
    if (d->m_playbackZrPlayer)
        d->m_playbackZrPlayer->stop();
    if (d->m_eventListPlayer)
        d->m_eventListPlayer->Stop();
    if (d->m_eventListZrPlayer)
        d->m_eventListZrPlayer->stop();

    VnDataCore& dataCore = Base::CSingleton<VnDataCore>::Instance();
    dataCore.Logout();
    Base::CSingleton<VoIPIntegrateMgr>::Instance().logout();

    Base::CSingleton<KVDeviceStatusMgr>::Instance().clear();
    ZRDeviceStatusMgr& zrRegistry = Base::CSingleton<ZRDeviceStatusMgr>::Instance();
    zrRegistry.stopReplay();
    zrRegistry.clear();
    // cancelReplay erases the entry it is given, so the loop ends once every pending window has
    // been cancelled and its timer stopped.
    while (!d->m_replayDevices.empty())
        cancelReplay(d->m_replayDevices.begin()->first);
    // The stopped timers are destroyed; ReplayVedioZR makes a new one for a window when needed.
    d->m_retryTimers.clear();
    setReplayPending(false);
    VN_LOG_INFO(kTag, "###m_pThreadPoolSingleTask,RequestLogout End");

    // Device records, flags, box numbers and selections of this user.
    ClearCameraInfo();
    // deviceFlags can return null, in which case there are no flags to clear.
    if (DeviceInfoCache* flags = dataCore.deviceFlags())
        flags->clear();
    ClearDeviceMarks();
    clearPlayingFlags();
    forgetVideoQualities();
    {
        // All six selection fields are cleared in one locked step.
        QMutexLocker lock(&d->m_selectionMutex);
        d->m_currentDeviceId.clear();
        d->m_currentDeviceName.clear();
        d->m_playbackDeviceId.clear();
        d->m_playbackDeviceName.clear();
        d->m_playingPlaybackDeviceId.clear();
        d->m_playingPlaybackDeviceName.clear();
    }
    Base::CSingleton<ZRHttpData>::Instance().clear();
    emit hub().signalLogout();
}

// The caller ends the process right after: calls are hung up, running recordings are finished
// into their files and the timeline manager goes; players and libraries are left as they are.
void VnCore::UnIntialize()
{
    VN_LOG_INFO(kTag, "UnIntialize 1");
    // The microphone closes and the device hears the hang-up before the process ends.
    hangUpGridCalls();
    finishRecordings();
    delete d->m_playbackSdkManager;
    d->m_playbackSdkManager = nullptr;
    VN_LOG_INFO(kTag, "UnIntialize 2");
}

// Called on every player whether or not it records.
void VnCore::finishRecordings()
{
    for (VideoManagerPlus* player : d->m_gridPlayers)
        player->StopRecord();
    for (ZRVideoManagerPlus* player : d->m_gridZrPlayers)
        player->finishRecording();
    if (d->m_playbackPlayer)
        d->m_playbackPlayer->StopRecordPlayBack();
    if (d->m_playbackZrPlayer)
        d->m_playbackZrPlayer->finishRecording();
}

// Only the first grid player showing the device is handled. If it is not playing, its status is
// set again to its own value and nothing else happens. A playing one gets the status matching the
// event, and an unknown event ends the walk untouched. After a handled event a running recording
// stops, and when the device still has a live window a replay is queued for the cell and the
// player is stopped.
void VnCore::onDeviceStatusChanged(QString deviceId, ZR_DEV_STATUS_E status)
{
    if (deviceId.isEmpty())
        return;
    for (int i = 0; i < static_cast<int>(d->m_gridPlayers.size()); ++i) {
        VideoManagerPlus* player = d->m_gridPlayers[i];
        if (player->getDeviceId() != deviceId)
            continue;
        const int current = player->getLivePlayStatus();
        if (current != kStatusPlaying) {
            player->setLivePlayStatus(current);
            break;
        }
        switch (status) {
        case ZR_DEV_STATUS_DELETED:
            player->setPlayStatus(PLAY_STATUS_DEVICE_DELETED, int(PLAY_APP_CODE_DEVICE_DELETED));
            break;
        case ZR_DEV_STATUS_UNSHARED:
            player->setPlayStatus(PLAY_STATUS_DEVICE_UNSHARED, int(PLAY_APP_CODE_DEVICE_UNSHARED));
            break;
        case ZR_DEV_STATUS_SWITCHED_OFF:
            player->setPlayStatus(PLAY_STATUS_DEVICE_SWITCHED_OFF, int(PLAY_APP_CODE_DEVICE_SWITCHED_OFF));
            break;
        case ZR_DEV_STATUS_OFFLINE:
            player->setPlayStatus(PLAY_STATUS_ERROR, int(PLAY_APP_CODE_DEVICE_OFFLINE));
            break;
        default:
            i = kGridCells; // the walk ends with no action
            continue;
        }
        if (IsDeviceRecording(deviceId))
            player->StopRecord();
        int window = -1;
        if (FindVideoLiveWindow(deviceId, &window)) {
            setReplayPending(true);
            // Keyed by the player's position, which is the cell that pendingReplayDevice and
            // cancelReplay look up.
            d->m_replayDevices[i] = deviceId;
            player->Stop();
        }
        break;
    }

    // The playback and event-list players react only to deletion and unsharing: their status is
    // set and their timeline fetch stopped, and for playback a running global recording is stopped
    // too.
    if (deviceId == getPlaybackDeviceId() && d->m_playbackPlayer
        && (status == ZR_DEV_STATUS_DELETED || status == ZR_DEV_STATUS_UNSHARED)) {
        const bool deleted = status == ZR_DEV_STATUS_DELETED;
        d->m_playbackPlayer->setPlayStatus(deleted ? PLAY_STATUS_DEVICE_DELETED : PLAY_STATUS_DEVICE_UNSHARED,
            int(deleted ? PLAY_APP_CODE_DEVICE_DELETED : PLAY_APP_CODE_DEVICE_UNSHARED));
        d->m_playbackPlayer->stopGetTimeline();
        if (GetGlobalLiveInfo().recording.load())
            d->m_playbackPlayer->StopRecordPlayBack();
    }
    if (d->m_eventListPlayer && d->m_eventListPlayer->getDeviceId() == deviceId
        && (status == ZR_DEV_STATUS_DELETED || status == ZR_DEV_STATUS_UNSHARED)) {
        const bool deleted = status == ZR_DEV_STATUS_DELETED;
        d->m_eventListPlayer->setPlayStatus(deleted ? PLAY_STATUS_DEVICE_DELETED : PLAY_STATUS_DEVICE_UNSHARED,
            int(deleted ? PLAY_APP_CODE_DEVICE_DELETED : PLAY_APP_CODE_DEVICE_UNSHARED));
        d->m_eventListPlayer->stopGetTimeline();
    }
}

// Entries of windows the user has taken over since are dropped when met.
QString VnCore::pendingReplayDevice(int window)
{
    const auto it = d->m_replayDevices.find(window);
    if (it == d->m_replayDevices.end())
        return QString();
    const QString shown = GetVideoLiveDeviceId(window);
    // An entry holds while the cell keeps its flag and shows either nothing or the same device. An
    // entry for camera A in cell 2 while cell 2 shows camera B is cancelled, and an empty string
    // is returned.
    if (getPlayingFlag(window) && (shown.isEmpty() || shown == it->second))
        return it->second;
    cancelReplay(window);
    return QString();
}

// A window still waits for its device while it keeps its playing flag and
// shows that device, or shows nothing since we stopped it for that device:
// the user neither stopped it nor put another device there.
bool VnCore::replayStillWanted(const QString& deviceId, int window)
{
    if (!getPlayingFlag(window))
        return false;
    const QString shown = GetVideoLiveDeviceId(window);
    if (shown == deviceId)
        return true;
    return shown.isEmpty() && pendingReplayDevice(window) == deviceId;
}

// Forgets the window's device and failure count and stops its timer; the timer object is kept for
// reuse. A window with nothing pending is left unchanged.
void VnCore::cancelReplay(int window)
{
    d->m_replayDevices.erase(window);
    d->m_retryFailures.erase(window);
    const auto timer = d->m_retryTimers.find(window);
    if (timer != d->m_retryTimers.end())
        timer->second->stop();
}

// Reading the count also increments it. The pause doubles per earlier failure and is capped at the
// longest pause: with 1000 ms first and 60000 ms longest, calls give 1000, 2000, 4000 and so on,
// and the seventh gives 64000, which is cut to 60000. The shift stops at 20, which keeps an int
// pause well inside qint64.
int VnCore::nextRetryPause(int window)
{
    const int failures = d->m_retryFailures[window]++;
    const qint64 pause = qint64(d->m_retryFirstPauseMs) << std::min(failures, 20);
    return int(std::min<qint64>(pause, d->m_retryLongestPauseMs));
}

void VnCore::ReplayVedioSD(const QString& deviceId, const int& window)
{
    const QString id = deviceId;
    const int index = window;
    // The arguments are copied first, so the queued lambda holds values instead of references into
    // the caller's arguments.
    if (onCoreThread(this, [this, id, index] { ReplayVedioSD(id, index); }))
        return;
    VN_LOG_INFO(kTag, "ReplayVedioSD,deviceId:{}, iIndex:{}", deviceId, window);
    if (!isGridCell(window, "ReplayVedioSD"))
        return;
    // A cell that was not stopped by us for this device is the user's now.
    if (!replayStillWanted(deviceId, window)) {
        VN_LOG_INFO(kTag, "ReplayVedioSD dropped, window {} was given another use", window);
        cancelReplay(window);
        return;
    }
    // The SDK path restarts at once with no timer, and its pending entry and failure count are
    // dropped first.
    cancelReplay(window);
    replayInWindow(deviceId, window, false);
}

// Follows AttachDeviceAsync's steps for a fixed cell, but a camera plays only when its cached type
// matches the platform asked for; if it does not, neither player starts. The selection does not
// move, and the cell's device is read again only if this cell is selected.
void VnCore::replayInWindow(const QString& deviceId, int window, bool secondPlatform)
{
    StopVideo(window);
    SetLivePlaybackFlag(window, 0);
    setPlayingFlag(window, true);
    CameraInfo info;
    FindCameraInfo(deviceId, &info);
    if (!secondPlatform && info.factoryType == kFactorySdk) {
        const bool turnedOff = isDeviceTurnedOff(deviceId);
        VN_LOG_INFO(kTag, "AttachDeviceAsync,isTurnOff:{}", turnedOff);
        if (turnedOff) {
            SetLiveDeviceId(window, deviceId);
            SetLivePlayState(window, true);
            d->m_gridPlayers[window]->setPlayStatus(
                PLAY_STATUS_DEVICE_SWITCHED_OFF, QVariant(int(PLAY_APP_CODE_DEVICE_SWITCHED_OFF)));
        } else {
            d->m_gridPlayers[window]->Play(deviceId);
        }
    } else if (secondPlatform && info.factoryType == kFactorySecondPlatform) {
        d->m_gridZrPlayers[window]->play(deviceId);
    }
    emit hub().signalAddHistoryRecord(deviceId);
    insertPlayDeviceRow(deviceId, window);
    const int selected = getSelectedWindow();
    if (selected == window)
        selectWindow(selected);
    VN_LOG_INFO(kTag, "_FindFreeManager,m_curVideoIndex:{}, iIndex:{}", selected, window);
    emit hub().signalVideoInfoChange();
}

// A cell whose play failed, of either platform (the registries call it for their own
// devices): it tries again after its pause, once the cloud lists the camera online.
void VnCore::ReplayVedioZR(const QString& deviceId, const int& window)
{
    const QString id = deviceId;
    const int index = window;
    if (onCoreThread(this, [this, id, index] { ReplayVedioZR(id, index); }))
        return;
    VN_LOG_INFO(kTag, "ReplayVedioZR,deviceId:{}, iIndex:{}", deviceId, window);
    if (!isGridCell(window, "ReplayVedioZR"))
        return;
    // The window's single-shot timer is created once and kept across cancelReplay calls.
    auto& timer = d->m_retryTimers[window];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
        connect(timer.get(), &QTimer::timeout, this, &VnCore::slotReplayVedio);
    }
    // One pending replay per window; the first one wins.
    if (timer->isActive() || d->m_retryLookups.count(window))
        return;
    // The device is stored in m_replayDevices and also on the timer, from which slotReplayVedio
    // reads it back together with the window.
    d->m_replayDevices[window] = deviceId;
    timer->setProperty("aDeviceId", deviceId);
    timer->setProperty("iIndex", window);
    timer->start(nextRetryPause(window));
}

void VnCore::slotReplayVedio()
{
    // The timer that fired identifies the window through the properties ReplayVedioZR set on it.
    auto* timer = qobject_cast<QTimer*>(sender());
    if (!timer)
        return;
    const QString deviceId = timer->property("aDeviceId").toString();
    const int window = timer->property("iIndex").toInt();
    if (!isGridCell(window, "slotReplayVedio") || !replayStillWanted(deviceId, window)) {
        cancelReplay(window);
        return;
    }
    // Asked off the GUI thread: while the cloud is away a request takes its whole time-out.
    d->m_retryLookups.insert(window);
    const bool secondPlatform = GetCameraFactoryType(deviceId) == kFactorySecondPlatform;
    QtConcurrent::run([this, deviceId, window, secondPlatform] {
        VnDataCore& dataCore = Base::CSingleton<VnDataCore>::Instance();
        const bool online = secondPlatform ? dataCore.IsZRDevOffline(deviceId) : dataCore.IsSdkDevOnline(deviceId);
        // The answer comes back as a queued call, so onRetryLookup changes the maps only on the
        // core's thread.
        QMetaObject::invokeMethod(
            this, [this, deviceId, window, online] { onRetryLookup(window, deviceId, online); }, Qt::QueuedConnection);
    });
}

// A pending entry that no longer names this device means something cancelled or replaced it
// meanwhile, and a window now playing needs no replay. The failure count is kept, so a negative
// answer schedules another try with a doubled pause; a positive one restarts the cell.
void VnCore::onRetryLookup(int window, const QString& deviceId, bool online)
{
    d->m_retryLookups.erase(window);
    const auto pending = d->m_replayDevices.find(window);
    if (pending == d->m_replayDevices.end() || pending->second != deviceId)
        return; // a log-out, the user or the device's return came first
    if (!replayStillWanted(deviceId, window) || GetLivePlayState(window) == kStatusPlaying) {
        cancelReplay(window);
        return;
    }
    d->m_replayDevices.erase(window);
    if (!online) {
        VN_LOG_INFO(kTag, "slotReplayVedio,aDeviceId:{}, iIndex:{}", deviceId, window);
        ReplayVedioZR(deviceId, window);
        return;
    }
    replayInWindow(deviceId, window, GetCameraFactoryType(deviceId) == kFactorySecondPlatform);
}

// Stops the replays whose window has since been stopped or given another
// device, or whose device plays again.
void VnCore::stopReplayTimer()
{
    if (onCoreThread(this, [this] { stopReplayTimer(); }))
        return;
    std::vector<int> finished;
    const std::map<int, QString> waiting = d->m_replayDevices; // checks below may drop entries
    for (const auto& [window, deviceId] : waiting) {
        const bool playsAgain = GetVideoLiveDeviceId(window) == deviceId && GetLivePlayState(window) == kStatusPlaying;
        if (playsAgain || !replayStillWanted(deviceId, window))
            finished.push_back(window);
    }
    for (int window : finished)
        cancelReplay(window);
}

// Sets the first pause and the cap that nextRetryPause uses; they apply from the next scheduled
// retry.
void VnCore::setRetryPauses(int firstMs, int longestMs)
{
    d->m_retryFirstPauseMs = firstMs;
    d->m_retryLongestPauseMs = longestMs;
}

// A probe set here is used by IsConnectedToInternet instead of NetworkConnectedState; an empty
// probe falls back to NetworkConnectedState.
void VnCore::setNetworkProbe(NetworkProbe probe)
{
    QMutexLocker lock(&d->m_probeMutex);
    d->m_networkProbe = std::move(probe);
}

bool VnCore::IsConnectedToInternet()
{
    // The probe is copied under the lock and called outside it, so a slow probe does not hold up
    // setNetworkProbe.
    NetworkProbe probe;
    {
        QMutexLocker lock(&d->m_probeMutex);
        probe = d->m_networkProbe;
    }
    const int state = probe ? probe() : NetworkConnectedState();
    // Only a definite "not connected" says so.
    return state != 0;
}

bool VnCore::isNetworkConnected()
{
    return IsConnectedToInternet();
}
