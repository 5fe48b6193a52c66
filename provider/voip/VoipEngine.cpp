/*
 * Runs up to four calls through a cloud REST service. One engine, created by CreateEngine and
 * taken out by EngineDispose, holds the account, observers, trace settings and session slots
 * behind one mutex. Outgoing calls go from GetAvailableSessionSeq to Callout, which asks the
 * cloud, starts a TalkStream and opens the microphone; incoming calls come from
 * VoipOfferIncomingCall and are answered by Pickup. Microphones are switched and signalling
 * callbacks run on the engine's service thread. Calls end through Hangup, deregistration, or
 * dropCall when the TalkStream reports that the call ended.
 */
#include "VoipEngine.h"

#include "VoipAudioInput.h"
#include "provider/mediaengine/TalkStream.h"
#include "provider/sdkrest/SdkRest.h"
#include "provider/sdkrest/SdkServiceThread.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QThread>

#include <array>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <mutex>

namespace {

// Session numbers run from 0 to 3; validSession and every loop over sessions use this bound.
constexpr int kSessions = 4;
// Size of the caller's buffer that RegisterUser2IMSServerByVirtualAccount fills: at most 99
// characters plus a terminating zero.
constexpr int kOutSize = 100;
// How long a call's checks and hang-up wait for the cloud: a dropped call is told within a few seconds.
constexpr int kCallCheckTimeoutMs = 2000;

enum class CallState { Free, Ringing, Talking };

// One call slot, read and written under Engine::mutex; only the microphone's opening and stopping
// happen outside that lock, on the engine thread.
struct Session {
    CallState state = CallState::Free;
    bool reserved = false; // handed out by GetAvailableSessionSeq, not yet called
    std::string peer;
    std::string callId; // the cloud's name of an outgoing call
    std::unique_ptr<VoipAudioInput> microphone; // lives on the engine thread
    std::shared_ptr<vnmedia::TalkStream> talk; // where the microphone's sound goes
};

// Shared so that posted jobs keep the engine alive, while dropCall's weak pointer can find it
// gone.
struct Engine {
    std::unique_ptr<pel::SdkServiceThread> thread;
    // Held while an observer runs, so that replacing an observer waits for its running callback.
    // Recursive: an observer may replace itself from its own callback. Taken before `mutex`.
    std::recursive_mutex dispatch;
    std::mutex mutex;
    externalSignalingObserver* signaling = nullptr;
    externalMediaStatisticsObserver* statistics = nullptr;
    externalTraceCallback* trace = nullptr;
    int traceLevel = 0;
    std::unique_ptr<QFile> traceFile;
    int environment = 0;
    std::string account; // registered IMS account; empty when not registered
    // Keys from SetClientDefineConfig as given (-1 for the client type), and from
    // SetOptionValueWin shifted by 1000, each stored as text.
    std::map<int, std::string> options;
    std::array<Session, kSessions> sessions;
};

// Never destroyed: the engine may be disposed from other objects' destructors at process exit.
std::mutex& engineMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::shared_ptr<Engine>& engineSlot()
{
    static auto* slot = new std::shared_ptr<Engine>;
    return *slot;
}

std::shared_ptr<Engine> engine()
{
    // Returns a copy, so the caller's engine stays alive even if EngineDispose runs meanwhile.
    std::lock_guard<std::mutex> lock(engineMutex());
    return engineSlot();
}

void trace(Engine& e, int level, const std::string& text)
{
    externalTraceCallback* callback = nullptr;
    {
        std::lock_guard<std::mutex> lock(e.mutex);
        // With a filter of 1, failures traced at level 1 pass, while "registered" at level 3 is
        // dropped; the default filter 0 drops both.
        if (level > e.traceLevel)
            return;
        if (e.traceFile) {
            e.traceFile->write(QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' '
                + QByteArray::fromStdString(text) + '\n');
            e.traceFile->flush();
        }
        // The callback is copied and called after the lock is released, so it may itself call
        // functions that take e.mutex.
        callback = e.trace;
    }
    if (callback)
        callback->Print(level, "voip", text.c_str());
}

// Runs the job on the engine's thread with the signalling observer registered at that moment.
template <typename Job> void notify(const std::shared_ptr<Engine>& e, Job job)
{
    // The job holds the engine until it runs, and reads the observer only when it runs, so an
    // observer replaced before then is not called.
    e->thread->post([e, job] {
        std::lock_guard<std::recursive_mutex> calling(e->dispatch);
        externalSignalingObserver* observer = nullptr;
        {
            std::lock_guard<std::mutex> lock(e->mutex);
            observer = e->signaling;
        }
        if (observer)
            job(observer);
    });
}

// Opens (or closes, with open false) the session's microphone on the engine's thread.
bool switchMicrophone(const std::shared_ptr<Engine>& e, int session, bool open, std::string* error)
{
    // Runs on the engine thread; error and the captured values stay valid because a caller on
    // another thread waits for the result.
    auto work = [e, session, open, error] {
        std::unique_ptr<VoipAudioInput> microphone;
        {
            std::lock_guard<std::mutex> lock(e->mutex);
            // The old microphone is taken out under the lock and stopped outside it, so other
            // engine calls are not held up while it stops.
            microphone = std::move(e->sessions[session].microphone);
        }
        if (microphone)
            microphone->stop();
        microphone.reset();
        bool ok = true;
        if (open) {
            microphone = CreateVoipAudioInput();
            std::shared_ptr<vnmedia::TalkStream> talk;
            {
                std::lock_guard<std::mutex> lock(e->mutex);
                talk = e->sessions[session].talk;
            }
            // A session without a TalkStream, such as an incoming one, gets a microphone with no
            // sink set.
            if (talk) {
                microphone->setSink([talk](const std::int16_t* samples, int count) { talk->push(samples, count); });
                microphone->setLost([talk] { talk->fail(vnmedia::TalkStream::kMicrophoneLost); });
            }
            ok = microphone->start(error);
            if (!ok)
                microphone.reset();
        }
        // Stores the new microphone, or nothing when open was false or start failed.
        std::lock_guard<std::mutex> lock(e->mutex);
        e->sessions[session].microphone = std::move(microphone);
        return ok;
    };
    // Closing a session that has no microphone needs no trip to the engine thread.
    if (!open) {
        std::lock_guard<std::mutex> lock(e->mutex);
        if (!e->sessions[session].microphone)
            return true;
    }
    // Observers may hang up or pick up from their callbacks, which already run on the engine's thread.
    if (QThread::currentThread() == e->thread->context()->thread())
        return work();
    std::promise<bool> done;
    std::future<bool> result = done.get_future();
    // Posting and then waiting from the engine thread itself would wait forever, which the check
    // above avoids. work and done are taken by reference because result.get() blocks until the job
    // has run.
    e->thread->post([&work, &done] { done.set_value(work()); });
    return result.get();
}

bool validSession(int session)
{
    return session >= 0 && session < kSessions;
}

int cloudResult(const pel::SdkRestReply& reply)
{
    const int code = pel::SdkRestResult(reply);
    // Lets callers tell an unanswered request (kVoipNoReply) from any non-zero code the cloud
    // returned (kVoipRefused).
    if (code == pel::kSdkRequestFailed)
        return kVoipNoReply;
    return code == 0 ? kVoipOk : kVoipRefused;
}

// Ends the session here: the microphone first, then its sound's channel. Returns the cloud's call id.
std::string endSession(const std::shared_ptr<Engine>& e, int session)
{
    // The microphone closes before the TalkStream stops, so no samples are pushed into a stopped
    // stream.
    switchMicrophone(e, session, false, nullptr);
    std::shared_ptr<vnmedia::TalkStream> talk;
    std::string callId;
    {
        std::lock_guard<std::mutex> lock(e->mutex);
        Session& s = e->sessions[session];
        s.state = CallState::Free;
        s.reserved = false;
        s.peer.clear();
        // Emptying the call id also makes pending dropCall jobs for this call find a mismatch and
        // do nothing.
        callId = std::move(s.callId);
        s.callId.clear();
        talk = std::move(s.talk);
    }
    if (talk)
        talk->stop();
    return callId;
}

QJsonObject callBody(const std::string& account, const std::string& callId)
{
    return QJsonObject { { QStringLiteral("account"), QString::fromStdString(account) },
        { QStringLiteral("callId"), QString::fromStdString(callId) } };
}

void hangUpAtCloud(const std::string& account, const std::string& callId)
{
    // Incoming calls, and outgoing calls that never got a call id, have nothing to hang up at the
    // cloud.
    if (!callId.empty())
        pel::SdkRestCall(
            "POST", QStringLiteral("v1/voip/hangup"), callBody(account, callId), std::string(), kCallCheckTimeoutMs);
}

// A call that the cloud ended, refused to go on with, or whose sound could not be captured or sent:
// ended here and told to the observer, unless it ended otherwise meanwhile.
void dropCall(const std::weak_ptr<Engine>& weak, int session, const std::string& callId, int reason)
{
    // The weak pointer lets a TalkStream report without keeping the engine alive; after
    // EngineDispose, or once the thread is gone, the report is dropped.
    const std::shared_ptr<Engine> e = weak.lock();
    if (!e || !e->thread)
        return;
    int result = reason;
    if (reason == vnmedia::TalkStream::kMediaFailed)
        result = kVoipMediaFailed;
    else if (reason == vnmedia::TalkStream::kMicrophoneLost)
        result = kVoipNoMicrophone;
    // The cloud still holds a call that failed on this side: it hears the hang-up.
    const bool failedHere
        = reason == vnmedia::TalkStream::kMediaFailed || reason == vnmedia::TalkStream::kMicrophoneLost;
    e->thread->post([e, session, callId, result, failedHere] {
        std::string peer;
        std::string account;
        {
            std::lock_guard<std::mutex> lock(e->mutex);
            // A slot that was ended or reused since the report holds another call id, so the stale
            // report is ignored.
            if (e->sessions[session].callId != callId)
                return;
            peer = e->sessions[session].peer;
            account = e->account;
        }
        trace(*e, 1, "call dropped: " + std::to_string(result));
        // The call ends locally first; the cloud is told only for failures on this side, and then
        // the observer hears OnRecvHangup.
        endSession(e, session);
        if (failedHere)
            hangUpAtCloud(account, callId);
        notify(e, [session, peer, result](externalSignalingObserver* o) {
            o->OnRecvHangup(session, result, peer.c_str(), 0, 0);
        });
    });
}

// Opens the channel that carries the call's sound; kVoipOk, or why not.
int openTalk(const std::shared_ptr<Engine>& e, int session, const std::string& account, const std::string& callId,
    const QJsonObject& reply)
{
    const vnmedia::TalkTarget target = vnmedia::TalkTarget::fromReply(reply);
    auto talk = std::make_shared<vnmedia::TalkStream>();
    // Passed to the TalkStream as its way to ask the cloud whether the call is alive, waiting at
    // most kCallCheckTimeoutMs.
    auto check = [account, callId] {
        return cloudResult(pel::SdkRestCall(
            "POST", QStringLiteral("v1/voip/alive"), callBody(account, callId), std::string(), kCallCheckTimeoutMs));
    };
    std::weak_ptr<Engine> weak = e;
    auto ended = [weak, session, callId](int reason) { dropCall(weak, session, callId, reason); };
    // Explains the failure when the call id is empty or the target is invalid; start may set its
    // own reason instead.
    std::string error = "the call's reply names no media channel";
    if (callId.empty() || !target.isValid() || !talk->start(target, check, ended, &error)) {
        trace(*e, 1, "call without media channel: " + error);
        return kVoipMediaFailed;
    }
    // Call id and stream are stored only after the stream has started, so from then on dropCall
    // can match the id.
    std::lock_guard<std::mutex> lock(e->mutex);
    e->sessions[session].callId = callId;
    e->sessions[session].talk = std::move(talk);
    return kVoipOk;
}

} // namespace

