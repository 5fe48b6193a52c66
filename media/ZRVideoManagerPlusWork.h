#pragma once

#include "ZRDeviceTalk.h"
#include "foundation/MediaTypes.h"
#include "provider/logbase/VnTypes.h"
#include "provider/mediaengine/WindowHandle.h"
#include "provider/zrplayer/IZRPlayer.h"

#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QVariant>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

class QTimer;
class ZRVideoManagerPlus;

// Does the work of one second-platform player window with the platform's
// player library: live start with its address request, restarts and
// keep-alive, the player's statuses, stop, recording, snapshots and sound.
// Lives on its facade's worker thread; the facade calls some operations
// directly on the caller's thread or on its task pool.
class ZRVideoManagerPlusWork : public QObject {
    Q_OBJECT
public:
    // Waits and intervals; tests shorten them.
    struct Timing {
        int heartbeatMs = 20000;
        int addressRetryMs = 10000;
        int startRetryPauseMs = 1000;
        int statusRetryPauseMs = 500;
    };
    // Called with the operation's name at its start, on the thread it runs on.
    using OperationObserver = std::function<void(const char* operation)>;

    explicit ZRVideoManagerPlusWork(ZRVideoManagerPlus* owner);
    ~ZRVideoManagerPlusWork() override;

    void setIndex(int index) { m_index = index; }
    void setWindowKind(int kind);
    int getInternalPlayerStatus();
    void setPlayStatus(int status, const QVariant& detail);
    void setTiming(const Timing& timing);
    void setOperationObserver(OperationObserver observer);
    QString deviceId() const;
    // Whether a live stream runs.
    bool isLivePlaying() const { return m_livePlaying.load(); }
    bool isRecording() const;
    // Changes with every stop, so work queued before a stop can tell it was overtaken.
    unsigned playGeneration() const { return m_playGeneration.load(); }
    // A playback start that gives way to any stop issued after `generation` was read.
    void startPlaybackUnlessStopped(unsigned generation, qint64 startTime, qint64 endTime, const QString& cloudUrl);
    // Changes with every Start and Stop of the player: names the stream a player status belongs to.
    unsigned streamGeneration() const { return m_streamGeneration.load(); }
    // A player status, on the worker thread; one of a stream stopped since is dropped.
    void playerStatus(unsigned stream, int status);

public slots:
    void AttachWindowInternal(HWND window);
    void PlayInternal(QString deviceId);
    void StopInternal();
    void PlayerCallback(int status);
    void SendHeartbeatPacketTime();
    // The wait after a refused live address is over: the start failed, unless a stop or
    // another play came first.
    void RefreshLiveTimer();
    void ZRPlayerLog(const QString& text);
    // Playback, sound and recording.
    void StartPlaybackInternal(qlonglong startTime, qlonglong endTime, QString strCloudUrl);
    void PausePlayInternal();
    void ResumePlayInternal();
    void SetPlaybackSpeedInternal(VIDEO_SPEED index);
    void SetVolumeInternal(int volume);
    void SetMuteInternal(bool mute);
    void SetVideoQuality(ZR_VIDEO_QUALITY_E quality);
    bool StartRecordInternal();
    // Ends the running recording, if any; with none it reports nothing.
    void StopRecordInternal();
    void ScreenShotInternal(QString path);
    // The playback window's position updates follow the hub: off while the strip is held or
    // playback paused, on again when it resumes or a new stretch plays.
    void slotChangeTimeLineGetConnect(bool isConnect);

public:
    // Talk (ZRVideoManagerPlusWorkTalk.cpp): 0 when the call runs, else the failure
    // (PLAY_APP_CODE_NO_MICROPHONE or -1).
    int StartTalkInternal();
    int StopTalkInternal();
    // A call that ended without the user: the engine ended the one on `session` (its
    // reason), or the window's stream ended (an application code). The window's call,
    // if that was it, is over for the windows and bars, and the cause is told once.
    void CallEndedInternal(int session, int reason);
    void StreamEndedInternal(int cause);
    QString OnGetBoxNumber();
    void fetchDeviceTalkInfo(QString deviceId);
    // Tests give the talk its product-id lookup.
    ZRDeviceTalk& talk() { return m_talk; }
    // Makes the player on first use in place of the library; tests record its calls.
    using PlayerFactory = std::function<IZRPlayer*()>;
    void setPlayerFactory(PlayerFactory factory);

signals:
    void signal_zr_PlayStatusChanged(PLAY_STATUS_E status, QVariant detail);
    void signal_zr_MuteStatusChanged(bool muted);
    void signal_zr_videoQualityChanged(ZR_VIDEO_QUALITY_E quality);
    void signal_zr_UIPlayRecord(VnBoolean start, VnStatus result, QString folder);
    void signal_zr_UpdateRecordTimeSec(VnInt64 seconds);
    void signal_zr_UIOpenAlreadySaveFile(QString folder, QString cover);
    void signal_zr_setPlaybackSpeed(VIDEO_SPEED speed);
    void signal_zr_supportVideoQualities(QList<ZR_VIDEO_QUALITY_E> list);
    void signal_zr_UIChangeUpdate(bool nret);
    void signal_zr_UIUpdatePixmap(QPixmap pix);
    void signal_UIPlayTalk(bool aStart, VnStatus status);

private:
    // The work of one play carries the play generation it began under (`flow`):
    // its statuses, player starts and stops lapse once a later play or stop began.
    IZRPlayer* ensurePlayer();
    void report(unsigned flow, int status, const QVariant& detail);
    bool isCurrent(unsigned flow);
    // 1 started, 0 refused by the player, -1 overtaken by a later play or stop.
    int startPlayer(unsigned flow, const QString& address, int playback);
    void _playZarekDevice(unsigned flow);
    void grabLastFrame(const QString& deviceId);
    void _fetchLivePathAndPlay(bool notify, unsigned flow);
    void _restartZRPlayerLive(bool rebind, unsigned flow);
    void _stopZareekDevice(unsigned flow);
    void StopPlayer(bool wait, unsigned flow);
    void giveUpLiveStart();
    void restartAfterStatus(int status, unsigned flow);
    void dropHeartbeat();
    void GetCurrentPlaybackTime();
    void onRecordSecondsTick();
    void note(const char* operation);
    void reportTalkEnded(int cause);
    void setDeviceId(const QString& id);
    QString playerLogFile() const;
    Timing timing() const;

