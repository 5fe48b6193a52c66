/*
 * Drives one media player for one window, at index m_index, and mirrors what it does into the
 * shared window records and the global playback record. Live plays and playbacks both go through
 * Play or play4Playback. Each ends the previous play by bumping a generation counter, so library
 * callbacks queued through fromLibrary for an older play are dropped. Seek, pause, resume and
 * replay work runs on a one-thread command pool, one task at a time in start order. A second
 * one-thread pool runs the timeline loop, which reports play time and ends the playback near the
 * span's end. Only one recording runs at a time: its target is swapped out atomically, so exactly
 * one stop or failure path reports its end.
 */
#include "VideoManagerPlus.h"

#include "CMMNotificationClient.h"
#include "KVDeviceStatusMgr.h"
#include "MediaFileNames.h"
#include "MediaModule.h"
#include "PlayAppCode.h"
#include "VideoLiveInfo.h"
#include "WriteFailureCode.h"
#include "cloud/ZRHttpData.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/AppFolders.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ZRTools.h"
#include "provider/logbase/AppPaths.h"
#include "provider/logbase/LogBase.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

using namespace mediamodule;

namespace {

constexpr int kPollMs = 250;
constexpr qint64 kSpanEndMarginMs = 800;
constexpr int kSnapshotWaitMs = 700;
constexpr int kNormalSpeedIndex = 2;
constexpr int kOnline = 1;
constexpr int kOffline = 0;

// Read from the local configuration on every call, so a changed record path applies to the next
// recording.
QString recordFolder()
{
    return QString::fromStdString(Base::CSingleton<VnLocalConfig>::Instance().GetRecordPath());
}

// Maps the player's result to an app code: the missing-microphone code gets its own code, 0 stays
// 0, and anything else becomes -1.
int talkStartResult(int playerResult)
{
    if (playerResult == pel::PLAYER_TALK_NO_MICROPHONE)
        return PLAY_APP_CODE_NO_MICROPHONE;
    return playerResult == 0 ? 0 : -1;
}

// Scans a snapshot of all records by their stored windowIndex instead of a keyed lookup. It
// returns null when this window has no record, for example after Stop removed it.
VideoLiveInfoPtr findLiveInfo(int window)
{
    for (const VideoLiveInfoPtr& info : GetAllVideoLiveInfos()) {
        if (info && info->windowIndex.load() == window)
            return info;
    }
    return nullptr;
}

} // namespace

VideoManagerPlus::VideoManagerPlus(int index, QObject* parent)
    : VideoMgrBase(parent)
    , m_index(index)
{
    // One thread per pool: commands run strictly in start order, and at most one timeline loop can
    // run at a time.
    m_commandPool.setMaxThreadCount(1);
    m_timelinePool.setMaxThreadCount(1);
    m_player = pel::IMediaPlayer::CreatePlayer(index);
    if (m_player)
        m_player->SetCallback(this);
    // A call cannot outlive the stream of its window.
    connect(this, &VideoMgrBase::signal_PlayStatusChanged, this, [this](PLAY_STATUS_E status, QVariant detail) {
        if (const int cause = StreamEndCause(status, detail))
            endTalk(cause);
    });
}

VideoManagerPlus::~VideoManagerPlus()
{
    // The loop must see the stop flag before waitForDone, or the wait would block on a loop that
    // never exits.
    m_stopGetTimer = true;
    m_commandPool.waitForDone();
    m_timelinePool.waitForDone();
    if (m_player) {
        // Detached before Stop, so the player no longer calls back into an object that is being
        // destroyed.
        m_player->SetCallback(nullptr);
        m_player->Stop();
    }
}

int VideoManagerPlus::AttachWindow(HWND window)
{
    if (m_player) {
        m_player->AttachWindow(window);
        // The handle is kept only when a player exists. Play later passes it to the device status
        // manager.
        m_hwnd = window;
    }
    return 0;
}