int CreateEngine()
{
    std::lock_guard<std::mutex> lock(engineMutex());
    std::shared_ptr<Engine>& slot = engineSlot();
    // A second CreateEngine keeps the running engine and still returns kVoipOk.
    if (!slot) {
        slot = std::make_shared<Engine>();
        slot->thread = std::make_unique<pel::SdkServiceThread>("voip");
    }
    return kVoipOk;
}

void EngineDispose()
{
    std::shared_ptr<Engine> e;
    {
        std::lock_guard<std::mutex> lock(engineMutex());
        // Taking the engine out of the slot first makes every later call see no engine, while this
        // copy lives until its sessions end.
        e = std::move(engineSlot());
    }
    if (!e)
        return;
    // Sessions end before the thread is reset, because closing a microphone runs on that thread;
    // no hang-up is sent to the cloud here.
    for (int session = 0; session < kSessions; ++session)
        endSession(e, session);
    e->thread.reset();
}

void SetUserClientType(int type)
{
    SetClientDefineConfig(-1, type);
}

void SetClientDefineConfig(int key, int value)
{
    if (auto e = engine()) {
        std::lock_guard<std::mutex> lock(e->mutex);
        e->options[key] = std::to_string(value);
    }
}

int SetOptionValueWin(int option, const char* value)
{
    auto e = engine();
    if (!e)
        return kVoipNotCreated;
    std::lock_guard<std::mutex> lock(e->mutex);
    // Shifted by 1000, so option 5 is stored as key 1005 and does not meet SetClientDefineConfig's
    // key 5; a null value is stored as empty text.
    e->options[1000 + option] = value ? value : "";
    return kVoipOk;
}

