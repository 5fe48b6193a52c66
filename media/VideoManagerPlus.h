#pragma once

#include "VideoMgrBase.h"
#include "provider/player/IMediaPlayer.h"
#include "provider/player/IMediaPlayerCallback.h"
#include "provider/player/PlayerTypes.h"

#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// Plays devices of the provider's SDK in one video window through the media
// player library, turning its callbacks into play statuses. Slow library
// calls run on a one-thread command pool; the play position of a recorded
// playback is polled on a one-thread timeline pool. Plays and stops from
// different threads take turns; a library callback reaches the window on the
// GUI thread only while the play it belongs to is still the window's.
class VideoManagerPlus : public VideoMgrBase, public pel::IMediaPlayerCallback {
    Q_OBJECT
public:
    using PlayTimeSource = std::function<qint64()>;

    VideoManagerPlus(int index, QObject* parent = nullptr);
    ~VideoManagerPlus() override;

    int AttachWindow(HWND window);
    int Play(const QString& deviceId);
    int play4Playback(const QString& deviceId, qint64 startTime);
    int SetPlaybackInfo(qint64 start, qint64 end);
    void setPlaybackRange(qint64 start, qint64 end);
    void setPlaybackStart(qint64 start);
    void setPlaybackEnd(qint64 end);
    // The last time the user stepped or dragged to, kept per direction.
    void setSeekTime(qint64 time, bool forward);
    qint64 seekTime(bool forward) const;
    void Seek(qint64 time, bool valid, bool wait);
    int _SeekInternal(qint64 time, bool valid);
    int Stop();
    int PausePlay();
    int ResumePlay();
    int SetVolume(int volume);
    int SetVolumePlayBack(int volume);
    int SetMute(bool mute);
    int SetMutePlayBack(bool mute);
    // -1 for an index outside 0..4; otherwise the library's answer.
    int SetPlaybackSpeed(int index);
    int SetPlaybackSpeedPlayBack(int index);
    // 0 when the picture file was written, else the application code of the cause
    // (PLAY_APP_CODE_SCREENSHOT_FAILED when none is known).
    int ScreenShot(const QString& path);
    // 0 when the recording started, else -1; signal_UIPlayRecord reports the start with
    // the application code of the cause of a failure, -1 when none is known.
    int StartRecord();
    int StartRecordPlayBack();
    int StopRecord();
    int StopRecordPlayBack();
    int StopRecordByMode();
    // 0 when the call runs, else PLAY_APP_CODE_NO_MICROPHONE or -1; reported with signal_UIPlayTalk.
    int StartTalk();
    int StopTalk();
    // The window's call, if one runs, ended without the user: it is over for the windows and
    // bars, and the cause (an application code) is told once.
    void endTalk(int cause);
    int Replay(bool wait);
    // Queues a display refresh behind the commands before it; waits for them when asked.
    int RefreshDisplay(bool wait);
    // The library repaints the window by itself: nothing to do.
    void _RefreshDisplayInternal();
    int announceRecordFolder(bool wait);
    void setPlayStatus(int status, const QVariant& detail);
    void setLivePlayStatus(int status);
    int getLivePlayStatus();
    void startGetTimeline();
    void stopGetTimeline();
    // Ends the play-position loop while it runs.
    void _StopGetTimeLinePool();
    // Ends the play-position loop and waits until it has ended.
    void _StartGetTimeLinePool();
    QString getDeviceId() const;
    QThreadPool* getCommandPool() { return &m_commandPool; }
    int getGmtOffsetHours() const { return 8; }

    // Where the play-position loop reads the position; the library by default.
    void setPlayTimeSource(PlayTimeSource source);

    static float speedFactor(int index); // 0 outside 0..4

    void Onloading() override;
    void OnPlaying() override;
    void OnBuffering() override;
    void OnBufferComplete() override;
    void OnPlayComplete() override;
    void OnResolutionChanges(int width, int height) override;
    void OnRecordProcess(int seconds) override;
    void OnRecordFailed(int error, const char* keptPath) override;
    void OnErrorText(int code, const char* text) override;
    void OnError(int code) override;

signals:
    // The controller's current device changes (empty: none).
    void signalCurrentDeviceChanged(QString deviceId);
    // A recorded playback reached the end of its span; the controller stops it.
    void signalPlaybackSpanEnded();

private:
    enum class RecordTarget { None, Live, Playback };
    int startRecording(RecordTarget target);
    // Ends the running recording, if any, visibly; with none it reports nothing.
    int stopRecording();
    // The player ended the recording at a failed write: shown as ended, the cause and the kept file told.
    void endFailedRecording(int error, const QString& keptFile);
    void tellWriteFailure(RecordTarget running, int error, const QString& path, const QString& keptFile);
    // The recording of `target` is over for the windows and bars.
    void clearRecordState(RecordTarget target);
    void fillPlayRequest(const QString& deviceId);
    // Ends what plays (and a recording of it, visibly) before another play or a stop.
    void endCurrentPlay();
    // A library callback, carried to the GUI thread with the play it belongs to.
    void fromLibrary(std::function<void()> report);
    void runTimelineLoop();
    qint64 playTime();

    HWND m_hwnd = nullptr;
    // Standard mutexes, which ThreadSanitizer sees through (it cannot see into Qt's).
    mutable std::mutex m_textMutex; // device id, play request and recording file
    QString m_strDevId;
    QString m_recordPath;
    std::shared_ptr<pel::IMediaPlayer> m_player;
    pel::_PlayerInfo m_playInfo;
    std::atomic<bool> m_stopGetTimer { true };
    std::atomic<qint64> m_recordSeconds { 0 };
    std::atomic<qint64> m_playbackStart { 0 };
    std::atomic<qint64> m_playbackEnd { 0 };
    std::atomic<qint64> m_seekTime { 0 };
    std::atomic<qint64> m_forwardSeekTime { 0 };
    std::atomic<qint64> m_backwardSeekTime { 0 };
    QThreadPool m_commandPool;
    QThreadPool m_timelinePool;
    const int m_index;
    std::atomic<bool> m_playing { false };
    std::recursive_mutex m_controlMutex; // plays and stops take turns
    std::atomic<unsigned> m_playGeneration { 0 };
    std::atomic<RecordTarget> m_recordTarget { RecordTarget::None };
    std::mutex m_sourceMutex;
    PlayTimeSource m_playTimeSource;
};