void VideoManagerPlus::fillPlayRequest(const QString& deviceId)
{
    const CameraInfo info = GetCameraInfo(deviceId);
    std::lock_guard<std::mutex> lock(m_textMutex);
    m_playInfo.shareId = info.shareId.toStdString();
    // Falls back to the id given by the caller when the cached camera info has no device id.
    m_playInfo.deviceId = info.deviceId.isEmpty() ? deviceId.toStdString() : info.deviceId.toStdString();
    m_playInfo.token = Base::CSingleton<ZRHttpData>::Instance().sdkToken().toStdString();
}

void VideoManagerPlus::endCurrentPlay()
{
    // The recording is stopped before the player, so its cover snapshot and StopRecord still have
    // a stream to work on.
    stopRecording();
    if (m_player)
        m_player->Stop();
    // Reports of the ended play still on their way are dropped from here on.
    ++m_playGeneration;
}

// Captures the generation when the callback arrives and runs the report on this object's thread.
// Example: captured 4, then Stop bumps it to 5 before delivery, so the report is dropped.
void VideoManagerPlus::fromLibrary(std::function<void()> report)
{
    const unsigned generation = m_playGeneration.load();
    QMetaObject::invokeMethod(
        this,
        [this, generation, report = std::move(report)] {
            bool current;
            {
                // Waits for a stop under way on another thread to count its play as ended.
                std::lock_guard<std::recursive_mutex> control(m_controlMutex);
                current = generation == m_playGeneration.load();
            }
            if (current)
                report();
        },
        Qt::QueuedConnection);
}

int VideoManagerPlus::Play(const QString& deviceId)
{
    VN_LOG_INFO(kTag, "#Play#strDevId {}", deviceId);
    // Recursive, because the timeline loop and Replay reach Play or Stop from other threads while
    // other control calls may already hold it.
    std::lock_guard<std::recursive_mutex> control(m_controlMutex);
    SetLiveDeviceId(m_index, deviceId);
    SetLivePlayState(m_index, true);
    // An offline device never reaches the player. The record still says playing, and the status
    // manager is told with a last argument of 1 instead of 0.
    if (GetCameraStatus(deviceId) == kOffline) {
        setPlayStatus(PLAY_STATUS_ERROR, int(PLAY_APP_CODE_DEVICE_OFFLINE));
        Base::CSingleton<KVDeviceStatusMgr>::Instance().addDevice(deviceId, m_index, m_hwnd, 1);
        return 0;
    }
    {
        std::lock_guard<std::mutex> lock(m_textMutex);
        m_strDevId = deviceId;
    }
    fillPlayRequest(deviceId);
    pel::_PlayerInfo request;
    {
        std::lock_guard<std::mutex> lock(m_textMutex);
        // A live play never carries the start of an earlier playback, which would ask for recorded video.
        m_playInfo.startTime = 0;
        request = m_playInfo;
    }
    VN_LOG_INFO(kTag, "#Play#shareId {},deviceId {}, token{}", request.shareId, request.deviceId,
        Base::MaskSecret(std::string_view(request.token)));
    // Ends the old play only after the new request is built, then starts the new one at once. Its
    // callbacks carry the bumped generation.
    endCurrentPlay();
    if (m_player)
        m_player->Play(&request);
    if (!Base::CSingleton<KVDeviceStatusMgr>::Instance().addDevice(deviceId, m_index, m_hwnd, 0))
        VN_LOG_INFO(kTag, "#AddVideoPlayer#strDevId:{}, m_index:{}", deviceId, m_index);
    return 0;
}

