#pragma once

#include "IMediaPlayer.h"
#include "PlayerTalk.h"
#include "provider/mediaengine/MediaEngine.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace pel {

// IMediaPlayer over the media engine. Play resolves the stream on a thread of
// the player, so the caller never waits on the network. Play and Stop may come
// from any thread, one at a time; once either returns, no callback of an
// earlier play follows. Callbacks must not call Play, Stop, StartTalk or StopTalk.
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
    int GetRecordError() override;
    int StartTalk() override;
    int StopTalk() override;
    int SetSpeed(float factor) override;

private:
    void resolveAndPlay(_PlayerInfo info, std::uint64_t generation);
    void onEngineEvent(std::uint64_t generation, vnmedia::EngineEvent event, int a, int b);
    // Calls the callback unless a later Play or Stop has begun.
    void deliver(std::uint64_t generation, const std::function<void(IMediaPlayerCallback*)>& call);
    void endCurrent();
    // After a stream failed or ended: a talk over it ends and says so.
    void endTalkWithStream(std::uint64_t generation);

    const int m_window;
    vnmedia::MediaEngine m_engine;
    std::mutex m_controlMutex; // one Play or Stop at a time
    std::mutex m_mutex; // the callback
    std::recursive_mutex m_deliveryMutex; // held while a callback runs
    IMediaPlayerCallback* m_callback = nullptr;
    std::thread m_resolver; // under m_controlMutex
    std::atomic<bool> m_cancel { false };
    std::atomic<std::uint64_t> m_generation { 0 };
    std::atomic<bool> m_live { true };
    std::atomic<std::int64_t> m_mediaStartMs { 0 };
    _PlayerInfo m_playing; // under m_controlMutex: the device of the live play, if one runs
    PlayerTalk m_talk;
};

} // namespace pel
