// Recorded playback, sound, speed, quality, recording and snapshots of a
// second-platform player window.
#include "ZRVideoManagerPlusWork.h"

#include "MediaFileNames.h"
#include "MediaModule.h"
#include "PlayAppCode.h"
#include "VideoLiveInfo.h"
#include "VnCore.h"
#include "WriteFailureCode.h"
#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/AppFolders.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ZRTools.h"
#include "provider/logbase/AppPaths.h"
#include "provider/logbase/LogBase.h"
#include "provider/mediaengine/FreeFileName.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <QTimer>

using namespace mediamodule;

namespace {

// Windows of this kind are playback windows; every other kind is handled as live when pausing,
// resuming, setting volume or recording.
constexpr int kPlaybackWindowKind = 1;
// How long a snapshot may take to appear on disk before the cause of its absence is probed.
constexpr int kFileWaitMs = 700;
// A recording path whose UTF-8 form is longer than this is not handed to the player; the start
// fails with -1.
constexpr unsigned kMaxPathBytes = 1023;
// Together with the poll count this bounds the wait for a stream change at 250 × 20 ms, about 5
// seconds.
constexpr int kStreamChangePollMs = 20;
constexpr int kStreamChangeWaitPolls = 250;

// Snapshots of all windows take their names in turn, so that two in the same millisecond
// get two files.
QMutex& snapshotNaming()
{
    // A function-local static, so every window shares one mutex, created on first use.
    static QMutex mutex;
    return mutex;
}

} // namespace

// The generation is read here, just before the check, so the later startPlayer call is what
// catches a stop that arrives while the address is fetched.
void ZRVideoManagerPlusWork::StartPlaybackInternal(qlonglong startTime, qlonglong endTime, QString strCloudUrl)
{
    startPlaybackUnlessStopped(m_playGeneration.load(), startTime, endTime, strCloudUrl);
}

