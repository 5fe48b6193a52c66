#pragma once

#include "provider/mediaengine/WindowHandle.h"

// Status values of the player callback.
enum ZRPlayerStatus {
    ZR_PLAYER_STATUS_NO_STREAM = -1,
    ZR_PLAYER_STATUS_OPENING = 0, // started, not yet playing: a running stream that Stop ends
    ZR_PLAYER_STATUS_PLAYING = 1,
    ZR_PLAYER_STATUS_STOPPED = 2,
    ZR_PLAYER_STATUS_OPEN_FAILED = 3,
    ZR_PLAYER_STATUS_AUDIO_LOST = 7,
    ZR_PLAYER_STATUS_STREAM_BROKEN = 9,
    ZR_PLAYER_STATUS_NO_PACKET = 10,
    ZR_PLAYER_STATUS_SEGMENT_END = 17,
    // A recording has ended by itself: it could not go on into a playback stream, or a write
    // failed (GetRecordError tells which).
    ZR_PLAYER_STATUS_RECORD_ENDED = 20,
};

// AudioPlay results.
enum ZRAudioResult {
    ZR_AUDIO_OK = 1,
    ZR_AUDIO_NO_DEVICE = 18,
    ZR_AUDIO_FAILED = 19,
};

using ZRPlayerCallback = void (*)(int status, void* user);

// Player of the second platform's devices: plays a stream address as handed
// over. Safe to call from several threads; the callback comes on the player's
// own thread, and once Start or Stop returns, no status of an earlier stream
// follows. The callback must not call Start or Stop.
class IZRPlayer {
public:
    static IZRPlayer* CreatePlayer();
    virtual ~IZRPlayer() = default;

    virtual bool BindWindow(HWND window) = 0;
    // live: (0, 0); playback: (1, 1). False when the address cannot be played. A playback
    // start keeps a running recording going in the same file (the next stretch of a day);
    // a live start and Stop end it.
    virtual bool Start(const char* url, int playback, int seekable) = 0;
    virtual void Stop() = 0;
    virtual void AudioStop() = 0;
    virtual int AudioPlay() = 0;
    // UTF-8 path of at most 1023 bytes; 0 when started.
    virtual int StartRecord(const char* path) = 0;
    // 0 when the recording was kept whole; -1 when nothing ran, nothing was
    // kept or a write failed (what was written before the failure stays).
    virtual int StopRecord() = 0;
    // The errno of the write that failed the last recording or its start, 0 when none did.
    virtual int GetRecordError() = 0;
    virtual void SetLogFile(const char* path) = 0;
    virtual void Snapshot(const char* path) = 0;
    virtual void SetVolume(unsigned volume) = 0; // 0..128
    virtual void SetSpeed(float factor) = 0;
    virtual void SetUserInfoAndDevInfo(
        const char* userId, const char* deviceId, const char* name, const char* macId, const char* token, int flag)
        = 0;
    // -1 no stream, 2 stopped, otherwise running.
    virtual int GetStatus() = 0;
    // Milliseconds into the current stream.
    virtual int GetPlayTime() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void SetCallback(ZRPlayerCallback callback, void* user) = 0;
};
