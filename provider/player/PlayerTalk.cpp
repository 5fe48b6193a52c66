/*
 * Runs one talk from the player to a device. start asks the cloud to open a talk, starts a
 * TalkStream that checks the talk with the cloud and reports its own end, then starts the
 * microphone that feeds the stream. A serial counter under m_mutex settles races between start,
 * stop and endByItself: stop and endByItself bump it, and start keeps its Running only when the
 * serial is unchanged. endByItself closes the talk and reports it outside the lock. It counts
 * itself in m_ending so that stop waits for the report, except when stop is called from inside
 * that report.
 */
#include "PlayerTalk.h"

#include "IMediaPlayer.h"
#include "provider/logbase/LogBase.h"
#include "provider/logbase/SdkCodes.h"
#include "provider/mediaengine/MicrophoneCapture.h"
#include "provider/mediaengine/TalkStream.h"
#include "provider/sdkrest/SdkRest.h"

namespace pel {

namespace {

constexpr const char* kTag = "pel::PlayerTalk";
// The cloud's checks and the hang-up wait this long, so a dropped talk is told within a few seconds.
constexpr int kCheckTimeoutMs = 2000;

QJsonObject talkBody(const std::string& talkId)
{
    return QJsonObject { { QStringLiteral("talkId"), QString::fromStdString(talkId) } };
}

// The SDK result code of an alive call, handed to the stream as its check of the talk.
int checkTalk(const std::string& token, const std::string& talkId)
{
    return SdkRestResult(
        SdkRestCall("POST", QStringLiteral("v1/talk/alive"), talkBody(talkId), token, kCheckTimeoutMs));
}

void hangUp(const std::string& token, const std::string& talkId)
{
    SdkRestCall("POST", QStringLiteral("v1/talk/stop"), talkBody(talkId), token, kCheckTimeoutMs);
}

} // namespace

// Everything a running talk owns; close releases these parts in a fixed order.
struct PlayerTalk::Running {
    std::string token;
    std::string talkId;
    Ended ended;
    std::shared_ptr<vnmedia::TalkStream> stream;
    std::unique_ptr<vnmedia::MicrophoneCapture> microphone;

    // The microphone first, so that nothing more is pushed, then the channel and the cloud's side.
    void close()
    {
        microphone.reset();
        stream->stop();
        hangUp(token, talkId);
    }
};

PlayerTalk::PlayerTalk() = default;

PlayerTalk::~PlayerTalk()
{
    stop();
}

int PlayerTalk::start(const _PlayerInfo& device, Ended ended)
{
    stop();
    std::uint64_t serial = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Taken before the slow calls below. Any stop or end of the talk in the meantime changes
        // m_serial, and the check at the end then sees it.
        serial = ++m_serial;
    }
    const QJsonObject body { { QStringLiteral("deviceId"), QString::fromStdString(device.deviceId) },
        { QStringLiteral("shareId"), QString::fromStdString(device.shareId) } };
    const SdkRestReply reply = SdkRestCall("POST", QStringLiteral("v1/talk/start"), body, device.token);
    auto running = std::make_unique<Running>();
    running->token = device.token;
    running->talkId = reply.data.value(QStringLiteral("talkId")).toString().toStdString();
    running->ended = std::move(ended);
    // When the cloud refused the talk, no talk was opened, so nothing is hung up.
    if (SdkRestResult(reply) != SDK_CODE_OK || running->talkId.empty()) {
        VN_LOG_WARN(kTag, "device {}: talk refused, http {} code {}", device.deviceId, reply.httpStatus, reply.code);
        return PLAYER_TALK_FAILED;
    }
    running->stream = std::make_shared<vnmedia::TalkStream>();
    const std::string token = device.token;
    const std::string talkId = running->talkId;
    // This text is logged when the reply names no valid target; otherwise the stream's start
    // overwrites it.
    std::string error = "the reply names no voice channel";
    const vnmedia::TalkTarget target = vnmedia::TalkTarget::fromReply(reply.data);
    // No Running is kept on this path, so the talk the cloud opened is hung up here.
    if (!target.isValid()
        || !running->stream->start(
            target, [token, talkId] { return checkTalk(token, talkId); },
            [this, serial](int reason) { endByItself(serial, reason); }, &error)) {
        VN_LOG_WARN(kTag, "device {}: no voice channel: {}", device.deviceId, error);
        hangUp(token, talkId);
        return PLAYER_TALK_FAILED;
    }
    const std::shared_ptr<vnmedia::TalkStream> stream = running->stream;
    // Both microphone callbacks hold the stream, so it stays alive for as long as the microphone
    // can call it.
    running->microphone = std::make_unique<vnmedia::MicrophoneCapture>(
        [stream](const std::int16_t* samples, int count) { stream->push(samples, count); },
        [stream] { stream->fail(vnmedia::TalkStream::kMicrophoneLost); });
    // close stops the stream and hangs up as well, so a failed microphone leaves no talk behind.
    if (!running->microphone->start(&error)) {
        VN_LOG_WARN(kTag, "device {}: talk without microphone: {}", device.deviceId, error);
        running->close();
        return PLAYER_TALK_NO_MICROPHONE;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An unchanged serial means no stop or end came since the start began, and the talk is
        // kept.
        if (serial == m_serial) {
            m_running = std::move(running);
            return 0;
        }
    }
    // A stop or the cloud's end came meanwhile.
    running->close();
    return PLAYER_TALK_FAILED;
}

bool PlayerTalk::stop()
{
    std::unique_ptr<Running> running;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Makes a start still under way fail at its final check, and makes a late endByItself of
        // the old talk return.
        ++m_serial;
        running = std::move(m_running);
        // A talk ending by itself finishes its report first, unless this stop comes from that report.
        if (m_endingThread != std::this_thread::get_id())
            m_endingDone.wait(lock, [this] { return m_ending == 0; });
    }
    // False when no talk was running; the wait above has still let any report in progress finish.
    if (!running)
        return false;
    // Closed outside the lock, because hanging up is a network call.
    running->close();
    return true;
}

void PlayerTalk::endByItself(std::uint64_t serial, int reason)
{
    std::unique_ptr<Running> running;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A stale serial means the talk was stopped or replaced, so its end is ignored.
        if (serial != m_serial)
            return;
        if (!m_running) {
            // Still starting: the start sees the end and fails.
            ++m_serial;
            return;
        }
        running = std::move(m_running);
        // The count and the thread let stop wait for this report, except when stop is called from
        // inside ended on this same thread.
        ++m_ending;
        m_endingThread = std::this_thread::get_id();
    }
    VN_LOG_INFO(kTag, "talk {} ended by itself", running->talkId);
    running->close();
    // A lost microphone has its own error; every other reason reads as the cloud ending the talk.
    running->ended(
        reason == vnmedia::TalkStream::kMicrophoneLost ? PLAYER_ERROR_TALK_MICROPHONE_LOST : PLAYER_ERROR_TALK_ENDED);
    // Destroyed before m_ending drops, so a waiting stop returns only after this Running is gone.
    running.reset();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_ending;
        m_endingThread = std::thread::id();
    }
    m_endingDone.notify_all();
}

} // namespace pel