int VideoManagerPlus::play4Playback(const QString& deviceId, qint64 startTime)
{
    std::lock_guard<std::recursive_mutex> control(m_controlMutex);
    {
        std::lock_guard<std::mutex> lock(m_textMutex);
        m_strDevId = deviceId;
    }
    emit signalCurrentDeviceChanged(deviceId);
    SetLiveDeviceId(m_index, deviceId);
    SetLivePlayState(m_index, true);
    fillPlayRequest(deviceId);
    pel::_PlayerInfo request;
    {
        std::lock_guard<std::mutex> lock(m_textMutex);
        m_playInfo.startTime = startTime;
        request = m_playInfo;
    }
    endCurrentPlay();
    if (m_player)
        m_player->Play(&request);
    // Cleared so the timeline loop idles until OnPlaying reports real frames.
    m_playing = false;
    VN_LOG_INFO(kTag, "#play4Playback#:StartPlay{}", startTime);
    // Called with m_controlMutex held. It waits for any old loop to exit before starting a new
    // one.
    startGetTimeline();
    return 0;
}

int VideoManagerPlus::SetPlaybackInfo(qint64 start, qint64 end)
{
    // The span changes while no loop reads it. The new range takes effect once a loop is started
    // again.
    stopGetTimeline();
    VN_LOG_INFO(kTag, "$$##Player Index:{},SetPlaybackInfo,StartTime:{},EndTime:{}", m_index, start, end);
    setPlaybackRange(start, end);
    return 0;
}

void VideoManagerPlus::setPlaybackRange(qint64 start, qint64 end)
{
    m_playbackStart = start;
    m_playbackEnd = end;
}

void VideoManagerPlus::setPlaybackStart(qint64 start)
{
    m_playbackStart = start;
}

void VideoManagerPlus::setPlaybackEnd(qint64 end)
{
    m_playbackEnd = end;
}

void VideoManagerPlus::setSeekTime(qint64 time, bool forward)
{
    (forward ? m_forwardSeekTime : m_backwardSeekTime) = time;
}

qint64 VideoManagerPlus::seekTime(bool forward) const
{
    return (forward ? m_forwardSeekTime : m_backwardSeekTime).load();
}

void VideoManagerPlus::Seek(qint64 time, bool valid, bool wait)
{
    // With wait set, waitForDone blocks until every queued command has finished, not only this
    // seek.
    m_commandPool.start([this, time, valid] { _SeekInternal(time, valid); });
    if (wait)
        m_commandPool.waitForDone();
}

int VideoManagerPlus::_SeekInternal(qint64 time, bool valid)
{
    stopGetTimeline();
    if (GetCameraStatus(getDeviceId()) != kOnline) {
        setPlayStatus(PLAY_STATUS_ERROR, int(PLAY_APP_CODE_DEVICE_OFFLINE));
        return PLAY_APP_CODE_DEVICE_OFFLINE;
    }
    m_seekTime = time;
    // A time of 0 or an invalid seek reports no recording. A valid one only stops the running loop
    // and waits for it; ResumePlay or play4Playback starts the next one.
    if (valid && time != 0) {
        VN_LOG_INFO(kTag, "$$##Player Index:{},Seek,startTime:{},endTime:{}", m_index, m_playbackStart.load(),
            m_playbackEnd.load());
        _StartGetTimeLinePool();
        return 0;
    }
    setPlayStatus(PLAY_STATUS_ERROR, int(PLAY_APP_CODE_NO_RECORDING));
    return PLAY_APP_CODE_NO_RECORDING;
}

int VideoManagerPlus::Stop()
{
    VN_LOG_INFO(kTag, "##Stop##");
    std::lock_guard<std::recursive_mutex> control(m_controlMutex);
    // Order matters: talk and recording are ended while the window's record still exists. After
    // RemoveVideoLiveInfo, their setters find no record and do nothing.
    if (GetLiveTalkState(m_index))
        StopTalk();
    stopRecording();
    SetLivePlayState(m_index, false);
    RemoveVideoLiveInfo(m_index);
    VN_LOG_INFO(kTag, "$$##Player Index:{},VideoManagerPlus Stop start", m_index);
    // This only raises the stop flag and does not wait, because runTimelineLoop itself calls Stop
    // from the timeline pool's thread.
    if (m_timelinePool.activeThreadCount() > 0)
        _StopGetTimeLinePool();
    endCurrentPlay();
    setPlayStatus(PLAY_STATUS_STOPPED, QVariant());
    if (GetVideoViewMode() == 0)
        emit signalCurrentDeviceChanged(QString());
    m_playing = false;
    return 0;
}