void SetTraceFilter(int level)
{
    if (auto e = engine()) {
        std::lock_guard<std::mutex> lock(e->mutex);
        e->traceLevel = level;
    }
}

bool SetTraceFile(const char* folder, bool append)
{
    auto e = engine();
    // Creates the folder if needed; any failure leaves the earlier trace file in use.
    if (!e || !folder || !*folder || !QDir().mkpath(QFile::decodeName(folder)))
        return false;
    auto file = std::make_unique<QFile>(QDir(QFile::decodeName(folder)).filePath(QStringLiteral("voip_trace.log")));
    if (!file->open(QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate)))
        return false;
    std::lock_guard<std::mutex> lock(e->mutex);
    e->traceFile = std::move(file);
    return true;
}

void RegisterTraceCallback(externalTraceCallback* callback)
{
    if (auto e = engine()) {
        std::lock_guard<std::mutex> lock(e->mutex);
        e->trace = callback;
    }
}

void RegisterSignalingObserver(externalSignalingObserver* observer)
{
    if (auto e = engine()) {
        // Waits for any signalling callback that is running; once this returns, the old observer
        // is not called again.
        std::lock_guard<std::recursive_mutex> calling(e->dispatch);
        std::lock_guard<std::mutex> lock(e->mutex);
        e->signaling = observer;
    }
}

