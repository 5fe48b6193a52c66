#pragma once

#include "VideoMgrBase.h"

#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <mutex>

class ZRVideoManagerPlusWork;

// Status callback of the player library; user is the facade.
void NotifyPlayerCallback(int status, void* user);

// Plays second-platform devices in one video window. The work is done by
// its worker, which lives on the facade's own thread: each operation runs
// on the caller's thread, on the worker thread or on the task pool, and the
// worker's reports come out as this object's signals.
class ZRVideoManagerPlus : public VideoMgrBase {
    Q_OBJECT
public:
    ZRVideoManagerPlus(QObject* parent, int index);
    ~ZRVideoManagerPlus() override;

    void attachWindow(HWND window);
    // Blocks while the live address is fetched.
    void play(const QString& deviceId);
    void stop();
    void setMute(bool mute);
    int getPlayerStatus();
    void setPlayStatus(int status, const QVariant& detail);
    void setWindowKind(int kind);
    void startPlayback(qint64 startTime, qint64 endTime, const QString& cloudUrl);
    void pausePlay();
    void resumePlay();
    // True when the start was queued; its result comes with signal_UIPlayRecord.
    bool startRecord();
    void stopRecord();
    // Ends a running recording into its file before it returns, on the caller's thread.
    void finishRecording();
    void screenShot(const QString& path);
    void setVolume(int volume);
    void setPlaybackSpeed(int index);
    // Talk runs on the task pool and reports through signal_UIPlayTalk; wait
    // blocks until the pool is idle. Both return false.
    bool startTalk(bool wait);
    bool stopTalk(bool wait);
    void notifyPlayFinished();
    void setLiveInfo(const QString& deviceId, bool playing);
    void PlayerCallback(int status);
    ZRVideoManagerPlusWork* getWorker() { return m_worker; }

    QThread* workerThread() { return &m_workerThread; }
    QThreadPool* taskPool() { return m_taskPool; }

public slots:
    // One second of the recording clock: counts it and reports the seconds so far.
    void onRecordTimerTick();

private:
    void watchCallEnds();

    const int m_index;
    ZRVideoManagerPlusWork* m_worker = nullptr;
    QThread m_workerThread;
    QTimer m_recordTimer;
    QThread* m_recordTimerThread = nullptr;
    std::atomic<int> m_recordTicks { 0 };
    QThreadPool* m_taskPool = nullptr;
    std::once_flag m_callEndsWatched;
};
