#pragma once

#include "provider/logbase/CSingleton.h"
#include "provider/voip/VoipObservers.h"

#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>

// The program's wrapper of the voice-call engine: starts it once,
// registers the user's virtual account, resolves a device's box number,
// places and ends the call and answers the engine's observer callbacks.
class VoIPIntegrateMgr : public QObject,
                         public Base::CSingleton<VoIPIntegrateMgr>,
                         public externalSignalingObserver,
                         public externalMediaStatisticsObserver,
                         public externalTraceCallback {
    Q_OBJECT
public:
    ~VoIPIntegrateMgr() override;

    bool Init();
    // 1 when already logged in, else the engine's registration result (0 = ok).
    int login(const QString& appKey, const QString& appSecret, const QString& account);
    void logout();
    // The device's call number ("<box>_ims_Talk"), or empty.
    QString getBoxNumber(const QString& productId);
    int callout(const QString& number);
    // The session of the call placed last, -1 once it has ended.
    int outgoingSession() const { return m_outgoingSession.load(); }
    int callHangup();
    int hangupIncoming();
    bool hasIncomingSession() const { return m_incomingSession.load() >= 0; }
    bool isLoggedIn() const { return m_loggedIn.load(); }
    // How long a registration is given to settle; tests shorten it.
    void setLoginSettleMs(int ms) { m_loginSettleMs = ms; }

    // Log path inside the client's log folder: the engine's result of handing it to the voice
    // service; kVoipBadArgument for an empty path or one outside the log folder.
    int uploadFile(const QString& logPath);

    // Signalling callbacks, on the engine's thread. Only a call and a hang-up are acted on;
    // the others are logged, accounts and numbers masked and message texts by their length
    // (VoIPIntegrateMgrSignaling.cpp).
    void OnNetConnected() override;
    void OnNetConnectionFailed(int reason) override;
    void OnUserLoginSucceed(const char* account) override;
    void OnUserLoginFailed(const char* account, int reason) override;
    void OnUserLogout(const char* account) override;
    void OnUserLoginSucceedFromIMSServer(const char* account) override;
    void OnUserLoginFailedFromIMSServer(const char* account, int reason) override;
    void OnUserLogoutSuccessFromIMSServer() override;
    void OnUserLogoutFailedFromIMSServer(int reason) override;
    void OnRecvCall(int session, const char* caller, const char* callee, int audio, int video, int autoAnswer,
        int reserved) override;
    void OnRecvAnswer(int session, const char* number) override;
    void OnRecvRing(int session, const char* number) override;
    void OnResumeSession(int session) override;
    void OnRecvHangup(int session, int reason, const char* number, int direction, int reserved) override;
    void OnRecvHangupAck(int session) override;
    void OnHangupEnd(int session) override;
    void OnRecvReinvite(int session, int audio, int video) override;
    void OnRecvMessage(const char* from, const char* text) override;
    void OnCameraStatusChanged(int session, int status) override;
    void OnCallForwarding(int session, const char* number) override;
    void OnBFCPSendStart(int session) override;
    void OnBFCPSendStop(int session) override;
    void OnBFCPRecvStart(int session) override;
    void OnBFCPRecvStop(int session) override;
    void OnBFCPMessage(int session, const char* message) override;
    void OnRecvConferenceTextMessage(const char* conference, const char* from, const char* text) override;
    void OnRecvUserDefineMessage(const char* from, const char* text) override;
    void OnRecvNotify(const char* event, const char* body) override;
    void Print(int level, const char* module, const char* text) override;

signals:
    void signalRecvCall();
    void signalNetError();
    // The call placed on `session` ended without a local hang-up (the cloud refused or
    // dropped it, the device hung up); `reason` is the engine's. On the engine's thread.
    void signalCallEnded(int session, int reason);

private:
    friend class Base::CSingleton<VoIPIntegrateMgr>;
    VoIPIntegrateMgr();
    void shutdown();

    std::atomic<int> m_incomingSession { -1 };
    std::atomic<int> m_outgoingSession { -1 };
    std::atomic<bool> m_loggedIn { false };
    std::atomic<bool> m_initialised { false };
    std::atomic<int> m_loginSettleMs { 2000 };
    mutable QMutex m_numberMutex;
    QString m_calledNumber; // the only party whose call back is picked up
};

// Logs in to the voice service with the configured registration key and the login phone.
int VoIPAccountLogin();
