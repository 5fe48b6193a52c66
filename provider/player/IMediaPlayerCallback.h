#pragma once

namespace pel {

// Player events; called on the player's own threads, never the GUI thread.
class IMediaPlayerCallback {
public:
    IMediaPlayerCallback();
    virtual ~IMediaPlayerCallback();

    virtual void Onloading() { }
    virtual void OnPlaying() { }
    virtual void OnBuffering() { }
    virtual void OnBufferComplete() { }
    virtual void OnPlayComplete() { }
    virtual void OnResolutionChanges(int width, int height) { (void)width, (void)height; }
    virtual void OnRecordProcess(int seconds) { (void)seconds; }
    // A write failed (error: its errno) and the recording has ended; its file, if one was
    // kept with what was written, is keptPath (empty otherwise).
    virtual void OnRecordFailed(int error, const char* keptPath) { (void)error, (void)keptPath; }
    virtual void OnErrorText(int code, const char* text) { (void)code, (void)text; }
    virtual void OnError(int code) { (void)code; }
};

} // namespace pel
