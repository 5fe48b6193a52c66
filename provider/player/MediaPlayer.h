#pragma once

#include "IMediaPlayer.h"
#include "provider/mediaengine/MediaEngine.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace pel {

// IMediaPlayer over the media engine. Play resolves the stream on a thread of
// the player, so the caller never waits on the network.
class MediaPlayer : public IMediaPlayer {
public:
    explicit MediaPlayer(int windowIndex);
    ~MediaPlayer() override;

    void AttachWindow(HWND window) override;
    void SetCallback(IMediaPlayerCallback* callback) override;
    int Play(_PlayerInfo* info) override;
    void Stop() override;
    void SetVolume(int volume) override;
    int Snapshot(const char* path, int format, int quality) override;
    void Pause() override;
    void Resume() override;
    std::int64_t GetPlayTime() override;
    int StartRecord(const char* path, int format) override;
    int StopRecord() override;
    int StartTalk() override;
    int StopTalk() override;
    int SetSpeed(float factor) override;

private:
    void resolveAndPlay(_PlayerInfo info, unsigned generation);
    void onEngineEvent(vnmedia::EngineEvent event, int a, int b, unsigned generation);
    IMediaPlayerCallback* callback();
    void cancelResolve();

    const int m_window;
    vnmedia::MediaEngine m_engine;
    std::mutex m_mutex;
    IMediaPlayerCallback* m_callback = nullptr;
    std::thread m_resolver;
    std::atomic<bool> m_cancel { false };
    std::atomic<unsigned> m_generation { 0 };
    std::atomic<bool> m_live { true };
    std::atomic<std::int64_t> m_mediaStartMs { 0 };
};

} // namespace pel
