// The main window's side of the push link: the companion process, the
// messages it forwards and the cloud's request to log in again.
#include "VornVmsClient.h"

#include "CTitleWidget.h"
#include "PushLinkDownNotice.h"
#include "PushUnavailableNotice.h"

#include "cloud/ZRHttpData.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/CloudAnswers.h"
#include "foundation/VmsCtrlStatus.h"
#include "foundation/ZRTools.h"
#include "notices/FireAlarmInfos.h"
#include "provider/ipc/IpcLibrary.h"
#include "provider/logbase/AppPaths.h"
#include "provider/logbase/LogBase.h"
#include "provider/logbase/LogThrottle.h"
#include "provider/push/VnGrpc.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "storeclient/DigitalStoreManager.h"
#include "uikit/CommonUIProxy.h"
#include "webimage/MemberInfoModel.h"

#include <QJsonDocument>
#include <QTimer>

#include <algorithm>

namespace {

constexpr char kTag[] = "Dud";
constexpr char kCompanion[] = "RozizuroVivivEded.exe";
constexpr int kLongestRestartDelayMs = 60 * 1000;
constexpr int kReloginCodes[] = { 1011, 1014 };

CSignalCtrlMsg& hub()
{
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

// Every line a push writes passes here: a flood of pushes writes a few lines a second.
LogThrottle& pushLog()
{
    static LogThrottle throttle(20, 1000);
    return throttle;
}

bool loggedIn()
{
    return Base::CSingleton<VmsCtrlStatus>::Instance().loggedIn;
}

} // namespace

void VornVmsClient::initPushLink()
{
    IPC::IPC_Init(IPC::IPC_MODULE_PUSH, Base::GetTargetSuffixName().toStdString(), 0);
    IPC::IPC_SetMsgCallback(&VornVmsClient::NotifyMsgCallback, this);
    IPC::IPC_SetTimeoutCallback(&VornVmsClient::timeoutCallback, this);
    connect(this, &VornVmsClient::signalRecvSubProcessMsg, this, &VornVmsClient::slotRecvSubProcessMsg);
    connect(this, &VornVmsClient::signalSubProcessExit, this, &VornVmsClient::slotSubProcessExit);
    connect(this, &VornVmsClient::signalLoginSucc, this, &VornVmsClient::slotLoginSucc);
    connect(&hub(), &CSignalCtrlMsg::signalNetworkResultCode, this, &VornVmsClient::onRivuzuNetworkResultCode);
    connect(&CloudAnswers::instance(), &CloudAnswers::answered, this, &VornVmsClient::reopenPushLinkNow);
    m_pushUnavailable = new PushUnavailableNotice(this);
    m_pushLinkDown = new PushLinkDownNotice(this);
    connect(&hub(), &CSignalCtrlMsg::signalLogout, m_pushLinkDown, &PushLinkDownNotice::up);
    m_pushRestart = new QTimer(this);
    m_pushRestart->setSingleShot(true);
    connect(m_pushRestart, &QTimer::timeout, this, [this] {
        if (loggedIn())
            startPushProcess();
    });
}

void VornVmsClient::startPushProcess()
{
    const ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
    const QJsonObject request { { QStringLiteral("processName"), Base::GetTargetSuffixName() },
        { QStringLiteral("processId"), 0 },
        { QStringLiteral("online"), Base::CSingleton<VnLocalConfig>::Instance().IsOnlinePlatForm() },
        { QStringLiteral("userName"), login.phone() },
        // The push stream is the account's own: it opens with the session's token.
        { QStringLiteral("token"), login.token() } };
    const QByteArray text = QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)).toLocal8Bit();
    m_sincePushStart.start();
    IPC::IPC_StartProcess(kCompanion, text.toStdString(), 0);
}

void VornVmsClient::reopenPushLinkNow()
{
    // Pushed alarms wait for no pause once the cloud is back; a companion that keeps failing
    // while the cloud answers is still not started in a loop.
    if (!m_pushRestart->isActive() || !loggedIn() || m_sincePushStart.elapsed() < kEarliestReopenMs)
        return;
    m_pushRestart->stop();
    VN_LOG_INFO(kTag, "the cloud answers again; the push companion is started now");
    startPushProcess();
}

void VornVmsClient::NotifyMsgCallback(void* user, const char* msg, int len)
{
    if (!user || !msg)
        return;
    // Pushes carry person ids and picture addresses: their text stays out of the info log.
    VN_LOG_THROTTLED(pushLog(), Base::LogLevel::Debug, kTag, "NotifyMsgCallback {} bytes", len);
    emit static_cast<VornVmsClient*>(user)->signalRecvSubProcessMsg(QString::fromUtf8(msg));
}

void VornVmsClient::timeoutCallback(void* user, int index)
{
    if (user)
        emit static_cast<VornVmsClient*>(user)->signalSubProcessExit(index);
}

void VornVmsClient::slotLoginSucc()
{
    VN_LOG_INFO(kTag, "slotLoginSucc");
    m_pushRestart->stop();
    m_restartDelayMs = kFirstRestartDelayMs;
    m_pushLinkDown->down();
    startPushProcess();
}