int VideoManagerPlus::PausePlay()
{
    VN_LOG_INFO(kTag, "##PausePlay##");
    // The player pauses at once on the caller's thread. The loop stop and the status change queue
    // behind earlier commands.
    if (m_player)
        m_player->Pause();
    m_commandPool.start([this] {
        stopGetTimeline();
        VN_LOG_INFO(kTag, "$$##Player Index:{},Pause end", m_index);
        setPlayStatus(PLAY_STATUS_PAUSED, QVariant());
    });
    return 0;
}

int VideoManagerPlus::ResumePlay()
{
    VN_LOG_INFO(kTag, "##ResumePlay##");
    if (m_player)
        m_player->Resume();
    m_commandPool.start([this] {
        setPlayStatus(PLAY_STATUS_PLAYING, QVariant());
        // Waits for the old loop to exit. startGetTimeline then starts a fresh one.
        _StartGetTimeLinePool();
        startGetTimeline();
    });
    return 0;
}

int VideoManagerPlus::SetVolume(int volume)
{
    if (m_player)
        m_player->SetVolume(volume);
    SetVideoLiveVolume(m_index, volume);
    return 0;
}

int VideoManagerPlus::SetVolumePlayBack(int volume)
{
    if (m_player)
        m_player->SetVolume(volume);
    SetGlobalLiveVolume(volume);
    return 0;
}

int VideoManagerPlus::SetMute(bool mute)
{
    // Unmuting restores the volume stored in the window's record, not the player's current volume.
    // With no record, the call fails with -1.
    const VideoLiveInfoPtr info = findLiveInfo(m_index);
    if (!info) {
        VN_LOG_INFO(kTag, "$$##set Mute, null point");
        return -1;
    }
    info->muted = mute;
    const int volume = info->volume.load();
    if (m_player)
        m_player->SetVolume(mute ? 0 : volume);
    VN_LOG_INFO(kTag, "******stDevStatus->Volume:{}", volume);
    return 0;
}

int VideoManagerPlus::SetMutePlayBack(bool mute)
{
    SetGlobalMuteState(mute);
    // The same as SetMute, but it reads the volume from the global playback record.
    if (m_player)
        m_player->SetVolume(mute ? 0 : int(GetGlobalLiveInfo().volume.load()));
    return 0;
}

float VideoManagerPlus::speedFactor(int index)
{
    static const float kFactors[] = { 0.25f, 0.5f, 1.0f, 2.0f, 4.0f };
    // Example: index 3 gives 2.0. Index 5 or -1 gives 0.0, which the setters below reject.
    return index >= 0 && index < 5 ? kFactors[index] : 0.0f;
}

int VideoManagerPlus::SetPlaybackSpeed(int index)
{
    // A factor of 0 would stall the player; an unknown index changes nothing.
    if (speedFactor(index) <= 0.0f || !m_player)
        return -1;
    const int r = m_player->SetSpeed(speedFactor(index));
    if (r == 0) {
        SetLivePlaybackSpeed(m_index, index);
        // Any speed other than normal, index 2, mutes the window. Returning to normal does not
        // unmute it.
        if (index != kNormalSpeedIndex)
            SetMute(true);
    }
    return r;
}

int VideoManagerPlus::SetPlaybackSpeedPlayBack(int index)
{
    if (speedFactor(index) <= 0.0f || !m_player)
        return -1;
    const int r = m_player->SetSpeed(speedFactor(index));
    if (r == 0) {
        SetGlobalPlaybackSpeed(index);
        if (index != kNormalSpeedIndex) {
            SetMutePlayBack(true);
            emit hub().signalPlaybackUISetMute();
        }
    }
    return r;
}

