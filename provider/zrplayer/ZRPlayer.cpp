/*
 * Implements IZRPlayer over a vnmedia::MediaEngine. Start checks the address, then hands it to the
 * engine with live or playback options and a fresh generation number. The engine's events come
 * back through onEngineEvent to report, which turns them into status values for the callback. The
 * generation counter, raised by every Start and Stop, lets report drop events of a stream that has
 * already been replaced. m_controlMutex orders Start and Stop, m_deliveryMutex is held while a
 * status is delivered, and m_mutex guards the callback, log file and device id; most other calls
 * go straight to the engine.
 */
#include "ZRPlayer.h"

#include "provider/logbase/LogBase.h"
#include "provider/tls/TlsTrust.h"

#include <QDateTime>
#include <QFile>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kTag = "ZRPlayer";
// A longer path makes StartRecord return -1 before the engine sees it.
constexpr size_t kMaxPathBytes = 1023;
// Top of SetVolume's input range; SetVolume scales 0..128 onto 0..100.
constexpr unsigned kMaxVolume = 128;

// Stream schemes the player opens; anything else is refused before FFmpeg sees it.
bool playableUrl(const QUrl& url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("rtsp"));
}

} // namespace

IZRPlayer* IZRPlayer::CreatePlayer()
{
    return new ZRPlayer();
}

ZRPlayer::ZRPlayer()
{
    // The handler drops the engine's two int arguments; only the generation and the event kind are
    // used.
    m_engine.setEventHandler(
        [this](std::uint64_t generation, vnmedia::EngineEvent event, int, int) { onEngineEvent(generation, event); });
}

ZRPlayer::~ZRPlayer()
{
    // The stream is stopped before the handler that captures this object is cleared.
    m_engine.stop();
    m_engine.setEventHandler({});
}

bool ZRPlayer::BindWindow(HWND window)
{
    return m_engine.bindWindow(window);
}

bool ZRPlayer::Start(const char* url, int playback, int)
{
    // A null url becomes an empty string, which playableUrl refuses.
    const QUrl address(QString::fromUtf8(url ? url : ""));
    if (!playableUrl(address)) {
        log(QStringLiteral("start refused: not a stream address"));
        return false;
    }
    vnmedia::EngineOptions options;
    // Any nonzero playback value means playback; seekable is not read at all.
    options.live = playback == 0;
    options.keepRecording = !options.live;
    options.caFile = vn::TlsTrust::caBundleFile();
    // The lock is taken only after validation, so a refused address returns without waiting on a
    // running Start or Stop.
    std::lock_guard<std::mutex> control(m_controlMutex);
    // GetStatus reads OPENING from here until report stores PLAYING or STOPPED.
    m_status = ZR_PLAYER_STATUS_OPENING;
    // The address carries the signed query; only its path reaches the log.
    log(QStringLiteral("start %1 %2").arg(options.live ? "live" : "playback", address.path()));
    // The raised number tags this stream's events, so events of the earlier stream, which carry a
    // smaller number, no longer match in report.
    return m_engine.play(address.toEncoded().toStdString(), options, ++m_generation);
}

void ZRPlayer::Stop()
{
    std::lock_guard<std::mutex> control(m_controlMutex);
    // Raised before the engine stops, so any event of the stopped stream that reaches report
    // afterwards is dropped.
    ++m_generation;
    m_engine.stop();
    // A status already on its way to the callback arrives before this returns.
    {
        // Taking and releasing the delivery lock waits for a report that is already in the
        // callback; this is how Stop keeps its promise that no earlier status follows once it
        // returns.
        std::lock_guard<std::recursive_mutex> delivery(m_deliveryMutex);
    }
    // A player that was never started keeps NO_STREAM instead of becoming STOPPED.
    if (m_status.load() != ZR_PLAYER_STATUS_NO_STREAM)
        m_status = ZR_PLAYER_STATUS_STOPPED;
    log(QStringLiteral("stop"));
}

void ZRPlayer::AudioStop()
{
    m_engine.setMuted(true);
}

int ZRPlayer::AudioPlay()
{
    // Without an output device the mute state is left as it was.
    if (!m_engine.audioOutputAvailable())
        return ZR_AUDIO_NO_DEVICE;
    m_engine.setMuted(false);
    return ZR_AUDIO_OK;
}

int ZRPlayer::StartRecord(const char* path)
{
    // strlen counts bytes, so the limit applies to the UTF-8 form; a null path also gives -1.
    if (!path || std::strlen(path) > kMaxPathBytes)
        return -1;
    return m_engine.startRecord(QString::fromUtf8(path)) ? 0 : -1;
}

