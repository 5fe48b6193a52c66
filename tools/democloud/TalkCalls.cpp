/*
 * Runs talk calls. Open starts a receiver with a fresh random SRTP key on a local port and
 * registers the call under a random id. Clients must keep calling alive, or a background thread
 * started in the constructor ends the call once it has been silent for 10 seconds. End stops the
 * receiver and logs how much arrived. Ended calls stay in the map, so describe reports all of
 * them. One mutex guards the map and every call's flags, while stopping a receiver happens outside
 * it.
 */
#include "TalkCalls.h"

#include "TalkReceiver.h"

#include <QDateTime>
#include <QDir>

#include <openssl/rand.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace democloud {

namespace {

// The same suite name goes to the receiver and back to the client, so both sides agree on it.
constexpr const char* kSuite = "AES_CM_128_HMAC_SHA1_80";
// Base64 turns these 30 bytes into the 40-character key that both the receiver and the client get.
constexpr int kKeyBytes = 30; // master key and salt
constexpr auto kSilenceLimit = std::chrono::seconds(10);

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count);
    return bytes;
}

// Device ids come from the client: only plain characters reach the file name.
QString fileSafe(const QString& text)
{
    // Example: "cam/01 é" becomes "cam_01__", with the result capped at 64 characters.
    QString safe;
    for (const QChar c : text)
        safe += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') ? c : QLatin1Char('_');
    return safe.left(64);
}

} // namespace

// Held by shared_ptr, so end can keep working on a call after releasing the lock.
struct TalkCalls::Call {
    QString id;
    QString device;
    QString file;
    TalkReceiver receiver;
    // Cleared only after the receiver has stopped.
    bool open = true;
    // Set under the lock before the receiver stops. A second end, or the reaper, then skips the
    // call, and alive reports false from that moment.
    bool ending = false; // the end has begun
    // Starts at creation, so a call that never receives an alive is ended about 10 seconds after
    // it opens.
    std::chrono::steady_clock::time_point lastSign = std::chrono::steady_clock::now();
};

TalkCalls::TalkCalls()
    : m_folder(QDir::current().filePath(QStringLiteral("talk")))
{
    // The reaper starts only after m_folder is set, and it locks m_mutex in every pass.
    m_reaper = std::thread(&TalkCalls::expire, this);
}

TalkCalls::~TalkCalls()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock so the reaper's wait predicate sees it. After the join, only endAll
        // ends the remaining calls.
        m_closing = true;
    }
    m_wake.notify_all();
    m_reaper.join();
    endAll("shut down");
}

void TalkCalls::setFolder(const QString& folder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_folder = folder;
}

QString TalkCalls::folder() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_folder;
}

QJsonObject TalkCalls::open(const QString& device)
{
    auto call = std::make_shared<Call>();
    // 8 random bytes give a 16-character hex id.
    call->id = QString::fromLatin1(randomBytes(8).toHex());
    call->device = device;
    // Read once under the lock, so a concurrent setFolder cannot split this call's paths between
    // two folders.
    const QString folder = this->folder();
    const QByteArray key = randomBytes(kKeyBytes).toBase64();
    // Named "<local time to the second>-<safe device>-<call id>.wav". The call id keeps two calls
    // to the same device in the same second apart.
    call->file = QDir(folder).filePath(
        QStringLiteral("%1-%2-%3.wav")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")), fileSafe(device), call->id));
    std::string error;
    // The folder is created on demand. On failure the call never enters the map and an empty
    // object is returned. An empty error means the folder could not be made.
    if (!QDir().mkpath(folder) || !call->receiver.start(call->file, kSuite, key.toStdString(), &error)) {
        std::printf("talk call to %s not opened: %s\n", qUtf8Printable(device),
            error.empty() ? "no talk folder" : error.c_str());
        std::fflush(stdout);
        return {};
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Listed only after the receiver started, so alive and describe never see a half-opened
        // call.
        m_calls[call->id] = call;
    }
    std::printf("talk call %s device %s: receiving on 127.0.0.1:%d into %s\n", qUtf8Printable(call->id),
        qUtf8Printable(device), call->receiver.port(), qUtf8Printable(call->file));
    std::fflush(stdout);
    return QJsonObject { { QStringLiteral("callId"), call->id },
        { QStringLiteral("mediaHost"), QStringLiteral("127.0.0.1") },
        { QStringLiteral("mediaPort"), call->receiver.port() }, { QStringLiteral("srtpSuite"), QLatin1String(kSuite) },
        { QStringLiteral("srtpKey"), QString::fromLatin1(key) } };
}

bool TalkCalls::alive(const QString& callId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_calls.find(callId);
    if (it == m_calls.end() || it->second->ending)
        return false;
    // This is the time the reaper compares against the 10-second limit.
    it->second->lastSign = std::chrono::steady_clock::now();
    return true;
}

bool TalkCalls::end(const QString& callId, const char* why)
{
    std::shared_ptr<Call> call;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_calls.find(callId);
        if (it == m_calls.end() || it->second->ending)
            return false;
        call = it->second;
        call->ending = true;
    }
    // Stopped outside the lock, so alive, describe and other calls' ends are not held up while it
    // stops.
    call->receiver.stop();
    {
        // Open until its file is complete, so that whoever sees it ended finds the whole file.
        std::lock_guard<std::mutex> lock(m_mutex);
        call->open = false;
    }
    // Bytes and seconds are read after stop, so they are the call's final totals.
    std::printf("talk call %s device %s ended (%s): %lld bytes, %.1f s received, kept in %s\n",
        qUtf8Printable(call->id), qUtf8Printable(call->device), why, static_cast<long long>(call->receiver.bytes()),
        call->receiver.seconds(), qUtf8Printable(call->file));
    std::fflush(stdout);
    return true;
}

void TalkCalls::endAll(const char* why)
{
    // Ids are gathered under the lock and ended outside it, because end takes the lock itself. A
    // call ended in between makes end simply return false.
    std::vector<QString> ids;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& [id, call] : m_calls)
            if (!call->ending)
                ids.push_back(id);
    }
    for (const QString& id : ids)
        end(id, why);
}

// Includes ended calls. bytes becomes a double because QJsonValue holds numbers as doubles.
QJsonArray TalkCalls::describe() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QJsonArray list;
    for (const auto& [id, call] : m_calls)
        list.append(QJsonObject { { QStringLiteral("callId"), id }, { QStringLiteral("device"), call->device },
            { QStringLiteral("file"), call->file }, { QStringLiteral("bytes"), double(call->receiver.bytes()) },
            { QStringLiteral("seconds"), call->receiver.seconds() }, { QStringLiteral("open"), call->open } });
    return list;
}

void TalkCalls::expire()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Wakes every second, or at once when m_closing is set, which leaves the loop.
    while (!m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_closing; })) {
        std::vector<QString> silent;
        for (const auto& [id, call] : m_calls)
            if (!call->ending && std::chrono::steady_clock::now() - call->lastSign > kSilenceLimit)
                silent.push_back(id);
        // Unlocked because end takes m_mutex itself, then relocked before the next wait.
        lock.unlock();
        for (const QString& id : silent)
            end(id, "the client stopped asking");
        lock.lock();
    }
}

} // namespace democloud