    // Recording (ZRVideoManagerPlusWorkMedia.cpp). The file of the running recording, taken
    // once: of two ends at the same moment (the user's and the stream's) only one reports.
    QString takeRecordFile();
    // Ends the running recording, if any, as StopRecordInternal does.
    void endRecording();
    // The camera a recording of this window is named after: the played one in playback.
    QString recordedCameraName() const;
    // The recording has ended; the window, the bars and the saved-file toast hear of it. With
    // writeError (an errno) it ended at a failed write: the cause and the kept file are told.
    void reportRecordingEnd(const QString& file, bool stopped, int writeError);

    // Continuous playback over the day's sections (ZRVideoManagerPlusWorkPlayback.cpp).
    void continueOverSections(unsigned flow);

    mutable QMutex m_textMutex; // device id, live address, record folder and cover, times, timing
    QString m_strDevId;
    ZRVideoManagerPlus* const m_owner;
    QMutex m_boxMutex;
    std::atomic<int> m_index { 0 };
    std::atomic<HWND> m_hwnd { nullptr };
    QString m_liveAddress;
    std::atomic<int> m_volume { 50 };
    QMutex m_playerMutex; // creation of the player
    QMutex m_startMutex; // player starts and stops against a later play or stop
    std::atomic<IZRPlayer*> m_player { nullptr };
    QString m_recordFolder;
    QString m_recordFile;
    QString m_coverPath;
    std::atomic<int> m_recordSeconds { 0 };
    QTimer* m_recordTimer = nullptr;
    QTimer* m_playbackTimer = nullptr;
    std::atomic<QTimer*> m_heartbeat { nullptr };
    // A heartbeat waits for the cloud serving events, where the next one must not start.
    bool m_heartbeatBusy = false; // on the worker thread
    std::atomic<int> m_addressAttemptsLeft { 3 };
    std::mutex m_refusalMutex;
    std::deque<unsigned> m_refusedAddressFlows; // plays waiting out a refused address, oldest first
    std::atomic<int> m_restartsLeft { 3 };
    std::atomic<qint64> m_playbackStart { 0 };
    std::atomic<qint64> m_playbackPos { 0 };
    std::atomic<qint64> m_playbackEnd { 0 };
    std::atomic<bool> m_addressFetched { true };
    std::atomic<bool> m_livePlaying { false };
    QString m_startTime;
    QString m_stopTime;
    std::atomic<bool> m_playbackPlaying { false };
    // True while a playback's stream gives way to the next (stopped, the next not yet started).
    std::atomic<bool> m_streamChanging { false };
    std::atomic<int> m_windowKind { 0 };
    // Changes with every live start and stop, so that a late retry report never reaches a newer play.
    std::atomic<unsigned> m_playGeneration { 0 }; // changed under m_startMutex
    std::atomic<unsigned> m_streamGeneration { 0 }; // changed under m_startMutex
    Timing m_timing;
    OperationObserver m_observer;
    ZRDeviceTalk m_talk;
    PlayerFactory m_playerFactory; // under m_playerMutex
};
