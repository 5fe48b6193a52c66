/*
 * Declares ZRPlayer, which wraps a vnmedia::MediaEngine and filters the engine's events by
 * generation before delivering them as player statuses.
 */
#pragma once

#include "IZRPlayer.h"
#include "provider/mediaengine/MediaEngine.h"

#include <QString>

#include <atomic>
#include <mutex>
#include <string>

class ZRPlayer : public IZRPlayer {
public:
    ZRPlayer();
    ~ZRPlayer() override;

    bool BindWindow(HWND window) override;
    bool Start(const char* url, int playback, int seekable) override;
    void Stop() override;
    void AudioStop() override;
    int AudioPlay() override;
    int StartRecord(const char* path) override;
    int StopRecord() override;
    int GetRecordError() override;
    void SetLogFile(const char* path) override;
    void Snapshot(const char* path) override;
    void SetVolume(unsigned volume) override;
    void SetSpeed(float factor) override;
    void SetUserInfoAndDevInfo(const char* userId, const char* deviceId, const char* name, const char* macId,
        const char* token, int flag) override;
    int GetStatus() override;
    int GetPlayTime() override;
    void Pause() override;
    void Resume() override;
    void SetCallback(ZRPlayerCallback callback, void* user) override;

private:
    void onEngineEvent(std::uint64_t generation, vnmedia::EngineEvent event);
    void report(std::uint64_t generation, int status);
    void log(const QString& line);

    vnmedia::MediaEngine m_engine;
    std::mutex m_controlMutex; // one Start or Stop at a time
    std::recursive_mutex m_deliveryMutex; // held while the callback runs
    // Number of the latest Start or Stop. Events carrying any other number are stale. It is atomic
    // because report reads it on the engine's thread.
    std::atomic<std::uint64_t> m_generation { 0 };
    // Guards m_callback, m_user, m_logFile and m_deviceId.
    std::mutex m_mutex;
    ZRPlayerCallback m_callback = nullptr;
    void* m_user = nullptr;
    QString m_logFile;
    std::string m_deviceId;
    // Atomic so GetStatus reads it without a lock; Start, Stop and report write it.
    std::atomic<int> m_status { ZR_PLAYER_STATUS_NO_STREAM };
};