void DeregisterSignalingObserver()
{
    RegisterSignalingObserver(nullptr);
}

void RegisterMediaStatisticsObserver(externalMediaStatisticsObserver* observer)
{
    if (auto e = engine()) {
        std::lock_guard<std::mutex> lock(e->mutex);
        e->statistics = observer;
    }
}

void DeregisterMediaStatisticsObserver()
{
    RegisterMediaStatisticsObserver(nullptr);
}

void setImsDevelopEnvironment(int environment)
{
    if (auto e = engine()) {
        std::lock_guard<std::mutex> lock(e->mutex);
        e->environment = environment;
    }
}

int RegisterUser2IMSServerByVirtualAccount(const char* account, const char* appKey, const char* appSecret, char* out)
{
    auto e = engine();
    if (!e)
        return kVoipNotCreated;
    // appKey and appSecret may be empty, only null is refused; out must hold kOutSize bytes.
    if (!account || !*account || !appKey || !appSecret || !out)
        return kVoipBadArgument;
    // Zeroed first, so out holds an empty string on every failure after this point.
    std::memset(out, 0, kOutSize);
    int environment = 0;
    {
        std::lock_guard<std::mutex> lock(e->mutex);
        environment = e->environment;
    }
    const QJsonObject body { { QStringLiteral("account"), QString::fromUtf8(account) },
        { QStringLiteral("appKey"), QString::fromUtf8(appKey) },
        { QStringLiteral("appSecret"), QString::fromUtf8(appSecret) }, { QStringLiteral("environment"), environment } };
    // Four arguments, so SdkRestCall's default timeout applies.
    const pel::SdkRestReply reply = pel::SdkRestCall("POST", QStringLiteral("v1/voip/register"), body, std::string());
    const int result = cloudResult(reply);
    const std::string name(account);
    if (result != kVoipOk) {
        trace(*e, 1, "register refused: " + std::to_string(result));
        // A failure is reported both as the return value and to the observer on the engine thread.
        notify(e,
            [name, result](externalSignalingObserver* o) { o->OnUserLoginFailedFromIMSServer(name.c_str(), result); });
        return result;
    }
    const QByteArray imsUser = reply.data.value(QStringLiteral("imsUser")).toString().toUtf8();
    // Copies at most 99 bytes and the zeroed last byte ends the string: a 150-byte name yields its
    // first 99 bytes.
    std::strncpy(out, imsUser.constData(), kOutSize - 1);
    {
        std::lock_guard<std::mutex> lock(e->mutex);
        // Set only after the cloud accepted the account; a later successful registration replaces
        // it.
        e->account = name;
    }
    trace(*e, 3, "registered");
    notify(e, [name](externalSignalingObserver* o) { o->OnUserLoginSucceedFromIMSServer(name.c_str()); });
    return kVoipOk;
}