void ZRVideoManagerPlusWork::startPlaybackUnlessStopped(
    unsigned generation, qint64 startTime, qint64 endTime, const QString& strCloudUrl)
{
    // A stop or play since `generation` was read has changed it; this start then does nothing, not
    // even a loading status.
    if (generation != m_playGeneration.load()) {
        VN_LOG_INFO(kTag, "playback start {} dropped: stopped since", startTime);
        return;
    }
    note("StartPlaybackInternal");
    VN_LOG_INFO(kTag, "StartPlaybackInternal");
    IZRPlayer* player = ensurePlayer();
    if (!player)
        return;
    // Reported under the generation, so a stop since then drops the status.
    report(generation, PLAY_STATUS_LOADING, QVariant());
    // The position poll would otherwise add the old stream's play time to the new start.
    m_playbackPlaying = false;
    // The converted start is the base that GetCurrentPlaybackTime adds the player's play time to.
    m_playbackStart = ZRTools::ConvertTimeUnit(startTime, false);
    m_playbackEnd = ZRTools::ConvertTimeUnit(endTime, false);

    // The played device comes from the VnCore singleton, not from this window's device id.
    const QString id = Base::CSingleton<VnCore>::Instance().getPlaybackDeviceId();
    // A stop (a seek into a gap, say) removed the window's record: the cell and the window's
    // commands find the device they show by it.
    SetLiveDeviceId(m_index, id);
    SetLivePlayState(m_index, true);
    CameraInfo info;
    // If the lookup finds nothing, the name stays empty and the device id is used instead.
    FindCameraInfo(id, &info);
    QString name = info.name;
    if (name.isEmpty()) {
        name = id;
        ZRPlayerLog(QStringLiteral("ZRPlayback DeviceName: ") + name);
    }
    ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
    const QString phone = login.phone();
    const QString token = login.token();
    const QString computerId = ZRTools::GetComputerId();
    // Phone and token are masked in the log; the player below gets them unmasked.
    VN_LOG_INFO(kTag, "SetUserInfoAndDevInfo {}",
        QStringLiteral("userId=%1,device_id=%2,macId=%3,token=%4")
            .arg(Base::MaskSecret(phone), id, computerId, Base::MaskSecret(token)));
    player->SetUserInfoAndDevInfo(phone.toLocal8Bit().constData(), id.toLocal8Bit().constData(),
        name.toLocal8Bit().constData(), computerId.toLocal8Bit().constData(), token.toLocal8Bit().constData(), 1);
    player->SetLogFile(QFile::encodeName(playerLogFile()).constData());

    QString address = strCloudUrl;
    // Only cameras of the second-platform factory pass through createPlayback with the stretch's
    // bounds; for the others the given cloud URL is used as it is.
    if (info.factoryType == kFactorySecondPlatform)
        Base::CSingleton<ZRNetManager>::Instance().createPlayback(id, m_playbackStart, m_playbackEnd, address);
    // Only the part before '?' is logged: "h/p?x=1" is logged as "h/p?***".
    const int query = address.indexOf(QLatin1Char('?'));
    ZRPlayerLog(QStringLiteral("ZRPlayback Url: ") + (query < 0 ? address : address.left(query) + "?***"));
    waitProcessingEvents(50, 1);
    ZRTools::logAppCurrentTime(QStringLiteral("EnterZrPlayerStart"));
    player->BindWindow(m_hwnd.load());
    waitProcessingEvents(10, 1);
    // A running recording goes on into this stretch: the start replaces the stream without a stop between.
    m_streamChanging = true;
    // While recording, the player is not stopped, so the recorder carries into the new stretch;
    // only the live flag is cleared.
    if (isRecording())
        m_livePlaying = false;
    else
        StopPlayer(false, generation);
    // A stop that came while the address was fetched wins; one that comes later stops this start.
    ZRPlayerLog(QStringLiteral("Enter ffplayer playback Start()"));
    // The last argument 1 asks for playback; the result is 1 started, 0 refused, -1 overtaken.
    const int started = startPlayer(generation, address, 1);
    // Cleared on every outcome, so a recording start waiting on it stops polling.
    m_streamChanging = false;
    if (started < 0) {
        ZRPlayerLog(QStringLiteral("ZRPlayback start given up: stopped meanwhile"));
        return;
    }
    if (started == 0) {
        // Nothing comes to record any more: a recording carried into this stretch ends here, visibly.
        endRecording();
        // The error carries the application code as its detail; the UI is told to update as well.
        report(generation, PLAY_STATUS_ERROR, int(PLAY_APP_CODE_PLAYBACK_FAILED));
        emit signal_zr_UIChangeUpdate(true);
        ZRPlayerLog(QStringLiteral("ffplayer playback Start  failed"));
    }
}

void ZRVideoManagerPlusWork::GetCurrentPlaybackTime()
{
    IZRPlayer* player = m_player.load();
    if (!player)
        return;
    // For example, a converted start of 100 and a play time of 2500 give a position of 100 × 1000
    // + 2500 = 102500.
    m_playbackPos = m_playbackStart.load() * 1000 + player->GetPlayTime();
    // The position is always stored, but only sent to the timeline and the window while playback
    // is marked as playing.
    if (m_playbackPlaying.load()) {
        emit hub().signal_zr_UIChangeTimelineTime(m_playbackPos.load());
        emit hub().signalWindowPlayTime(m_index.load(), m_playbackPos.load());
    }
}

void ZRVideoManagerPlusWork::PausePlayInternal()
{
    note("PausePlayInternal");
    IZRPlayer* player = m_player.load();
    if (!player)
        return;
    player->Pause();
    // A playback window changes the shared playback state; a live window clears its live flag,
    // which also stops the record-second count.
    if (m_windowKind.load() == kPlaybackWindowKind)
        SetGlobalPlaybackState(PLAY_STATUS_PAUSED);
    else
        m_livePlaying = false;
    setPlayStatus(PLAY_STATUS_PAUSED, QVariant());
}

