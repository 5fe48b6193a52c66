/*
 * Declares the three callback interfaces the voice engine calls: signalling events (network,
 * login, IMS registration, call life, floor control, messages), per-session media byte counts, and
 * trace lines. Only OnRecvCall, OnRecvHangup and Print are pure virtual, so a subscriber has to
 * implement those and may leave every other event to its empty default. Signalling and media
 * observers are handed to the engine through RegisterSignalingObserver and
 * RegisterMediaStatisticsObserver, the trace callback through RegisterTraceCallback.
 */
#pragma once

// Observer interfaces of the voice-call engine. Callbacks come on the
// engine's own thread; every operation has a default that does nothing.
class externalSignalingObserver {
public:
    // The virtual destructor makes deleting a derived observer through a base pointer well
    // defined.
    virtual ~externalSignalingObserver() = default;
    virtual void OnNetConnected() { }
    virtual void OnNetConnectionFailed(int reason) { (void)reason; }
    virtual void OnUserLoginSucceed(const char* account) { (void)account; }
    // The (void) casts keep the empty defaults free of unused-parameter warnings; overriding one
    // replaces the whole body.
    virtual void OnUserLoginFailed(const char* account, int reason)
    {
        (void)account;
        (void)reason;
    }
    virtual void OnUserLogout(const char* account) { (void)account; }
    virtual void OnUserLoginSucceedFromIMSServer(const char* account) { (void)account; }
    virtual void OnUserLoginFailedFromIMSServer(const char* account, int reason)
    {
        (void)account;
        (void)reason;
    }
    // Logout from the IMS server reports only success or a failure reason, with no account, unlike
    // the login callbacks above.
    virtual void OnUserLogoutSuccessFromIMSServer() { }
    virtual void OnUserLogoutFailedFromIMSServer(int reason) { (void)reason; }
    // autoAnswer (the sixth value) asks the receiver to pick the call up.
    virtual void OnRecvCall(
        int session, const char* caller, const char* callee, int audio, int video, int autoAnswer, int reserved)
        = 0;
    virtual void OnRecvAnswer(int session, const char* number)
    {
        (void)session;
        (void)number;
    }
    // The called party's phone rings.
    virtual void OnRecvRing(int session, const char* number)
    {
        (void)session;
        (void)number;
    }
    virtual void OnResumeSession(int session) { (void)session; }
    // Pure virtual like OnRecvCall: every subscriber has to handle the far end hanging up, with
    // the session, a reason, the number and the call's direction.
    virtual void OnRecvHangup(int session, int reason, const char* number, int direction, int reserved) = 0;
    // The network took note of this side's hang-up.
    virtual void OnRecvHangupAck(int session) { (void)session; }
    // The last hang-up event of a session, after OnRecvHangup or OnRecvHangupAck.
    virtual void OnHangupEnd(int session) { (void)session; }
    virtual void OnRecvReinvite(int session, int audio, int video)
    {
        (void)session;
        (void)audio;
        (void)video;
    }
    virtual void OnRecvMessage(const char* from, const char* text)
    {
        (void)from;
        (void)text;
    }
    virtual void OnCameraStatusChanged(int session, int status)
    {
        (void)session;
        (void)status;
    }
    virtual void OnCallForwarding(int session, const char* number)
    {
        (void)session;
        (void)number;
    }
    // Floor control of a shared screen in a conference.
    virtual void OnBFCPSendStart(int session) { (void)session; }
    virtual void OnBFCPSendStop(int session) { (void)session; }
    virtual void OnBFCPRecvStart(int session) { (void)session; }
    virtual void OnBFCPRecvStop(int session) { (void)session; }
    virtual void OnBFCPMessage(int session, const char* message)
    {
        (void)session;
        (void)message;
    }
    virtual void OnRecvConferenceTextMessage(const char* conference, const char* from, const char* text)
    {
        (void)conference;
        (void)from;
        (void)text;
    }
    virtual void OnRecvUserDefineMessage(const char* from, const char* text)
    {
        (void)from;
        (void)text;
    }
    virtual void OnRecvNotify(const char* event, const char* body)
    {
        (void)event;
        (void)body;
    }
};

// Has no pure virtual member, so an empty subclass is a valid observer; the counts are per
// session.
class externalMediaStatisticsObserver {
public:
    virtual ~externalMediaStatisticsObserver() = default;
    virtual void OnMediaStatistics(int session, int sentBytes, int receivedBytes)
    {
        (void)session;
        (void)sentBytes;
        (void)receivedBytes;
    }
};

// Print is pure virtual: a trace subscriber has to take each line with its level and module.
class externalTraceCallback {
public:
    virtual ~externalTraceCallback() = default;
    virtual void Print(int level, const char* module, const char* text) = 0;
};