int DeregisterUserFromIMSServer()
{
    auto e = engine();
    if (!e)
        return kVoipNotCreated;
    std::string account;
    {
        std::lock_guard<std::mutex> lock(e->mutex);
        account = e->account;
    }
    // Every slot is ended, ringing or not, and each one holding a call id is hung up at the cloud
    // under the current account.
    for (int session = 0; session < kSessions; ++session)
        hangUpAtCloud(account, endSession(e, session));
    std::lock_guard<std::mutex> lock(e->mutex);
    // Sessions end even when no account was registered; in that case kVoipNotRegistered is
    // returned and no logout is announced.
    const bool was = !e->account.empty();
    e->account.clear();
    if (was)
        notify(e, [](externalSignalingObserver* o) { o->OnUserLogoutSuccessFromIMSServer(); });
    return was ? kVoipOk : kVoipNotRegistered;
}

int getBoxNum(const char* appKey, const char* appSecret, const char* productId, std::string& out)
{
    out.clear();
    auto e = engine();
    if (!e)
        return kVoipNotCreated;
    if (!appKey || !appSecret || !productId || !*productId)
        return kVoipBadArgument;
    const QJsonObject body { { QStringLiteral("appKey"), QString::fromUtf8(appKey) },
        { QStringLiteral("appSecret"), QString::fromUtf8(appSecret) },
        { QStringLiteral("productId"), QString::fromUtf8(productId) } };
    const pel::SdkRestReply reply = pel::SdkRestCall("POST", QStringLiteral("v1/voip/boxnum"), body, std::string());
    const int result = cloudResult(reply);
    if (result != kVoipOk)
        return result;
    out = reply.data.value(QStringLiteral("boxNum")).toString().toStdString();
    // A box number is what success means here.
    return out.empty() ? kVoipRefused : kVoipOk;
}