int VideoManagerPlus::ScreenShot(const QString& path)
{
    if (!m_player || path.isEmpty())
        return PLAY_APP_CODE_SCREENSHOT_FAILED;
    const QByteArray local = QFile::encodeName(path);
    // Encoded with QFile::encodeName for the player's char path.
    const int r = m_player->Snapshot(local.constData(), 1, 1);
    // Success needs both a zero result and the file appearing within 700 ms. Otherwise the cause
    // is worked out from the path.
    const bool written = r == 0 && MediaFileNames::waitForFile(path, kSnapshotWaitMs);
    if (written)
        return 0;
    VN_LOG_WARN(kTag, "$$##Player Index:{},ScreenShot failed, result {}", m_index, r);
    return WriteFailureCode::probe(path, PLAY_APP_CODE_SCREENSHOT_FAILED);
}

int VideoManagerPlus::startRecording(RecordTarget target)
{
    const QString folder = recordFolder();
    pel::_PlayerInfo request;
    {
        std::lock_guard<std::mutex> lock(m_textMutex);
        request = m_playInfo;
    }
    Base::CreateFileFloder(folder);
    const QString deviceId = QString::fromStdString(request.deviceId);
    const QString path = MediaFileNames::sdkRecordingPath(folder, GetCameraInfo(deviceId).name, deviceId,
        QString::fromStdString(request.shareId), QDateTime::currentDateTime());
    // Reset before starting, so a stop before any progress callback does not offer the file as
    // saved.
    m_recordSeconds = 0;
    const int r = m_player && !path.isEmpty() ? m_player->StartRecord(QFile::encodeName(path).constData(), 1) : -1;
    if (r != 0) {
        VN_LOG_WARN(kTag, "$$##Player Index:{},StartRecord refused: {}", m_index, r);
        const int cause = m_player && !path.isEmpty() ? WriteFailureCode::forError(m_player->GetRecordError(), path, -1)
                                                      : -1;
        // A refused start still emits the record signal with started set, carrying the cause and
        // path for the UI.
        emit signal_UIPlayRecord(true, cause, path);
        return -1;
    }
    {
        std::lock_guard<std::mutex> lock(m_textMutex);
        // The path is stored before m_recordTarget is set. Any stop that sees the target then
        // reads this path.
        m_recordPath = path;
    }
    emit signal_UIPlayRecord(true, 0, path);
    m_recordTarget = target;
    if (target == RecordTarget::Live)
        SetLiveRecordState(m_index, true);
    else
        SetGlobalRecordState(true);
    return 0;
}

int VideoManagerPlus::StartRecord()
{
    return startRecording(RecordTarget::Live);
}

int VideoManagerPlus::StartRecordPlayBack()
{
    return startRecording(RecordTarget::Playback);
}

int VideoManagerPlus::stopRecording()
{
    // Taken once: a stop with no recording running (the other kind's player was asked) reports nothing.
    const RecordTarget running = m_recordTarget.exchange(RecordTarget::None);
    if (running == RecordTarget::None)
        return 0;
    const QString folder = recordFolder();
    QString path;
    {
        std::lock_guard<std::mutex> lock(m_textMutex);
        path = m_recordPath;
    }
    const QString cover
        = MediaFileNames::recordCoverPath(QString::fromStdString(GetThumbnailDir()), QDateTime::currentDateTime());
    int r = -1;
    if (m_player) {
        // The cover is grabbed before StopRecord while frames still flow. Up to 700 ms is allowed
        // for it to appear.
        m_player->Snapshot(QFile::encodeName(cover).constData(), 1, 1);
        MediaFileNames::waitForFile(cover, kSnapshotWaitMs);
        r = m_player->StopRecord();
    }
    // A stop that finds the file gone, or whose last write fails, says why, as a failed write does.
    const int writeError = r != 0 && m_player ? m_player->GetRecordError() : 0;
    if (writeError != 0) {
        tellWriteFailure(running, writeError, path, QFileInfo(path).isFile() ? path : QString());
        return 0;
    }
    // Offered as saved only if the stop succeeded and at least one second was recorded.
    if (r == 0 && m_recordSeconds.load() > 0)
        emit hub().signalUIOpenAlreadySaveFile(path, cover);
    clearRecordState(running);
    emit signal_UIPlayRecord(false, r, folder);
    return 0;
}

