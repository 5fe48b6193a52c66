/*
 * Plays one device stream into a window and reports its progress to a single callback. Play bumps
 * a generation counter, ends the previous play and starts a resolver thread that asks the cloud
 * for a stream URL and hands it to the engine. Results from the resolver, the engine and the talk
 * reach the callback only through deliver, which drops any result whose generation is no longer
 * current. m_controlMutex lets only one Play or Stop run at a time. A talk follows the live
 * picture: it needs a live play to start and ends when that stream fails or ends.
 */
#include "MediaPlayer.h"

#include "SdkHttp.h"
#include "provider/logbase/LogBase.h"
#include "provider/tls/TlsTrust.h"

#include <QDateTime>
#include <QFile>
#include <QUrl>

namespace pel {

namespace {

constexpr const char* kTag = "pel::MediaPlayer";

std::mutex g_initMutex;
bool g_initialised = false;

} // namespace

IMediaPlayerCallback::IMediaPlayerCallback() = default;
IMediaPlayerCallback::~IMediaPlayerCallback() = default;

int IMediaPlayer::Init(const std::string& appId, const std::string& appKey, const std::string& confDir)
{
    (void)confDir;
    std::lock_guard<std::mutex> lock(g_initMutex);
    // An empty id or key leaves the player uninitialised, and every later resolve then reports
    // PLAYER_ERROR_NOT_INITIALISED; the flag is read under the same mutex.
    g_initialised = !appId.empty() && !appKey.empty();
    VN_LOG_INFO(kTag, "app {} key {} ready={}", appId, Base::MaskSecret(appKey), g_initialised);
    return g_initialised ? 0 : PLAYER_ERROR_NOT_INITIALISED;
}

std::shared_ptr<IMediaPlayer> IMediaPlayer::CreatePlayer(int windowIndex)
{
    return std::make_shared<MediaPlayer>(windowIndex);
}

MediaPlayer::MediaPlayer(int windowIndex)
    : m_window(windowIndex)
{
    // The handler captures this, so the destructor clears it only after Stop has ended the stream.
    m_engine.setEventHandler([this](std::uint64_t generation, vnmedia::EngineEvent event, int a, int b) {
        onEngineEvent(generation, event, a, b);
    });
}

MediaPlayer::~MediaPlayer()
{
    Stop();
    m_engine.setEventHandler({});
}

void MediaPlayer::AttachWindow(HWND window)
{
    m_engine.bindWindow(window);
}

void MediaPlayer::SetCallback(IMediaPlayerCallback* callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callback = callback;
}

void MediaPlayer::deliver(std::uint64_t generation, const std::function<void(IMediaPlayerCallback*)>& call)
{
    // Held across both the check and the call. A deliver that passed the check before a generation
    // bump finishes before endCurrent takes this lock, and one that starts after the bump sees the
    // mismatch and returns.
    std::lock_guard<std::recursive_mutex> delivery(m_deliveryMutex);
    if (generation != m_generation.load())
        return;
    IMediaPlayerCallback* cb;
    {
        // Only the pointer is read under m_mutex; the call runs outside it, so SetCallback does
        // not wait for a running callback.
        std::lock_guard<std::mutex> lock(m_mutex);
        cb = m_callback;
    }
    if (cb)
        call(cb);
}

int MediaPlayer::Play(_PlayerInfo* info)
{
    std::lock_guard<std::mutex> control(m_controlMutex);
    // Bumped before the teardown, so events the old stream raises while it is being stopped are
    // already stale.
    const std::uint64_t generation = ++m_generation;
    endCurrent();
    // A missing info or device still ends the current play, and returns -1 with no callback.
    if (!info || info->deviceId.empty())
        return -1;
    // Only a live play records its device; a playback leaves m_playing empty, so StartTalk then
    // fails.
    m_playing = info->startTime <= 0 ? *info : _PlayerInfo();
    m_cancel = false;
    // The thread takes its own copy of *info, so the caller's struct may go away once Play
    // returns.
    m_resolver = std::thread(&MediaPlayer::resolveAndPlay, this, *info, generation);
    return 0;
}

void MediaPlayer::resolveAndPlay(_PlayerInfo info, std::uint64_t generation)
{
    deliver(generation, [](IMediaPlayerCallback* cb) { cb->Onloading(); });
    {
        std::lock_guard<std::mutex> lock(g_initMutex);
        if (!g_initialised) {
            deliver(generation, [](IMediaPlayerCallback* cb) { cb->OnError(PLAYER_ERROR_NOT_INITIALISED); });
            return;
        }
    }
    const bool live = info.startTime <= 0;
    SdkQuery query { { "deviceId", QString::fromStdString(info.deviceId) },
        { "shareId", QString::fromStdString(info.shareId) }, { "mode", live ? "live" : "playback" } };
    if (!live)
        query.append({ "start", QString::number(info.startTime) });
    // Passing &m_cancel lets endCurrent abort this request before it joins the thread.
    const SdkReply reply = SdkGet(QStringLiteral("v1/stream"), query, info.token, &m_cancel);
    // m_cancel is set by endCurrent, and the generation moves on with any later Play or Stop;
    // either one means the result must not reach the engine.
    if (m_cancel.load() || generation != m_generation.load())
        return;
    const QString url = reply.data.value(QStringLiteral("url")).toString();
    if (reply.code != SDK_CODE_OK || url.isEmpty()) {
        // An OK reply with no URL counts as no stream; any other failure is mapped from the reply.
        const int error = reply.code == SDK_CODE_OK ? PLAYER_ERROR_NO_STREAM : PlayerErrorForReply(reply);
        VN_LOG_WARN(kTag, "window {} device {}: stream not resolved, http {} code {}", m_window, info.deviceId,
            reply.httpStatus, reply.code);
        deliver(generation, [error](IMediaPlayerCallback* cb) { cb->OnError(error); });
        return;
    }
    // Only an http or https URL is handed to the engine.
    if (QUrl(url).scheme() != QLatin1String("https") && QUrl(url).scheme() != QLatin1String("http")) {
        deliver(generation, [](IMediaPlayerCallback* cb) { cb->OnError(PLAYER_ERROR_NO_STREAM); });
        return;
    }
    m_live = live;
    // Playback time counts from the start the cloud reports, or from the requested start when the
    // reply has none. For example, a request for 1,000,000 ms with no "start" in the reply gives
    // 1,000,000.
    m_mediaStartMs = live ? 0 : qint64(reply.data.value(QStringLiteral("start")).toDouble(double(info.startTime)));
    vnmedia::EngineOptions options;
    options.live = live;
    options.caFile = vn::TlsTrust::caBundleFile();
    // A Stop that comes now waits for this thread, then stops the engine.
    m_engine.play(url.toStdString(), options, generation);
}

void MediaPlayer::onEngineEvent(std::uint64_t generation, vnmedia::EngineEvent event, int a, int b)
{
    // This player never carries a recording over: it ends by itself only at a failed write.
    const QByteArray kept = event == vnmedia::EngineEvent::RecordingEnded && a == 1
        ? QFile::encodeName(m_engine.recordedPath())
        : QByteArray();
    // Only these three events end the talk; a resolution change or a record event does not.
    const bool streamOver = event == vnmedia::EngineEvent::OpenFailed || event == vnmedia::EngineEvent::StreamBroken
        || event == vnmedia::EngineEvent::EndOfStream;
    deliver(generation, [event, a, b, kept](IMediaPlayerCallback* cb) {
        switch (event) {
        case vnmedia::EngineEvent::Playing:
            cb->OnPlaying();
            break;
        case vnmedia::EngineEvent::OpenFailed:
            cb->OnError(PLAYER_ERROR_NO_STREAM);
            break;
        case vnmedia::EngineEvent::StreamBroken:
            cb->OnError(PLAYER_ERROR_PULL_STREAM);
            break;
        case vnmedia::EngineEvent::EndOfStream:
            cb->OnPlayComplete();
            break;
        case vnmedia::EngineEvent::ResolutionChanged:
            cb->OnResolutionChanges(a, b);
            break;
        case vnmedia::EngineEvent::RecordProgress:
            cb->OnRecordProcess(a);
            break;
        case vnmedia::EngineEvent::RecordingEnded:
            // The recorded path is read before deliver and copied into the lambda; it is empty
            // unless a is 1.
            cb->OnRecordFailed(b, kept.constData());
            break;
        case vnmedia::EngineEvent::Connecting:
        case vnmedia::EngineEvent::AudioUnavailable:
            break;
        }
    });
    // Runs after the stream's own event has been delivered, so the callback hears of the stream
    // before it hears of the talk.
    if (streamOver)
        endTalkWithStream(generation);
}

void MediaPlayer::endTalkWithStream(std::uint64_t generation)
{
    // stop is true only when a talk was running, so nothing is reported for no talk. After a later
    // Play or Stop this is skipped, because that call's endCurrent stops the talk itself.
    if (generation == m_generation.load() && m_talk.stop())
        deliver(generation, [](IMediaPlayerCallback* cb) { cb->OnError(PLAYER_ERROR_TALK_ENDED); });
}

// Under m_controlMutex, after the generation moved on.
void MediaPlayer::endCurrent()
{
    // Set first, so a resolver still waiting in SdkGet aborts and the join below returns quickly.
    m_cancel = true;
    m_talk.stop();
    m_playing = _PlayerInfo();
    if (m_resolver.joinable()) {
        // Joining from the resolver thread itself would wait forever, so there the thread is
        // detached instead.
        if (m_resolver.get_id() == std::this_thread::get_id())
            m_resolver.detach();
        else
            m_resolver.join();
    }
    // Comes after the resolver can no longer start the engine, so a stream it has just opened is
    // stopped too.
    m_engine.stop();
    // A callback already under way finishes before this returns.
    std::lock_guard<std::recursive_mutex> delivery(m_deliveryMutex);
}

void MediaPlayer::Stop()
{
    std::lock_guard<std::mutex> control(m_controlMutex);
    ++m_generation; // events of the stopped stream are dropped
    endCurrent();
}

void MediaPlayer::SetVolume(int volume)
{
    m_engine.setVolume(volume);
    // A volume of zero or less also mutes the engine.
    m_engine.setMuted(volume <= 0);
}

int MediaPlayer::Snapshot(const char* path, int, int)
{
    // A null path returns -1 without asking the engine.
    return path && m_engine.snapshot(QFile::decodeName(path)) ? 0 : -1;
}

void MediaPlayer::Pause()
{
    m_engine.pause();
}

void MediaPlayer::Resume()
{
    m_engine.resume();
}

std::int64_t MediaPlayer::GetPlayTime()
{
    // A live stream reports wall time: the epoch of its first frame plus the time played, and 0
    // before the first frame arrives.
    if (m_live.load()) {
        const qint64 first = m_engine.firstFrameEpochMs();
        return first > 0 ? first + m_engine.playTimeMs() : 0;
    }
    // A playback reports its media start plus the time played; for example, a start of 1,000,000
    // ms after 5,000 ms of play gives 1,005,000.
    return m_mediaStartMs.load() + m_engine.playTimeMs();
}

int MediaPlayer::StartRecord(const char* path, int)
{
    return path && m_engine.startRecord(QFile::decodeName(path)) ? 0 : -1;
}

int MediaPlayer::StopRecord()
{
    return m_engine.stopRecord() ? 0 : -1;
}

int MediaPlayer::GetRecordError()
{
    return m_engine.recordError();
}

int MediaPlayer::StartTalk()
{
    _PlayerInfo device;
    std::uint64_t generation = 0;
    {
        // A Play or Stop that comes while the talk starts makes the start fail.
        std::lock_guard<std::mutex> control(m_controlMutex);
        // Copied under the control mutex, so the slow start below runs without blocking Play or
        // Stop.
        device = m_playing;
        generation = m_generation.load();
    }
    // The device's voice goes with its live picture.
    if (device.deviceId.empty())
        return PLAYER_TALK_FAILED;
    // The captured generation makes deliver drop an error from a talk that belonged to an earlier
    // play.
    return m_talk.start(device, [this, generation](int error) {
        deliver(generation, [error](IMediaPlayerCallback* cb) { cb->OnError(error); });
    });
}

int MediaPlayer::StopTalk()
{
    // The talk stops silently, and StopTalk returns 0 whether or not one was running.
    m_talk.stop();
    return 0;
}

int MediaPlayer::SetSpeed(float factor)
{
    return m_engine.setSpeed(factor) ? 0 : -1;
}

} // namespace pel