int GetAvailableSessionSeq()
{
    auto e = engine();
    if (!e)
        return kVoipNotCreated;
    std::lock_guard<std::mutex> lock(e->mutex);
    for (int session = 0; session < kSessions; ++session) {
        Session& s = e->sessions[session];
        // The reserved flag keeps two callers from getting the same slot before either calls it;
        // the first free slot wins, e.g. slot 1 when slot 0 is ringing.
        if (s.state == CallState::Free && !s.reserved) {
            s.reserved = true;
            return session;
        }
    }
    return kVoipBadSession;
}

int Callout(int session, const char* number, int ringSeconds)
{
    auto e = engine();
    if (!e)
        return kVoipNotCreated;
    if (!validSession(session) || !number || !*number || ringSeconds <= 0)
        return kVoipBadArgument;
    std::string account;
    {
        std::lock_guard<std::mutex> lock(e->mutex);
        account = e->account;
        // The check and the claim happen under one lock, so two Callouts on one session cannot
        // both pass; a reserved slot passes because its state is still Free.
        if (e->sessions[session].state != CallState::Free)
            return kVoipBadSession;
        e->sessions[session].state = CallState::Ringing;
        e->sessions[session].peer = number;
    }
    // Not registered: the slot just claimed, and its reservation, are released.
    if (account.empty()) {
        endSession(e, session);
        return kVoipNotRegistered;
    }
    const std::string called(number);
    // The observer hears the ring before the cloud is asked; that request may block the caller for
    // the whole ring time.
    notify(e, [session, called](externalSignalingObserver* o) { o->OnRecvRing(session, called.c_str()); });
    const QJsonObject body { { QStringLiteral("account"), QString::fromStdString(account) },
        { QStringLiteral("number"), QString::fromUtf8(number) } };
    // The ring time is capped at 60 s: 90 gives a 60000 ms wait, 20 gives 20000 ms.
    const pel::SdkRestReply reply
        = pel::SdkRestCall("POST", QStringLiteral("v1/voip/call"), body, std::string(), qMin(ringSeconds, 60) * 1000);
    const int result = cloudResult(reply);
    if (result != kVoipOk) {
        trace(*e, 1, "call refused: " + std::to_string(result));
        endSession(e, session);
        return result;
    }
    const std::string callId = reply.data.value(QStringLiteral("callId")).toString().toStdString();
    // openTalk failed and stored no call id, so the hang-up uses the id taken from the reply.
    if (const int media = openTalk(e, session, account, callId, reply.data)) {
        hangUpAtCloud(account, callId);
        endSession(e, session);
        return media;
    }
    std::string error;
    if (!switchMicrophone(e, session, true, &error)) {
        trace(*e, 1, "call without microphone: " + error);
        // The call id is stored in the session by now, so endSession returns it for the hang-up.
        hangUpAtCloud(account, endSession(e, session));
        return kVoipNoMicrophone;
    }
    bool dropped = false;
    {
        std::lock_guard<std::mutex> lock(e->mutex);
        // The cloud may have ended the call while the microphone opened.
        dropped = e->sessions[session].callId != callId;
        if (!dropped)
            e->sessions[session].state = CallState::Talking;
    }
    if (dropped) {
        // dropCall has already ended the session and told the observer; only the microphone opened
        // for the ended call may remain to close.
        switchMicrophone(e, session, false, nullptr);
        return kVoipNoReply;
    }
    const std::string peer(number);
    notify(e, [session, peer](externalSignalingObserver* o) { o->OnRecvAnswer(session, peer.c_str()); });
    return kVoipOk;
}

namespace {

// kVoipOk when the engine runs and the session is ringing (or, with ringingOnly false, in any call).
int checkSession(const std::shared_ptr<Engine>& e, int session, bool ringingOnly)
{
    if (!e)
        return kVoipNotCreated;
    if (!validSession(session))
        return kVoipBadSession;
    std::lock_guard<std::mutex> lock(e->mutex);
    const CallState state = e->sessions[session].state;
    // Hangup accepts a ringing or a talking session, Pickup only a ringing one.
    return (ringingOnly ? state == CallState::Ringing : state != CallState::Free) ? kVoipOk : kVoipBadSession;
}

} // namespace