void VideoManagerPlus::endFailedRecording(int error, const QString& keptFile)
{
    // The same atomic take as stopRecording. A failure arriving after a stop, or a second failure,
    // reports nothing.
    const RecordTarget running = m_recordTarget.exchange(RecordTarget::None);
    if (running == RecordTarget::None)
        return;
    QString path;
    {
        std::lock_guard<std::mutex> lock(m_textMutex);
        path = m_recordPath;
    }
    tellWriteFailure(running, error, path, keptFile);
}

void VideoManagerPlus::tellWriteFailure(RecordTarget running, int error, const QString& path, const QString& keptFile)
{
    VN_LOG_WARN(kTag, "$$##Player Index:{},recording ended by write error {}", m_index, error);
    clearRecordState(running);
    // Ended, not failed to stop: the bars and the badge show the end; the cause is told once.
    emit signal_UIPlayRecord(false, 0, recordFolder());
    emit hub().signalRecordWriteFailed(
        WriteFailureCode::forError(error, path, PLAY_APP_CODE_WRITE_FAILED), keptFile);
}

void VideoManagerPlus::clearRecordState(RecordTarget target)
{
    if (target == RecordTarget::Live)
        SetLiveRecordState(m_index, false);
    else
        SetGlobalRecordState(false);
}

int VideoManagerPlus::StopRecord()
{
    return stopRecording();
}

int VideoManagerPlus::StopRecordPlayBack()
{
    return stopRecording();
}

int VideoManagerPlus::StopRecordByMode()
{
    // The running recording knows its own view.
    return stopRecording();
}

int VideoManagerPlus::StartTalk()
{
    VN_LOG_INFO(kTag, "$$##Player Index:{},StartTalk", m_index);
    int result = -1;
    if (!CMMNotificationClient::CheckAudioInputDevice())
        result = PLAY_APP_CODE_NO_MICROPHONE;
    else if (m_player)
        result = talkStartResult(m_player->StartTalk());
    // Talk counts as on only when the start returned 0. A missing microphone is checked before the
    // player is asked.
    SetLiveTalkState(m_index, result == 0);
    emit signal_UIPlayTalk(true, result);
    return result;
}

int VideoManagerPlus::StopTalk()
{
    VN_LOG_INFO(kTag, "$$##Player Index:{},StopTalk", m_index);
    // Without a running call this returns quietly and emits nothing.
    if (!GetLiveTalkState(m_index))
        return 0;
    const int r = m_player ? m_player->StopTalk() : -1;
    // If the player refuses to stop, the call is still treated as on.
    SetLiveTalkState(m_index, r != 0);
    const int result = r == 0 ? 0 : -1;
    emit signal_UIPlayTalk(false, result);
    return result;
}

void VideoManagerPlus::endTalk(int cause)
{
    // Returns without signals if no call is on, so a second stream-end or error report does
    // nothing.
    if (!GetLiveTalkState(m_index))
        return;
    VN_LOG_INFO(kTag, "$$##Player Index:{},the talk ended: {}", m_index, cause);
    // Whatever the library still holds of the call goes with it.
    if (m_player)
        m_player->StopTalk();
    SetLiveTalkState(m_index, false);
    emit signal_UIPlayTalk(false, 0);
    emit hub().signalTalkEnded(cause);
}

int VideoManagerPlus::Replay(bool wait)
{
    // LOADING is shown at once on the caller's thread. Play then runs on the command thread with
    // the device id current at that moment.
    setPlayStatus(PLAY_STATUS_LOADING, QVariant());
    m_commandPool.start([this] { Play(getDeviceId()); });
    if (wait)
        m_commandPool.waitForDone();
    return 0;
}