void VornVmsClient::slotSubProcessExit(int index)
{
    if (index != 0)
        return;
    // A companion that ends after a log-out stays ended; one that keeps failing is not started in a loop.
    if (!loggedIn() || m_pushRestart->isActive()) {
        VN_LOG_INFO(kTag, "the push companion ended; not restarted now");
        return;
    }
    m_pushLinkDown->down();
    VN_LOG_INFO(kTag, "the push companion ended; restart in {} ms", m_restartDelayMs);
    m_pushRestart->start(m_restartDelayMs);
    m_restartDelayMs = qMin(m_restartDelayMs * 2, kLongestRestartDelayMs);
    // Without a local server no companion can reach the client: no pushed alarm would arrive, and no one would know.
    if (IPC::IPC_ServerName().isEmpty())
        m_pushUnavailable->tell();
}

void VornVmsClient::slotRecvSubProcessMsg(QString strMsg)
{
    int module = 0;
    std::string type;
    std::string content;
    IPC::IPC_ParseSendMsg(strMsg.toUtf8().constData(), module, type, content);
    const QString strType = QString::fromStdString(type);
    VN_LOG_THROTTLED(pushLog(), Base::LogLevel::Info, kTag, "strType= {}, {} content bytes", strType, content.size());
    if (module != 0) {
        VN_LOG_THROTTLED(pushLog(), Base::LogLevel::Info, kTag, "a message for module {} dropped", module);
        return;
    }
    parseRecvGrpcMsg(strType, ZRTools::StringToJson(QString::fromStdString(content)));
}

void VornVmsClient::parseRecvGrpcMsg(QString strType, QJsonObject json)
{
    VN_LOG_THROTTLED(pushLog(), Base::LogLevel::Debug, kTag, "#parseRecvGrpcMsg#strType={}", strType);
    auto& push = Base::CSingleton<VnGrpc>::Instance();
    if (strType == QLatin1String("grpc_loginsucess")) {
        // The stream is open: the next loss is the first of its own.
        m_restartDelayMs = kFirstRestartDelayMs;
        m_pushLinkDown->up();
        emit push.signal_loginSucess();
        return;
    }
    if (strType == QLatin1String("grpc_reconnecting")) {
        m_pushLinkDown->down();
        return;
    }
    if (strType == QLatin1String("grpc_loginfailure")) {
        // The cloud refused the session's token: no push can come until the user logs in again.
        m_pushLinkDown->down();
        emit push.signal_loginFailure(0);
        askToLogInAgain();
        return;
    }
    if (strType != QLatin1String("grpc_new_msg")) {
        if (strType == QLatin1String("grpc_device_alarm") && !FireAlarmInfos::isComplete(json)) {
            VN_LOG_THROTTLED(
                pushLog(), Base::LogLevel::Warn, kTag, "a fire alarm without its detector, time or content dropped");
            return;
        }
        // What the push side raises by itself (fire alarms, platform kick-outs) goes to its hub.
        if (!push.raisePushed(strType, json))
            VN_LOG_THROTTLED(pushLog(), Base::LogLevel::Debug, kTag, "a message of type {} ignored", strType);
        return;
    }
    const QString code = ZRTools::GetJsonString(json, QStringLiteral("code"));
    VN_LOG_THROTTLED(pushLog(), Base::LogLevel::Debug, kTag, "#parseRecvGrpcMsg#codeType={}", code);
    if (code == QLatin1String("K1"))
        emit push.signal_userDidKicked();
    else if (code == QLatin1String("ALARM")
        && ZRTools::GetJsonString(json, QStringLiteral("alarmType")) == QLatin1String("FACE"))
        showMemberAlert(json);
}

void VornVmsClient::showMemberAlert(const QJsonObject& json)
{
    DigitalStoreManager::Members alerts { MemberInfoModel::fromPush(json) };
    if (alerts.front()->personId.isEmpty() || alerts.front()->macId.isEmpty()) {
        VN_LOG_THROTTLED(pushLog(), Base::LogLevel::Warn, kTag, "a member alert without its person or camera dropped");
        return;
    }
    const QStringList personIds { alerts.front()->personId };
    const int code = Base::CSingleton<DigitalStoreManager>::Instance().FetchMemberAlertInfo(&alerts, personIds);
    VN_LOG_THROTTLED(pushLog(), Base::LogLevel::Info, kTag, "code={}", code);
    // Someone walked in whoever they are: the alert shows what the push carried and says the rest is missing.
    if (code != 0) {
        for (const auto& alert : alerts)
            alert->detailsMissing = true;
    }
    slotShowIntelligentAlert(QVector<std::shared_ptr<MemberInfoModel>>(alerts.begin(), alerts.end()));
}

void VornVmsClient::onRivuzuNetworkResultCode(int errorCode)
{
    if (std::find(std::begin(kReloginCodes), std::end(kReloginCodes), errorCode) != std::end(kReloginCodes))
        askToLogInAgain();
}

void VornVmsClient::askToLogInAgain()
{
    // A request or push link that straddles a log-out comes back with the old token refused:
    // the user is leaving already, and a box now would hold the log-out up.
    if (!isVisible() || m_bReloginNoticeShown || !Base::CSingleton<VmsCtrlStatus>::Instance().loggedIn)
        return;
    m_bReloginNoticeShown = true;
    const int answer = CommonUIProxy::showNoticeBox(
        1, tr("Warning"), tr("Network error or account login error, please log in again."), this);
    // Cleared whatever the answer: after an Esc the next code must ask again.
    m_bReloginNoticeShown = false;
    if (answer != 0)
        return;
    if (isVisible())
        hide();
    titleWidget()->OnLoginOff();
    emit hub().signalShowLoginWiget();
}
