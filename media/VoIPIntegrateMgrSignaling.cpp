// The voice engine's signalling callbacks that are only logged. Accounts and
// numbers may name a person: they are masked; message texts show their length.
#include "VoIPIntegrateMgr.h"

#include "MediaModule.h"
#include "provider/logbase/LogBase.h"

#include <cstring>
#include <string>

using namespace mediamodule;

namespace {

// Null becomes an empty string before masking, so each callback can pass the engine's pointers as
// they come.
std::string masked(const char* value)
{
    return Base::MaskSecret(std::string(value ? value : ""));
}

// Gives the length logged in place of a message body; null counts as 0.
size_t length(const char* text)
{
    return text ? std::strlen(text) : 0;
}

} // namespace

// Nothing beyond the callback itself is logged.
void VoIPIntegrateMgr::OnNetConnected()
{
    VN_LOG_INFO(kTag, "");
}

void VoIPIntegrateMgr::OnNetConnectionFailed(int reason)
{
    VN_LOG_INFO(kTag, "{}", reason);
}

void VoIPIntegrateMgr::OnUserLoginSucceed(const char* account)
{
    VN_LOG_INFO(kTag, "{}", masked(account));
}

void VoIPIntegrateMgr::OnUserLoginFailed(const char* account, int reason)
{
    VN_LOG_INFO(kTag, "{}, {}", masked(account), reason);
}

void VoIPIntegrateMgr::OnUserLogout(const char* account)
{
    VN_LOG_INFO(kTag, "{}", masked(account));
}

void VoIPIntegrateMgr::OnUserLoginSucceedFromIMSServer(const char* account)
{
    VN_LOG_INFO(kTag, "{}", masked(account));
}

void VoIPIntegrateMgr::OnUserLoginFailedFromIMSServer(const char* account, int reason)
{
    VN_LOG_INFO(kTag, "{}, {}", masked(account), reason);
}

void VoIPIntegrateMgr::OnUserLogoutSuccessFromIMSServer()
{
    VN_LOG_INFO(kTag, "");
}

void VoIPIntegrateMgr::OnUserLogoutFailedFromIMSServer(int reason)
{
    VN_LOG_INFO(kTag, "{}", reason);
}

// Answer and ring only log; the outgoing session stays as callout set it.
void VoIPIntegrateMgr::OnRecvAnswer(int session, const char* number)
{
    VN_LOG_INFO(kTag, "{}, {}", session, masked(number));
}

void VoIPIntegrateMgr::OnRecvRing(int session, const char* number)
{
    VN_LOG_INFO(kTag, "{}, {}", session, masked(number));
}

void VoIPIntegrateMgr::OnResumeSession(int session)
{
    VN_LOG_INFO(kTag, "{}", session);
}

// Acknowledgement and end are only logged; session slots are cleared by OnRecvHangup and the
// hang-up methods.
void VoIPIntegrateMgr::OnRecvHangupAck(int session)
{
    VN_LOG_INFO(kTag, "{}", session);
}

void VoIPIntegrateMgr::OnHangupEnd(int session)
{
    VN_LOG_INFO(kTag, "{}", session);
}

void VoIPIntegrateMgr::OnRecvReinvite(int session, int audio, int video)
{
    VN_LOG_INFO(kTag, "{},{},{}", session, audio, video);
}

// The text is never logged, only the number of bytes strlen counts.
void VoIPIntegrateMgr::OnRecvMessage(const char* from, const char* text)
{
    VN_LOG_INFO(kTag, "{},{} characters", masked(from), length(text));
}

void VoIPIntegrateMgr::OnCameraStatusChanged(int session, int status)
{
    VN_LOG_INFO(kTag, "{},{}", session, status);
}

void VoIPIntegrateMgr::OnCallForwarding(int session, const char* number)
{
    VN_LOG_INFO(kTag, "{},{}", session, masked(number));
}

void VoIPIntegrateMgr::OnBFCPSendStart(int session)
{
    VN_LOG_INFO(kTag, "{}", session);
}

void VoIPIntegrateMgr::OnBFCPSendStop(int session)
{
    VN_LOG_INFO(kTag, "{}", session);
}

void VoIPIntegrateMgr::OnBFCPRecvStart(int session)
{
    VN_LOG_INFO(kTag, "{}", session);
}

void VoIPIntegrateMgr::OnBFCPRecvStop(int session)
{
    VN_LOG_INFO(kTag, "{}", session);
}

void VoIPIntegrateMgr::OnBFCPMessage(int session, const char* message)
{
    VN_LOG_INFO(kTag, "{},{} characters", session, length(message));
}

void VoIPIntegrateMgr::OnRecvConferenceTextMessage(const char* conference, const char* from, const char* text)
{
    // The conference name is logged unmasked, while the sender is masked.
    VN_LOG_INFO(kTag, "{},{},{} characters", conference ? conference : "", masked(from), length(text));
}

void VoIPIntegrateMgr::OnRecvUserDefineMessage(const char* from, const char* text)
{
    VN_LOG_INFO(kTag, "{},{} characters", masked(from), length(text));
}

void VoIPIntegrateMgr::OnRecvNotify(const char* event, const char* body)
{
    // The event name is logged as it is, and the body only by its length.
    VN_LOG_INFO(kTag, "{},{} characters", event ? event : "", length(body));
}
