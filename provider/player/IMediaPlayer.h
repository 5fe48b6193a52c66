#pragma once

#include "IMediaPlayerCallback.h"
#include "PlayerTypes.h"
#include "provider/mediaengine/WindowHandle.h"

#include <memory>
#include <string>

namespace pel {

// Error codes a player reports through OnError.
enum PlayerError {
    PLAYER_ERROR_NO_STREAM = 1,
    PLAYER_ERROR_PULL_STREAM = 4,
    PLAYER_ERROR_DEVICE_INFO = 5,
    PLAYER_ERROR_DEVICE_REMOVED = 8,
    PLAYER_ERROR_DEVICE_OFFLINE = 9,
    PLAYER_ERROR_NETWORK_TIMEOUT = 10,
    PLAYER_ERROR_NOT_INITIALISED = 28681,
    PLAYER_ERROR_NO_RECORDING = 60017,
    // A talk ended without StopTalk (the cloud ended it, is away, or the stream failed);
    // the video may go on.
    PLAYER_ERROR_TALK_ENDED = 60018,
    // A talk ended because its microphone stopped giving sound; the video goes on.
    PLAYER_ERROR_TALK_MICROPHONE_LOST = 60019,
};

// Failed starts of a talk.
enum PlayerTalkResult {
    PLAYER_TALK_FAILED = -1,
    PLAYER_TALK_NO_MICROPHONE = -2,
};

// Player of the SDK's devices: resolves a device's stream with the SDK token
// and plays it into the attached window.
class IMediaPlayer {
public:
    // 0 when the library is ready.
    static int Init(const std::string& appId, const std::string& appKey, const std::string& confDir);
    static std::shared_ptr<IMediaPlayer> CreatePlayer(int windowIndex);

    virtual ~IMediaPlayer() = default;

    virtual void AttachWindow(HWND window) = 0;
    virtual void SetCallback(IMediaPlayerCallback* callback) = 0;
    // Returns at once; Onloading, then OnPlaying or OnError follow.
    virtual int Play(_PlayerInfo* info) = 0;
    virtual void Stop() = 0;
    virtual void SetVolume(int volume) = 0; // 0..100, 0 mutes
    virtual int Snapshot(const char* path, int format, int quality) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Position in ms since the epoch.
    virtual std::int64_t GetPlayTime() = 0;
    virtual int StartRecord(const char* path, int format) = 0;
    virtual int StopRecord() = 0;
    // The errno of the write that failed the last recording or its start, 0 when none did.
    virtual int GetRecordError() = 0;
    // 0 once the call is set up and the microphone's sound flows to the device; a
    // PlayerTalkResult otherwise. A talk that ends by itself reports PLAYER_ERROR_TALK_ENDED,
    // or PLAYER_ERROR_TALK_MICROPHONE_LOST when its microphone stopped.
    virtual int StartTalk() = 0;
    virtual int StopTalk() = 0;
    virtual int SetSpeed(float factor) = 0;
};

} // namespace pel