int Hangup(int session)
{
    auto e = engine();
    if (const int check = checkSession(e, session, false))
        return check;
    std::string account;
    {
        std::lock_guard<std::mutex> lock(e->mutex);
        account = e->account;
    }
    // The session ends locally before the cloud hears the hang-up; the callbacks follow on the
    // engine thread even when there was no call id to send.
    hangUpAtCloud(account, endSession(e, session));
    notify(e, [session](externalSignalingObserver* o) {
        o->OnRecvHangupAck(session);
        o->OnHangupEnd(session);
    });
    return kVoipOk;
}

int Pickup(int session)
{
    auto e = engine();
    if (const int check = checkSession(e, session, true))
        return check;
    std::string error;
    // On failure the session stays ringing, so it can be picked up again or hung up.
    if (!switchMicrophone(e, session, true, &error)) {
        trace(*e, 1, "pick-up without microphone: " + error);
        return kVoipNoMicrophone;
    }
    std::lock_guard<std::mutex> lock(e->mutex);
    e->sessions[session].state = CallState::Talking;
    return kVoipOk;
}

int UploadFile(const char* path)
{
    auto e = engine();
    if (!e)
        return kVoipNotCreated;
    if (!path || !*path)
        return kVoipBadArgument;
    std::string account;
    {
        std::lock_guard<std::mutex> lock(e->mutex);
        account = e->account;
    }
    if (account.empty())
        return kVoipNotRegistered;
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kVoipMaxUploadBytes)
        return kVoipBadArgument;
    // Reads one byte beyond the limit, so a file that grew after the size check is refused too.
    const QByteArray content = file.read(kVoipMaxUploadBytes + 1);
    if (content.size() > kVoipMaxUploadBytes)
        return kVoipBadArgument;
    const QJsonObject body { { QStringLiteral("account"), QString::fromStdString(account) },
        { QStringLiteral("name"), QFileInfo(file).fileName() },
        { QStringLiteral("content"), QString::fromLatin1(content.toBase64()) } };
    const int result = cloudResult(pel::SdkRestCall("POST", QStringLiteral("v1/voip/log"), body, std::string()));
    trace(*e, 3, "log upload: " + std::to_string(result));
    return result;
}

int VoipOfferIncomingCall(const char* caller, int autoAnswer)
{
    auto e = engine();
    if (!e)
        return kVoipNotCreated;
    // Reserves a slot as a Callout caller would; any negative result is passed back as the error.
    int session = GetAvailableSessionSeq();
    if (session < 0)
        return session;
    const std::string from(caller ? caller : "");
    std::string callee;
    {
        std::lock_guard<std::mutex> lock(e->mutex);
        // No call id and no TalkStream are set, so a later hang-up sends nothing to the cloud.
        e->sessions[session].state = CallState::Ringing;
        e->sessions[session].peer = from;
        callee = e->account;
    }
    notify(e, [session, from, callee, autoAnswer](externalSignalingObserver* o) {
        o->OnRecvCall(session, from.c_str(), callee.c_str(), 1, 0, autoAnswer, 0);
    });
    return session;
}

bool VoipSessionTalking(int session)
{
    auto e = engine();
    if (!e || !validSession(session))
        return false;
    std::lock_guard<std::mutex> lock(e->mutex);
    // Both conditions are needed: the state turns to Talking only after the microphone opens, and
    // ending a call clears both.
    return e->sessions[session].state == CallState::Talking && e->sessions[session].microphone;
}

bool VoipSessionOpen(int session)
{
    auto e = engine();
    if (!e || !validSession(session))
        return false;
    std::lock_guard<std::mutex> lock(e->mutex);
    return e->sessions[session].state != CallState::Free;
}
