#pragma once

#include <httplib.h>

#include <QJsonObject>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace democloud {

class DemoCloud;

// The SDK devices of the demo account ("sdk" in the fixture) and the SDK
// token; shared by the user, device-centre and message routes.
class SdkDirectory {
public:
    struct Device {
        std::string deviceId;
        std::string name;
        bool online = true;
        bool switchedOff = false; // by its owner
        std::string displayId;
        std::string cloudDid;
        std::string shareId;
        std::string shareStatus; // "3": shared to the demo account
        QJsonObject config;
    };

    enum Code {
        kOk = 0,
        kTokenMissing = 36025,
        kParamError = 36051,
        kTokenExpired = 36054,
        kRefused = 40300,
        kNoDevice = 40400,
    };

    // {"code", "msg", "data"}; data only when it is not empty.
    static QJsonObject envelope(int code, const QJsonObject& data = QJsonObject());

    // One directory per demo cloud process.
    static SdkDirectory& of(const DemoCloud& cloud);

    const std::string& token() const { return m_token; }
    // kOk when the request carries the SDK token as its bearer.
    int checkToken(const httplib::Request& request) const;

    std::vector<Device> devices() const;
    bool find(const std::string& deviceId, Device* device) const;
    // Shared devices belong to someone else and keep their names.
    int rename(const std::string& deviceId, const std::string& name);

private:
    explicit SdkDirectory(const QJsonObject& sdk);

    std::string m_token;
    mutable std::mutex m_mutex;
    std::vector<Device> m_devices; // in fixture order
};

} // namespace democloud
