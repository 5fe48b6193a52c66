/*
 * Wraps the voice engine as a singleton. The constructor starts the engine once, login registers a
 * virtual account, callout places a call and remembers the number dialled, and the engine's
 * observer callbacks answer or refuse calls. Sessions live in two atomics that hold -1 when no
 * call is held, so the UI thread and the engine's callback thread can each read and clear them.
 * The called number is kept under m_numberMutex, and it is the only caller whose incoming call is
 * picked up. Keys and secrets are read from local config.
 */
#include "VoIPIntegrateMgr.h"

#include "MediaModule.h"
#include "cloud/ZRHttpData.h"
#include "provider/logbase/AppPaths.h"
#include "provider/logbase/LogBase.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "provider/voip/VoipEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <string>

using namespace mediamodule;

namespace {

// Appended to a box number to form a device's call number, and stripped again when callers are
// compared.
const char* const kTalkSuffix = "_ims_Talk";

// Reads a string from local config, passing fallback as the default value.
QString setting(const char* key, const char* fallback)
{
    return Base::CSingleton<VnLocalConfig>::Instance().GetString(QLatin1String(key), QLatin1String(fallback));
}

QString imsAppKey()
{
    return setting("voipImsAppKey", "devvoipims0key01");
}

QString imsAppSecret()
{
    return setting("voipImsAppSecret", "devvoipims0sec01");
}

// Removes one trailing suffix only: "123_ims_Talk" gives "123", and "123" is returned unchanged.
QString withoutTalkSuffix(QString number)
{
    if (number.endsWith(QLatin1String(kTalkSuffix)))
        number.chop(int(qstrlen(kTalkSuffix)));
    return number;
}

} // namespace

VoIPIntegrateMgr::VoIPIntegrateMgr()
{
    Init();
}

VoIPIntegrateMgr::~VoIPIntegrateMgr()
{
    shutdown();
}

bool VoIPIntegrateMgr::Init()
{
    // exchange lets the body run once; any later call returns true without touching the engine.
    if (m_initialised.exchange(true))
        return true;
    CreateEngine();
    SetUserClientType(3);
    SetClientDefineConfig(0, 1);
    SetClientDefineConfig(1, 1);
    RegisterSignalingObserver(this);
    SetTraceFilter(6);
    RegisterTraceCallback(this);
    // The trace file is named voip inside the log folder; its result is only logged, and Init
    // returns true regardless.
    const bool traced
        = SetTraceFile(QFile::encodeName(QDir(Base::GetLogPath()).filePath(QStringLiteral("voip"))), true);
    VN_LOG_DEBUG(kTag, "voip trace file set: {}", traced);
    VN_LOG_INFO(kTag, "Init finish");
    return true;
}

int VoIPIntegrateMgr::login(const QString& appKey, const QString& appSecret, const QString& account)
{
    // An existing login returns 1, not 0, so callers can tell it from a fresh registration.
    if (m_loggedIn.load()) {
        VN_LOG_INFO(kTag, "login is finished");
        return 1;
    }
    RegisterSignalingObserver(this);
    RegisterMediaStatisticsObserver(this);
    // The online platform selects environment 0, any other selects 1.
    const int environment = Base::CSingleton<VnLocalConfig>::Instance().IsOnlinePlatForm() ? 0 : 1;
    setImsDevelopEnvironment(environment);
    // The engine writes the IMS user name into this zeroed 100-byte buffer.
    char imsUser[100] = {};
    const int r = RegisterUser2IMSServerByVirtualAccount(account.toLocal8Bit().constData(),
        appKey.toLocal8Bit().constData(), appSecret.toLocal8Bit().constData(), imsUser);
    // The key and secret stay out of the log.
    VN_LOG_INFO(kTag, "{},{},{},{},{}", Base::MaskSecret(account), environment, r,
        Base::MaskSecret(QString::fromLocal8Bit(imsUser)), m_loginSettleMs.load());
    // Sleeps the settle time on the caller's thread; a negative setting counts as 0.
    QThread::msleep(unsigned(qMax(0, m_loginSettleMs.load())));
    // A refused registration is not remembered as a login, so the next talk tries again.
    m_loggedIn = r == 0;
    VN_LOG_INFO(kTag, "login finish");
    return r;
}

void VoIPIntegrateMgr::logout()
{
    // exchange reads and clears each session in one step, so any path that also takes the slot
    // this way will not see it again.
    const int incoming = m_incomingSession.exchange(-1);
    if (incoming >= 0)
        Hangup(incoming);
    const int outgoing = m_outgoingSession.exchange(-1);
    if (outgoing >= 0)
        Hangup(outgoing);
    // The signalling observer is registered again after deregistration, so call callbacks still
    // arrive while logged out.
    DeregisterSignalingObserver();
    DeregisterMediaStatisticsObserver();
    DeregisterUserFromIMSServer();
    RegisterSignalingObserver(this);
    m_loggedIn = false;
    {
        QMutexLocker lock(&m_numberMutex);
        m_calledNumber.clear();
    }
    VN_LOG_INFO(kTag, "logout");
}

void VoIPIntegrateMgr::shutdown()
{
    if (m_loggedIn.load())
        logout();
    DeregisterSignalingObserver();
    DeregisterMediaStatisticsObserver();
    RegisterTraceCallback(nullptr);
    EngineDispose();
}

