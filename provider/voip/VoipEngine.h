#pragma once

#include "VoipObservers.h"

#include <string>

// The voice-call engine: registration of a virtual account and box-number
// look-up through the cloud's voice service, outgoing calls that open the
// default microphone, hang-up and pick-up. Observer callbacks come on the
// engine's own thread.

// Results of the engine's own failures; 0 is success.
enum VoipResult {
    kVoipOk = 0,
    kVoipNotCreated = -1,
    kVoipNotRegistered = -2,
    kVoipNoReply = -3,
    kVoipRefused = -4,
    kVoipNoMicrophone = -5,
    kVoipBadSession = -6,
    kVoipBadArgument = -7,
    kVoipMediaFailed = -8,
};

int CreateEngine();
void EngineDispose();
void SetUserClientType(int type);
void SetClientDefineConfig(int key, int value);
void SetTraceFilter(int level);
// The folder gets the engine's trace file; false when it cannot be written.
bool SetTraceFile(const char* folder, bool append);
void RegisterTraceCallback(externalTraceCallback* callback);
void RegisterSignalingObserver(externalSignalingObserver* observer);
void DeregisterSignalingObserver();
void RegisterMediaStatisticsObserver(externalMediaStatisticsObserver* observer);
void DeregisterMediaStatisticsObserver();
// 0 online, 1 test.
void setImsDevelopEnvironment(int environment);
// Writes the IMS user of the account into out (100 bytes, always terminated).
int RegisterUser2IMSServerByVirtualAccount(const char* account, const char* appKey, const char* appSecret, char* out);
int DeregisterUserFromIMSServer();
int getBoxNum(const char* appKey, const char* appSecret, const char* productId, std::string& out);
// A free session number, or a negative result when none is free.
int GetAvailableSessionSeq();
int Callout(int session, const char* number, int ringSeconds);
int Hangup(int session);
int Pickup(int session);
int SetOptionValueWin(int option, const char* value);
// Hands a log file (at most kVoipMaxUploadBytes) to the voice service for the registered account.
constexpr long long kVoipMaxUploadBytes = 8LL * 1024 * 1024;
int UploadFile(const char* path);

// The signalling connection's entry for a call offered by the network:
// the session it gets, announced to the observer on the engine's thread.
int VoipOfferIncomingCall(const char* caller, int autoAnswer);
// Whether the session's call has the microphone open.
bool VoipSessionTalking(int session);
// Whether the session holds a call, ringing or talking; false once it is hung up.
bool VoipSessionOpen(int session);