void ZRVideoManagerPlusWork::ResumePlayInternal()
{
    note("ResumePlayInternal");
    IZRPlayer* player = m_player.load();
    if (!player)
        return;
    player->Resume();
    // Mirrors the pause: the shared playback state for playback windows, the live flag for live
    // ones.
    if (m_windowKind.load() == kPlaybackWindowKind)
        SetGlobalPlaybackState(PLAY_STATUS_PLAYING);
    else
        m_livePlaying = true;
    setPlayStatus(PLAY_STATUS_PLAYING, QVariant());
}

void ZRVideoManagerPlusWork::SetPlaybackSpeedInternal(VIDEO_SPEED index)
{
    note("SetPlaybackSpeedInternal");
    IZRPlayer* player = m_player.load();
    if (!player)
        return;
    // Indexes 0 to 4 map in order to the factors; any other index plays at 1.0, so index 3 gives
    // 2.0.
    static const float kFactors[] = { 0.25f, 0.5f, 1.0f, 2.0f, 4.0f };
    const float factor = index >= 0 && index < 5 ? kFactors[index] : 1.0f;
    player->SetSpeed(factor);
    SetGlobalPlaybackSpeed(index);
    // Any speed but normal silences the player and the shared volume, and the playback bar is told
    // to show mute.
    if (index != VIDEO_SPEED_NORMAL) {
        player->SetVolume(0);
        SetGlobalLiveVolume(0);
        emit hub().signalPlaybackUISetMute();
    }
    emit signal_zr_setPlaybackSpeed(index);
}

void ZRVideoManagerPlusWork::SetMuteInternal(bool mute)
{
    note("SetMuteInternal");
    IZRPlayer* player = m_player.load();
    if (!player)
        return;
    VN_LOG_INFO(kTag, "Set ZR Player mute: {}", mute);
    // Muting stops audio output and shows no tip; only unmuting reports the result of AudioPlay.
    if (mute) {
        player->AudioStop();
        VN_LOG_INFO(kTag, "AudioStop isMuted={}", mute);
        return;
    }
    const int r = player->AudioPlay();
    VN_LOG_INFO(kTag, "AudioPlay isMuted={}", mute);
    VN_LOG_INFO(kTag, "AudioPlay ret={}", r);
    // No device and success have their own tips; any other return shows the failure tip.
    if (r == ZR_AUDIO_NO_DEVICE)
        emit hub().signalShowTips(QCoreApplication::translate("ZRVideoManagerPlusWork", "No audio"), false);
    else if (r == ZR_AUDIO_OK)
        emit hub().signalShowTips(QCoreApplication::translate("ZRVideoManagerPlusWork", "Successful"), true);
    else
        emit hub().signalShowTips(
            QCoreApplication::translate("ZRVideoManagerPlusWork", "Sound off failed, please check for audio"), false);
}

void ZRVideoManagerPlusWork::SetVolumeInternal(int volume)
{
    note("SetVolumeInternal");
    IZRPlayer* player = m_player.load();
    if (!player)
        return;
    // The volume is stored unclamped, before scaling.
    m_volume = volume;
    // The value is clamped to 0–100, then scaled to the player's range and truncated: 50 gives 64,
    // 100 and 150 give 128, -5 gives 0.
    const unsigned scaled = unsigned(qBound(0, volume, 100) * 1.28);
    player->SetVolume(scaled);
    // One audio switch per change, so the tip shows once.
    SetMuteInternal(scaled == 0);
    // Only playback windows write the shared volume.
    if (m_windowKind.load() == kPlaybackWindowKind)
        SetGlobalLiveVolume(volume);
}

