#pragma once

// Observer interfaces of the voice-call engine. Callbacks come on the
// engine's own thread.
class externalSignalingObserver {
public:
    virtual ~externalSignalingObserver() = default;
    virtual void OnNetConnected() { }
    virtual void OnNetConnectionFailed(int reason) { (void)reason; }
    virtual void OnUserLoginSucceedFromIMSServer(const char* account) { (void)account; }
    virtual void OnUserLoginFailedFromIMSServer(const char* account, int reason)
    {
        (void)account;
        (void)reason;
    }
    virtual void OnUserLogoutSuccessFromIMSServer() { }
    // autoAnswer (the sixth value) asks the receiver to pick the call up.
    virtual void OnRecvCall(
        int session, const char* caller, const char* callee, int audio, int video, int autoAnswer, int reserved)
        = 0;
    virtual void OnRecvAnswer(int session, const char* number)
    {
        (void)session;
        (void)number;
    }
    virtual void OnRecvHangup(int session, int reason, const char* number, int direction, int reserved) = 0;
    virtual void OnHangupEnd(int session) { (void)session; }
};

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

class externalTraceCallback {
public:
    virtual ~externalTraceCallback() = default;
    virtual void Print(int level, const char* module, const char* text) = 0;
};
