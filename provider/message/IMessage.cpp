/*
 * Owns a service thread and a MessageSession bound to that thread's context. Login, Logout and the
 * session's teardown are posted to that thread, while PtzCtrl makes a blocking REST call on the
 * caller's thread with the session's token. The virtual callbacks default to doing nothing.
 */
#include "IMessage.h"

#include "MessageSession.h"
#include "provider/logbase/SdkCodes.h"
#include "provider/sdkrest/SdkRest.h"
#include "provider/sdkrest/SdkServiceThread.h"

#include <QJsonObject>

namespace pel {

namespace {

} // namespace

IMessage::IMessage()
    : m_thread(std::make_unique<SdkServiceThread>("MessageService"))
{
    m_session = std::make_shared<MessageSession>(this, m_thread->context());
}

IMessage::~IMessage()
{
    StopMessageService();
}

void IMessage::StopMessageService()
{
    // A second call finds no thread and returns.
    if (!m_thread)
        return;
    // The session's network objects belong to the service's thread.
    std::shared_ptr<MessageSession> session = std::move(m_session);
    // The last reference is dropped inside the posted task, so the session is destroyed on the
    // service thread.
    m_thread->post([session]() mutable { session.reset(); });
    // Afterwards Login and Logout return kSdkRequestFailed and, with m_session null, IsConnected
    // is false.
    m_thread.reset();
}

int IMessage::Init(const std::string& appId, const std::string& appKey, const std::string&)
{
    // Only checks that both strings are non-empty; the third argument is not used.
    return appId.empty() || appKey.empty() ? SDK_CODE_PARAM_ERROR : 0;
}

int IMessage::Login(const _LoginInfo& info)
{
    if (!m_thread)
        return kSdkRequestFailed;
    // The copied pointer keeps the session alive until the posted call has run, even if
    // StopMessageService runs first.
    std::shared_ptr<MessageSession> session = m_session;
    m_thread->post([session, info] { session->login(info); });
    return 0;
}

int IMessage::Logout()
{
    if (!m_thread)
        return kSdkRequestFailed;
    std::shared_ptr<MessageSession> session = m_session;
    m_thread->post([session] { session->logout(); });
    return 0;
}

int IMessage::PtzCtrl(const std::string& deviceId, EPtzType type, EPtzControlMode direction)
{
    if (deviceId.empty())
        return SDK_CODE_PARAM_ERROR;
    const QJsonObject body { { QStringLiteral("deviceId"), QString::fromStdString(deviceId) },
        { QStringLiteral("mode"), int(type) }, { QStringLiteral("direction"), int(direction) } };
    // The token of the open session; a PTZ command needs a login.
    return SdkRestResult(
        SdkRestCall("POST", QStringLiteral("v1/message/ptz"), body, m_session ? m_session->token() : std::string()));
}

bool IMessage::IsConnected() const
{
    return m_session && m_session->connected();
}

void IMessage::SetReconnectDelayMs(int ms)
{
    if (m_session)
        m_session->setReconnectDelayMs(ms);
}

void IMessage::Onlogin(int)
{
}

void IMessage::OnDeviceStatus(const std::string&, int)
{
}

void IMessage::OnKickout(const std::string&, const std::string&, int64_t)
{
}

void IMessage::OnConnectionLost(int)
{
}

} // namespace pel
