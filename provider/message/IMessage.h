#pragma once

#include "MessageTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pel {

class MessageSession;
class SdkServiceThread;

// The message service. Used as a base class: after Login it keeps a
// stream to the cloud open and reports through the virtual callbacks, on
// the service's own thread.
class IMessage {
public:
    IMessage();
    virtual ~IMessage();
    IMessage(const IMessage&) = delete;
    IMessage& operator=(const IMessage&) = delete;

    static int Init(const std::string& appId, const std::string& appKey, const std::string& confDir);

    // Queued; the result arrives in Onlogin. 0 when queued.
    int Login(const _LoginInfo& info);
    // Closes the stream; no callback follows for it.
    int Logout();
    // Blocking; 0 when the cloud took the command.
    int PtzCtrl(const std::string& deviceId, EPtzType type, EPtzControlMode direction);
    // True while the push stream is open.
    bool IsConnected() const;
    // Pause before the stream is opened again after it broke.
    void SetReconnectDelayMs(int ms);

    virtual void Onlogin(int result);
    virtual void OnDeviceStatus(const std::string& deviceId, int status);
    virtual void OnKickout(const std::string& account, const std::string& reason, int64_t time);
    // The stream broke; it is opened again after the reconnect delay.
    virtual void OnConnectionLost(int reason);

protected:
    // Derived classes call this first in their destructor so that no
    // callback reaches a half-destroyed object.
    void StopMessageService();

private:
    std::unique_ptr<SdkServiceThread> m_thread;
    std::shared_ptr<MessageSession> m_session;
};

} // namespace pel