void ZRVideoManagerPlusWork::SetVideoQuality(ZR_VIDEO_QUALITY_E quality)
{
    note("SetVideoQuality");
    VN_LOG_DEBUG(kTag, "quality={}", int(quality));
    // The quality-changed signal is emitted only when the net manager returns 0.
    if (Base::CSingleton<ZRNetManager>::Instance().setVideoQuality(deviceId(), quality) == 0)
        emit signal_zr_videoQualityChanged(quality);
}

bool ZRVideoManagerPlusWork::isRecording() const
{
    QMutexLocker lock(&m_textMutex);
    // A window is recording exactly while m_recordFile is non-empty.
    return !m_recordFile.isEmpty();
}

QString ZRVideoManagerPlusWork::takeRecordFile()
{
    QMutexLocker lock(&m_textMutex);
    QString file;
    // The swap empties the member under the lock, so a second caller gets an empty string.
    file.swap(m_recordFile);
    return file;
}

QString ZRVideoManagerPlusWork::recordedCameraName() const
{
    const QString id = m_windowKind.load() == kPlaybackWindowKind
        ? Base::CSingleton<VnCore>::Instance().getPlaybackDeviceId()
        : deviceId();
    CameraInfo info;
    // The camera's name when it is found and has one, otherwise the device id.
    return FindCameraInfo(id, &info) && !info.name.isEmpty() ? info.name : id;
}

bool ZRVideoManagerPlusWork::StartRecordInternal()
{
    note("StartRecordInternal");
    IZRPlayer* player = m_player.load();
    if (!player)
        return false;
    const QString folder = QString::fromStdString(Base::CSingleton<VnLocalConfig>::Instance().GetRecordPath());
    if (isRecording()) {
        // Already under way: the one recording goes on.
        emit signal_zr_UIPlayRecord(true, 0, folder);
        return true;
    }
    // Reset before the timer restarts, so the count begins at zero.
    m_recordSeconds = 0;
    const QString cover
        = MediaFileNames::fileInFolder(QString::fromStdString(GetThumbnailDir()), QStringLiteral("record.jpg"));
    // The cover is taken before recording begins, from the frame on screen now.
    player->Snapshot(QFile::encodeName(cover).constData());
    VN_LOG_DEBUG(kTag, "recording cover picture {}", cover);

    Base::CreateFileFloder(folder);
    const QString path
        = MediaFileNames::zrRecordingPath(folder, recordedCameraName(), QDateTime::currentMSecsSinceEpoch());
    const QByteArray utf8 = path.toUtf8();
    const bool nameFits = !path.isEmpty() && unsigned(utf8.size()) <= kMaxPathBytes;
    int r = nameFits ? player->StartRecord(utf8.constData()) : -1;
    // The one retry is only for playback windows with a fitting name; it waits while a stream
    // change runs, then tries again once.
    if (r != 0 && nameFits && m_windowKind.load() == kPlaybackWindowKind) {
        // Pressed while one stretch gives way to the next, the recording starts with the next one.
        for (int i = 0; i < kStreamChangeWaitPolls && m_streamChanging.load(); ++i)
            QThread::msleep(kStreamChangePollMs);
        r = player->StartRecord(utf8.constData());
    }
    // 0 on success, -1 for an empty path, otherwise a code derived from the player's record error,
    // with -1 as fallback.
    const int result = r == 0 ? 0 : path.isEmpty() ? -1 : WriteFailureCode::forError(player->GetRecordError(), path, -1);
    VN_LOG_DEBUG(kTag, "recording started: result {}, file {}", result, path);
    {
        QMutexLocker lock(&m_textMutex);
        m_recordFolder = folder;
        m_coverPath = cover;
        // The file is stored only on success, so a failed start leaves isRecording false; folder
        // and cover are stored either way.
        m_recordFile = r == 0 ? path : QString();
    }
    // The UI hears of the start whether it succeeded or failed.
    emit signal_zr_UIPlayRecord(true, result, folder);
    if (r != 0)
        return false;
    // Seconds are counted only while this recording runs.
    QMetaObject::invokeMethod(m_recordTimer, qOverload<>(&QTimer::start), Qt::QueuedConnection);
    if (m_windowKind.load() == kPlaybackWindowKind)
        SetGlobalRecordState(true);
    else
        SetLiveRecordState(m_index, true);
    return true;
}

