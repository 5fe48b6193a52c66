#pragma once

#include "WindowHandle.h"

#include <QPointer>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct AVFrame;
struct AVPacket;

namespace vnmedia {

class VideoSurface;
class SurfaceLink;
class PictureFill;
class AudioSink;
struct EngineSession;

enum class EngineEvent {
    Connecting, // Play accepted, the stream is being opened
    Playing, // the first frame is out
    OpenFailed, // a = FFmpeg error code; a source without a video stream fails so too
    StreamBroken, // a live stream ended, stalled or failed after it played
    EndOfStream, // a finite stream played to its end
    ResolutionChanged, // a = width, b = height
    RecordProgress, // a = whole seconds recorded
    AudioUnavailable, // the stream has sound but there is no output device
    // A recording ended by itself: it could not go on into this play, or a write failed (b = its
    // errno, else 0); a = 1 when its file was kept, with what was written (recordedPath()).
    RecordingEnded,
};

struct EngineOptions {
    bool live = false; // the end of a live stream is a failure
    int openTimeoutMs = 10000; // connect and read the stream head
    int stallTimeoutMs = 10000; // no data for this long breaks the stream
    std::string caFile; // trusted authorities (PEM) for https sources; empty: the system's
    std::map<std::string, std::string> headers;
    // A recording that runs goes on in the same file with this play's stream, as long as its
    // codecs and picture size are those of the file; otherwise it ends (RecordingEnded).
    bool keepRecording = false;
};

// One stream played into one window: demuxing, decoding and pacing run on the
// engine's own thread, so no call here waits on the network. Every method may
// be called from any thread: the engine keeps its thread handles under its
// lock, and a play or stop from one thread ends what another started.
class MediaEngine {
public:
    // tag: the value given to the play the event belongs to. Only the current
    // play reports; once play or stop returns, no event of an earlier play follows.
    using EventHandler = std::function<void(std::uint64_t tag, EngineEvent event, int a, int b)>;

    MediaEngine();
    ~MediaEngine();
    MediaEngine(const MediaEngine&) = delete;
    MediaEngine& operator=(const MediaEngine&) = delete;

    // Called on the engine thread; set it before Play.
    void setEventHandler(EventHandler handler);
    // Paints into a surface created inside the window (on the GUI thread).
    bool bindWindow(HWND window);
    VideoSurface* surface() const;

    // Stops whatever plays and opens the URL; returns at once.
    bool play(const std::string& url, const EngineOptions& options = {}, std::uint64_t tag = 0);
    // Returns promptly even while the stream is still connecting.
    void stop();
    bool isRunning() const;

    void pause();
    void resume();
    bool isPaused() const { return m_paused.load(); }
    // 0 < factor <= 16; video is paced by it and sound is dropped unless it is 1.
    bool setSpeed(double factor);
    double speed() const { return m_speed.load(); }
    void setVolume(int volume);
    int volume() const { return m_volume.load(); }
    void setMuted(bool muted);
    bool isMuted() const { return m_muted.load(); }
    bool audioOutputAvailable() const;

    // Milliseconds of media played since the first frame (of the last play).
    qint64 playTimeMs() const;
    // Wall clock (ms since the epoch) at which the first frame was shown, 0 before.
    qint64 firstFrameEpochMs() const;
    qint64 framesDecoded() const;

    // JPEG of the last shown frame at the stream's own size; false when there
    // is none or it cannot be written, and when any entry (a link too) holds the name.
    bool snapshot(const QString& path) const;
    // Asked for while the play opens, the file starts with the stream; false without a play,
    // while one records, or after the play ended.
    bool startRecord(const QString& path);
    // False when no recording ran or nothing usable was written. A stop, and a play
    // without keepRecording, end a recording as well.
    bool stopRecord();
    bool isRecording() const;
    // The errno of the write that failed the last recording or its start, 0 when none did.
    int recordError() const;
    // The file the last ended recording was kept as; empty when it left none.
    QString recordedPath() const;

private:
    void run(std::shared_ptr<EngineSession> session, std::string url, EngineOptions options);
    void emitEvent(const EngineSession& session, EngineEvent event, int a = 0, int b = 0);
    bool waitUntilDue(EngineSession& session, double pts);
    // early: the frame is not due yet; a busy surface is asked again when it is.
    PictureFill fillPicture(EngineSession& session, const AVFrame* frame, bool early);
    void showFrame(EngineSession& session, AVFrame* frame, PictureFill& picture);
    void playAudio(EngineSession& session, AVFrame* frame);
    void writeRecord(EngineSession& session, const AVPacket* packet, bool isVideo, bool damaged);
    // Once the stream is open: a recording carried over from the last play goes on only if it fits.
    void checkCarriedRecording(EngineSession& session);
    // Under the mutex: closes a session's recording and keeps its outcome; true when kept whole.
    bool endRecording(EngineSession& session);
    // Under the mutex: ends the current play and gathers the threads to wait
    // for (all ended ones, or only those already finished).
    void endSession(bool all, std::vector<std::thread>& toJoin);
    // Outside the mutex: lets an event under way finish, then waits for the threads.
    void settle(std::vector<std::thread>& toJoin);
    std::shared_ptr<EngineSession> lastSession() const;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::shared_ptr<EngineSession> m_session; // the play that runs, if any
    std::shared_ptr<EngineSession> m_last; // the latest play, kept after its stop for its figures
    std::thread m_thread;
    struct Retired {
        std::thread thread;
        std::shared_ptr<EngineSession> session;
    };
    std::vector<Retired> m_retired; // threads of ended plays, not waited for yet
    std::recursive_mutex m_deliveryMutex; // held while an event is delivered
    EventHandler m_handler;

    QPointer<VideoSurface> m_surface;
    std::shared_ptr<SurfaceLink> m_link;
    // Under the mutex: which play the surface shows, so a picture of an earlier one never lands.
    std::uint64_t m_generation = 0;
    // Under the mutex: the outcome of the last recording.
    int m_recordError = 0;
    QString m_recordedPath;
    qint64 m_playStartMs = 0;
    std::unique_ptr<AudioSink> m_audio;

    std::atomic<bool> m_paused { false };
    std::atomic<double> m_speed { 1.0 };
    std::atomic<int> m_volume { 50 };
    std::atomic<bool> m_muted { false };
    std::atomic<bool> m_reanchor { true };
};

} // namespace vnmedia