int ZRPlayer::StopRecord()
{
    if (m_engine.stopRecord())
        return 0;
    log(QStringLiteral("recording not kept whole"));
    return -1;
}

int ZRPlayer::GetRecordError()
{
    return m_engine.recordError();
}

void ZRPlayer::SetLogFile(const char* path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A null path clears the name, which turns file logging off in log.
    m_logFile = path ? QFile::decodeName(path) : QString();
}

void ZRPlayer::Snapshot(const char* path)
{
    // A null path counts as a failure and is only logged.
    if (!path || !m_engine.snapshot(QFile::decodeName(path)))
        log(QStringLiteral("snapshot failed"));
}

void ZRPlayer::SetVolume(unsigned volume)
{
    // Example: 64 gives 64*100/128 = 50; 200 is clamped to 128 and gives 100; 1 truncates to 0.
    m_engine.setVolume(int(std::min(volume, kMaxVolume) * 100 / kMaxVolume));
}

void ZRPlayer::SetSpeed(float factor)
{
    if (!m_engine.setSpeed(factor))
        log(QStringLiteral("speed %1 refused").arg(double(factor)));
}

void ZRPlayer::SetUserInfoAndDevInfo(const char*, const char* deviceId, const char*, const char*, const char*, int)
{
    // The token is not kept: the stream address carries its own authorisation.
    std::lock_guard<std::mutex> lock(m_mutex);
    // The device id prefixes every log line.
    m_deviceId = deviceId ? deviceId : "";
}

int ZRPlayer::GetStatus()
{
    return m_status.load();
}

int ZRPlayer::GetPlayTime()
{
    return int(m_engine.playTimeMs());
}

void ZRPlayer::Pause()
{
    m_engine.pause();
}

void ZRPlayer::Resume()
{
    m_engine.resume();
}

void ZRPlayer::SetCallback(ZRPlayerCallback callback, void* user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callback = callback;
    m_user = user;
}

void ZRPlayer::onEngineEvent(std::uint64_t generation, vnmedia::EngineEvent event)
{
    // Events not listed here produce no status.
    switch (event) {
    case vnmedia::EngineEvent::Playing:
        report(generation, ZR_PLAYER_STATUS_PLAYING);
        break;
    case vnmedia::EngineEvent::OpenFailed:
        report(generation, ZR_PLAYER_STATUS_OPEN_FAILED);
        break;
    case vnmedia::EngineEvent::StreamBroken:
        report(generation, ZR_PLAYER_STATUS_STREAM_BROKEN);
        break;
    case vnmedia::EngineEvent::EndOfStream:
        report(generation, ZR_PLAYER_STATUS_SEGMENT_END);
        break;
    case vnmedia::EngineEvent::RecordingEnded:
        report(generation, ZR_PLAYER_STATUS_RECORD_ENDED);
        break;
    default:
        break;
    }
}

void ZRPlayer::report(std::uint64_t generation, int status)
{
    // Held through the callback, so the empty lock in Stop waits for it.
    std::lock_guard<std::recursive_mutex> delivery(m_deliveryMutex);
    // Example: Start used generation 3 and Stop raised it to 4, so a late Playing tagged 3 is
    // dropped here.
    if (generation != m_generation.load())
        return;
    // OPEN_FAILED and RECORD_ENDED leave the stored status as it was; STREAM_BROKEN and
    // SEGMENT_END store STOPPED.
    if (status == ZR_PLAYER_STATUS_PLAYING)
        m_status = ZR_PLAYER_STATUS_PLAYING;
    else if (status != ZR_PLAYER_STATUS_OPEN_FAILED && status != ZR_PLAYER_STATUS_RECORD_ENDED)
        m_status = ZR_PLAYER_STATUS_STOPPED;
    log(QStringLiteral("status %1").arg(status));
    ZRPlayerCallback callback;
    void* user;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        callback = m_callback;
        user = m_user;
    }
    if (callback)
        callback(status, user);
}

void ZRPlayer::log(const QString& line)
{
    // The lock covers the whole write, so lines from several threads do not interleave and
    // SetLogFile cannot change the path in the middle of one.
    std::lock_guard<std::mutex> lock(m_mutex);
    VN_LOG_DEBUG(kTag, "{} {}", m_deviceId, line);
    if (m_logFile.isEmpty())
        return;
    QFile file(m_logFile);
    // The file is opened for each line; a file that cannot be opened just loses the line.
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(
            QStringLiteral("%1 %2 %3\n")
                .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs), QString::fromStdString(m_deviceId), line)
                .toUtf8());
}