void ZRVideoManagerPlusWork::onRecordSecondsTick()
{
    // Seconds count only while the live flag is set; a paused live window does not count.
    if (m_livePlaying.load())
        emit signal_zr_UpdateRecordTimeSec(++m_recordSeconds);
}

void ZRVideoManagerPlusWork::StopRecordInternal()
{
    note("StopRecordInternal");
    endRecording();
}

void ZRVideoManagerPlusWork::endRecording()
{
    IZRPlayer* player = m_player.load();
    if (!player)
        return;
    // Taking the file before StopRecord lets only one of two concurrent ends go on; the other
    // finds it empty and returns.
    const QString file = takeRecordFile();
    if (file.isEmpty())
        return;
    // A stop that fails hands the player's record error on, which then takes the write-error path.
    const bool stopped = player->StopRecord() == 0;
    // A stop that finds the file gone, or whose last write fails, says why, as a failed write does.
    reportRecordingEnd(file, stopped, stopped ? 0 : player->GetRecordError());
}

void ZRVideoManagerPlusWork::reportRecordingEnd(const QString& file, bool stopped, int writeError)
{
    // Queued, like the start, so the timer stops on its own thread.
    QMetaObject::invokeMethod(m_recordTimer, &QTimer::stop, Qt::QueuedConnection);
    QString folder, cover;
    {
        QMutexLocker lock(&m_textMutex);
        folder = m_recordFolder;
        cover = m_coverPath;
    }
    // A missing or empty file counts as not kept.
    const bool kept = QFileInfo(file).size() > 0;
    if (m_windowKind.load() == kPlaybackWindowKind)
        SetGlobalRecordState(false);
    else
        SetLiveRecordState(m_index, false);
    // Here the recording shows as ended with result 0, and the failure code goes out separately
    // with the file only if it was kept.
    if (writeError != 0) {
        // Ended, not failed to stop: the bars and the badge show the end; the cause is told once.
        emit signal_zr_UIPlayRecord(false, 0, folder);
        emit hub().signalRecordWriteFailed(
            WriteFailureCode::forError(writeError, file, PLAY_APP_CODE_WRITE_FAILED), kept ? file : QString());
        return;
    }
    // Only a recording kept whole is announced as saved; a failed close reports the failure.
    emit signal_zr_UIPlayRecord(false, stopped && kept ? 0 : -1, folder);
    if (stopped && kept)
        emit hub().signalUIOpenAlreadySaveFile(file, cover);
}

void ZRVideoManagerPlusWork::ScreenShotInternal(QString path)
{
    note("ScreenShotInternal");
    IZRPlayer* player = m_player.load();
    // Failure is reported with the path as given, since no file was chosen.
    if (!player || path.isEmpty()) {
        // The control bar waits for an answer.
        emit hub().signalScreenShotFinish(PLAY_APP_CODE_SCREENSHOT_FAILED, path);
        return;
    }
    QString written;
    {
        // Both the free-name lookup and the snapshot stay under the lock, so the name is claimed
        // before another window looks for one.
        QMutexLocker naming(&snapshotNaming());
        written = vnmedia::FreeFileName::find(path);
        player->Snapshot(written.toUtf8().constData());
    }
    // 0 if the file appears within the wait; otherwise the written path is probed for a failure
    // code.
    const int result = MediaFileNames::waitForFile(written, kFileWaitMs)
        ? 0
        : WriteFailureCode::probe(written, PLAY_APP_CODE_SCREENSHOT_FAILED);
    emit hub().signalScreenShotFinish(result, written);
}