QString VoIPIntegrateMgr::getBoxNumber(const QString& productId)
{
    std::string box;
    // Uses the IMS key and secret from config, not the registration pair given to login.
    const int n = getBoxNum(imsAppKey().toLocal8Bit().constData(), imsAppSecret().toLocal8Bit().constData(),
        productId.toLocal8Bit().constData(), box);
    // An empty result or a negative return gives an empty QString.
    if (box.empty() || n < 0) {
        VN_LOG_ERROR(kTag, "getBoxNumber error!nRet:{}, strBoxNumber:{}", n, box);
        return QString();
    }
    return QString::fromStdString(box) + QLatin1String(kTalkSuffix);
}

int VoIPIntegrateMgr::callout(const QString& number)
{
    if (!m_loggedIn.load())
        return -1;
    // A negative sequence is returned unchanged as the error.
    const int s = GetAvailableSessionSeq();
    if (s < 0) {
        VN_LOG_ERROR(kTag, "GetAvailableSessionSeq:{}", s);
        return s;
    }
    m_outgoingSession = s;
    {
        QMutexLocker lock(&m_numberMutex);
        // The number is stored before dialling, so a call back that arrives during Callout already
        // matches it.
        m_calledNumber = number;
    }
    VN_LOG_INFO(kTag, "callout session:{},strNumber{}", s, Base::MaskSecret(number.toStdString()));
    const int r = Callout(s, number.toLocal8Bit().constData(), 20);
    // On failure the slot is cleared only if it still holds s; a session stored there meanwhile by
    // another path is kept.
    if (r != 0) {
        int placed = s;
        m_outgoingSession.compare_exchange_strong(placed, -1);
    }
    return r;
}

int VoIPIntegrateMgr::callHangup()
{
    const int session = m_outgoingSession.load();
    if (session < 0 || !m_loggedIn.load())
        return -1;
    const int r = Hangup(session);
    m_outgoingSession = -1;
    VN_LOG_INFO(kTag, "Hangup session:{}", session);
    // Returns 0 on success and 1 on any engine failure; -1 means there was no call or no login.
    return r == 0 ? 0 : 1;
}

int VoIPIntegrateMgr::uploadFile(const QString& logPath)
{
    if (logPath.isEmpty()) {
        VN_LOG_INFO(kTag, "logPath is empty");
        return kVoipBadArgument;
    }
    // Only the client's own logs leave the computer this way.
    const QString folder = QDir(Base::GetLogPath()).canonicalPath();
    const QString file = QFileInfo(logPath).canonicalFilePath();
    if (folder.isEmpty() || !file.startsWith(folder + QLatin1Char('/'))) {
        VN_LOG_WARN(kTag, "refused to upload a file outside the log folder: {}", logPath);
        return kVoipBadArgument;
    }
    return UploadFile(QFile::encodeName(file).constData());
}

int VoIPIntegrateMgr::hangupIncoming()
{
    const int session = m_incomingSession.exchange(-1);
    if (session < 0)
        return -1;
    return Hangup(session) == 0 ? 0 : 1;
}

void VoIPIntegrateMgr::OnRecvCall(
    int session, const char* caller, const char* callee, int audio, int video, int autoAnswer, int reserved)
{
    const QString from = QString::fromLocal8Bit(caller ? caller : "");
    VN_LOG_INFO(kTag, "{},{},{},{},{},{},{}", session, Base::MaskSecret(from.toStdString()),
        Base::MaskSecret(std::string(callee ? callee : "")), audio, video, autoAnswer, reserved);
    QString called;
    {
        QMutexLocker lock(&m_numberMutex);
        called = m_calledNumber;
    }
    // Only the device this client called may call back; anyone else would open the microphone.
    const bool expected = !called.isEmpty() && !from.isEmpty()
        && (from == called || withoutTalkSuffix(from) == withoutTalkSuffix(called));
    // A call with autoAnswer 0 is refused even from the expected party.
    if (!expected || autoAnswer == 0) {
        VN_LOG_WARN(kTag, "refused incoming call from {} on session {}", Base::MaskSecret(from.toStdString()), session);
        Hangup(session);
        return;
    }
    const int old = m_incomingSession.load();
    // A previous incoming call on another session is hung up, so only one is held.
    if (old >= 0 && old != session)
        Hangup(old);
    SetOptionValueWin(33, "1");
    // The session is recorded only when Pickup returns 0, but signalRecvCall is emitted either
    // way.
    if (Pickup(session) == 0)
        m_incomingSession = session;
    emit signalRecvCall();
}

void VoIPIntegrateMgr::OnRecvHangup(int session, int reason, const char* number, int direction, int reserved)
{
    VN_LOG_INFO(kTag, "{},{},{},{},{}", session, reason, Base::MaskSecret(std::string(number ? number : "")), direction,
        reserved);
    // A local hang-up has cleared the session already; only a call ended from afar is told.
    int placed = session;
    // Matches only while the outgoing slot still holds this session; after a local callHangup the
    // slot is -1, so ours is false.
    const bool ours = session >= 0 && m_outgoingSession.compare_exchange_strong(placed, -1);
    if (session != -1)
        Hangup(session);
    if (ours)
        emit signalCallEnded(session, reason);
    // signalNetError is emitted for every hang-up received, ours or not.
    emit signalNetError();
}

void VoIPIntegrateMgr::Print(int level, const char* module, const char* text)
{
    VN_LOG_INFO(kTag, "{},{},{}", level, module ? module : "", text ? text : "");
}

int VoIPAccountLogin()
{
    // Uses the registration key and secret, not the IMS pair of getBoxNumber; the account is the
    // logged-in phone.
    return Base::CSingleton<VoIPIntegrateMgr>::Instance().login(setting("voipRegisterAppKey", "devvoipreg0key01"),
        setting("voipRegisterAppSecret", "devvoipreg0sec01"), Base::CSingleton<ZRHttpData>::Instance().phone());
}