int VideoManagerPlus::RefreshDisplay(bool wait)
{
    m_commandPool.start([this] { _RefreshDisplayInternal(); });
    if (wait)
        m_commandPool.waitForDone();
    return 0;
}

void VideoManagerPlus::_RefreshDisplayInternal()
{
}

int VideoManagerPlus::announceRecordFolder(bool wait)
{
    m_commandPool.start([] { emit hub().signalUIOpenDownloadAlreadySaveFile(recordFolder()); });
    if (wait)
        m_commandPool.waitForDone();
    return 0;
}

void VideoManagerPlus::setPlayStatus(int status, const QVariant& detail)
{
    // The shared record is updated before the signal, so slots that query it see the new status.
    SetLivePlayStatus(m_index, status);
    emit signal_PlayStatusChanged(PLAY_STATUS_E(status), detail);
}

// Updates only the shared record and emits no signal.
void VideoManagerPlus::setLivePlayStatus(int status)
{
    SetLivePlayStatus(m_index, status);
}

int VideoManagerPlus::getLivePlayStatus()
{
    const VideoLiveInfoPtr info = findLiveInfo(m_index);
    return info ? info->playStatus.load() : 0;
}

QString VideoManagerPlus::getDeviceId() const
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    return m_strDevId;
}

void VideoManagerPlus::setPlayTimeSource(PlayTimeSource source)
{
    std::lock_guard<std::mutex> lock(m_sourceMutex);
    m_playTimeSource = std::move(source);
}

// The source is copied under the lock and called outside it, so a slow source does not block
// setPlayTimeSource. With no source set, the player's own time is used.
qint64 VideoManagerPlus::playTime()
{
    PlayTimeSource source;
    {
        std::lock_guard<std::mutex> lock(m_sourceMutex);
        source = m_playTimeSource;
    }
    if (source)
        return source();
    return m_player ? m_player->GetPlayTime() : 0;
}

// Must not run on the timeline pool's thread, because it waits for that pool to drain.
void VideoManagerPlus::startGetTimeline()
{
    m_stopGetTimer = true;
    VN_LOG_INFO(kTag, "###startGetTimeline###m_stopGetTimer: {}", m_stopGetTimer.load());
    m_timelinePool.waitForDone();
    m_stopGetTimer = false;
    m_timelinePool.start([this] { runTimelineLoop(); });
}

void VideoManagerPlus::runTimelineLoop()
{
    // Polls every 250 ms. It idles while nothing plays, or while the time is outside the span.
    while (!m_stopGetTimer.load()) {
        if (!m_playing.load()) {
            waitProcessingEvents(kPollMs, 1);
            continue;
        }
        const qint64 t = playTime();
        const qint64 end = m_playbackEnd.load();
        if (t < m_playbackStart.load() || t > end) {
            waitProcessingEvents(kPollMs, 1);
            continue;
        }
        // Example: end 100000 and t 99300 leave 700 ms, within the 800 ms margin, so the playback
        // ends. At t 99100 (900 ms left) the time is reported instead.
        if (end - t <= kSpanEndMarginMs) {
            m_stopGetTimer = true;
            Stop();
            setPlayStatus(PLAY_STATUS_FINISHED, QVariant());
            // Last: the controller ends the playback once this player has finished its recording.
            emit signalPlaybackSpanEnded();
            return;
        }
        VN_LOG_DEBUG(kTag, "#startGetTimeline1,m_stopGetTimer: {}", m_stopGetTimer.load());
        VN_LOG_DEBUG(kTag, "#startGetTimeline: {}", t);
        // Rechecked because a stop or error may have cleared m_playing since the top of the loop.
        if (m_playing.load()) {
            emit hub().signal_zr_UIChangeTimelineTime(t);
            emit hub().signalWindowPlayTime(m_index, t);
        }
        QThread::msleep(kPollMs);
    }
}

void VideoManagerPlus::stopGetTimeline()
{
    m_stopGetTimer = true;
    VN_LOG_INFO(kTag, "stopGetTimeline: {}", m_stopGetTimer.load());
}

