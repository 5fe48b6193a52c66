/*
 * Implements IZRPlayer without playing anything: most calls do nothing and report success, while
 * only Start, AudioStop, AudioPlay, SetVolume and SetSpeed append a text line to a shared Calls
 * log. The log is held through a shared_ptr, so a test can still read it after the worker has
 * deleted the player. Records are added from the player's thread and read from the test's, so both
 * add and take go through the mutex.
 */
#pragma once

#include "provider/zrplayer/IZRPlayer.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

#include <memory>

// A second-platform player that plays nothing and writes down what it is told.
// The worker owns and deletes the player; the calls outlive it.
class RecordingZRPlayer : public IZRPlayer {
public:
    struct Calls {
        QMutex mutex;
        QStringList log;
        void add(const QString& call)
        {
            QMutexLocker lock(&mutex);
            log.append(call);
        }
        QStringList take()
        {
            QMutexLocker lock(&mutex);
            // std::exchange moves the list out and leaves an empty one, so each take returns only
            // the calls made since the previous take.
            return std::exchange(log, QStringList());
        }
    };

    explicit RecordingZRPlayer(std::shared_ptr<Calls> calls)
        : m_calls(std::move(calls))
    {
    }

    bool BindWindow(HWND) override { return true; }
    bool Start(const char* url, int playback, int) override
    {
        // Logs the URL and the playback argument, e.g. "Start <url> 0"; the third argument is not
        // recorded.
        m_calls->add(QStringLiteral("Start %1 %2").arg(QString::fromUtf8(url)).arg(playback));
        return true;
    }
    void Stop() override { }
    void AudioStop() override { m_calls->add(QStringLiteral("AudioStop")); }
    int AudioPlay() override
    {
        m_calls->add(QStringLiteral("AudioPlay"));
        return ZR_AUDIO_OK;
    }
    int StartRecord(const char*) override { return -1; }
    int StopRecord() override { return -1; }
    int GetRecordError() override { return 0; }
    void SetLogFile(const char*) override { }
    void Snapshot(const char*) override { }
    void SetVolume(unsigned volume) override { m_calls->add(QStringLiteral("SetVolume %1").arg(volume)); }
    // The factor is widened to double for QString::arg, so 1.5 is logged as "SetSpeed 1.5".
    void SetSpeed(float factor) override { m_calls->add(QStringLiteral("SetSpeed %1").arg(double(factor))); }
    void SetUserInfoAndDevInfo(const char*, const char*, const char*, const char*, const char*, int) override { }
    int GetStatus() override { return ZR_PLAYER_STATUS_PLAYING; }
    int GetPlayTime() override { return 0; }
    void Pause() override { }
    void Resume() override { }
    void SetCallback(ZRPlayerCallback, void*) override { }

private:
    std::shared_ptr<Calls> m_calls;
};
