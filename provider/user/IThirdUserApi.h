#pragma once

#include "IBaseUserApi.h"
#include "UserTypes.h"

#include <mutex>
#include <string>
#include <vector>

namespace pel {

// The SDK user session: logging in with the platform login yields the SDK
// token that the device centre, the message service and the player use.
// Every call blocks on the calling thread; any thread may call.
class IThirdUserApi {
public:
    static IThirdUserApi* Instance();

    // Empty when not logged in.
    std::string Token() const;
    // Asks the cloud for a fresh SDK token; 0 and the token replaced, else the error.
    int RefreshToken();
    // 0 and the list replaced, else an error code (the list is left empty).
    int GetDeviceList(std::vector<_DeviceInfo>& devices);
    // The login JSON text: "phone", "token" and the client's facts. 0 = logged in.
    int Login(const std::string& json);
    // Forgets the SDK token.
    void Logout();

    void setTimeoutMs(int ms);

private:
    IThirdUserApi() = default;
    void setToken(const std::string& token);
    int timeout() const;

    mutable std::mutex m_mutex;
    std::string m_token;
    int m_timeoutMs = 10000;
};

} // namespace pel