void VideoManagerPlus::_StopGetTimeLinePool()
{
    m_stopGetTimer = true;
    VN_LOG_INFO(kTag, "$$##Player Index:{},_StopGetTimeLinePool,start thread", m_index);
}

void VideoManagerPlus::_StartGetTimeLinePool()
{
    m_stopGetTimer = true;
    m_timelinePool.waitForDone();
}

void VideoManagerPlus::Onloading()
{
    VN_LOG_INFO(kTag, "#Onloading# ");
    fromLibrary([this] { setPlayStatus(PLAY_STATUS_LOADING, QVariant()); });
}

void VideoManagerPlus::OnPlaying()
{
    VN_LOG_INFO(kTag, "#OnPlaying# ");
    fromLibrary([this] {
        m_playing = true;
        setPlayStatus(PLAY_STATUS_PLAYING, QVariant());
        emit hub().signalNotifyControlSetPlayBackVolumn();
    });
}

void VideoManagerPlus::OnBuffering()
{
    VN_LOG_INFO(kTag, "#OnBuffering# ");
}

void VideoManagerPlus::OnBufferComplete()
{
    VN_LOG_INFO(kTag, "#OnBufferComplete# ");
}

void VideoManagerPlus::OnPlayComplete()
{
    VN_LOG_INFO(kTag, "#OnPlayComplete# ");
    // Live windows (index 0 and up) never end; a recording that did shows its end, not its last frame.
    if (m_index >= 0)
        return;
    // The loop stops right away on the library's thread. The status change waits for the
    // generation check.
    stopGetTimeline();
    fromLibrary([this] {
        m_playing = false;
        setPlayStatus(PLAY_STATUS_FINISHED, int(PLAY_APP_CODE_PLAY_FINISH));
        // The loop stopped above may not have reached the span's end: the controller's
        // end (its recording, its device, the playback state) must still run.
        emit signalPlaybackSpanEnded();
    });
}

void VideoManagerPlus::OnResolutionChanges(int, int)
{
    VN_LOG_INFO(kTag, "#OnResolutionChanges# ");
}

void VideoManagerPlus::OnRecordProcess(int seconds)
{
    VN_LOG_INFO(kTag, "#OnRecordProcess# ");
    // Set directly on the library's thread, so stopRecording sees progress even if the queued
    // report is later dropped.
    m_recordSeconds = seconds;
    fromLibrary([this, seconds] { emit signal_UpdateRecordTimeSec(seconds); });
}

void VideoManagerPlus::OnRecordFailed(int error, const char* keptPath)
{
    // The lambda runs after this callback returns, so it holds its own QString copy of the path.
    const QString kept = keptPath ? QFile::decodeName(keptPath) : QString();
    fromLibrary([this, error, kept] { endFailedRecording(error, kept); });
}

void VideoManagerPlus::OnErrorText(int, const char*)
{
    waitProcessingEvents(10, 1);
}

void VideoManagerPlus::OnError(int code)
{
    VN_LOG_INFO(kTag, "#OnError#error is: {} ", code);
    // Talk errors end only the call and return before the general mapping, so the stream and
    // recording go on.
    if (code == pel::PLAYER_ERROR_TALK_ENDED) {
        // The player cannot tell why: the cloud ended the call or is away.
        fromLibrary([this] { endTalk(PLAY_APP_CODE_SERVICE_ERROR); });
        return;
    }
    if (code == pel::PLAYER_ERROR_TALK_MICROPHONE_LOST) {
        fromLibrary([this] { endTalk(PLAY_APP_CODE_NO_MICROPHONE); });
        return;
    }
    if (code == pel::PLAYER_ERROR_NO_RECORDING)
        stopGetTimeline();
    const PlayStatusReport report = MapPlayerError(code);
    fromLibrary([this, report] {
        // Nothing comes to record any more: the recording ends with the stream, visibly.
        stopRecording();
        setPlayStatus(report.status, report.detail);
    });
}
