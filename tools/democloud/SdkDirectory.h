#pragma once

#include "provider/logbase/SdkCodes.h"

#include <httplib.h>

#include <QJsonObject>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace democloud {

class DemoCloud;

// The SDK devices ("sdk" in the fixture) and the SDK tokens: one for the demo
// account and one for each further account under "accounts"; shared by the
// user, device-centre and message routes.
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
        std::string owner; // phone of a further account; empty: the demo account
        bool packageOrder = false; // an inspection package is ordered for it
    };

    // {"code", "msg", "data"}; data only when it is not empty.
    static QJsonObject envelope(int code, const QJsonObject& data = QJsonObject());

    // One directory per demo cloud process.
    static SdkDirectory& of(const DemoCloud& cloud);

    const std::string& token() const { return m_token; }
    // The SDK token a login of that phone gets.
    std::string tokenFor(const std::string& phone) const;
    // pel::SDK_CODE_OK when the request carries one of the SDK tokens as its bearer.
    int checkToken(const httplib::Request& request) const;
    // The bearer of a request, without checking it.
    static std::string bearer(const httplib::Request& request);

    std::vector<Device> devices() const;
    // The devices of the account whose token the request carries.
    std::vector<Device> devicesFor(const httplib::Request& request) const;
    bool find(const std::string& deviceId, Device* device) const;
    // Whether that account's device with this display id has an inspection package order.
    bool hasPackageOrder(const std::string& phone, const std::string& displayId) const;
    // Shared devices belong to someone else and keep their names.
    int rename(const std::string& deviceId, const std::string& name);

private:
    explicit SdkDirectory(const QJsonObject& sdk);

    std::string m_token;
    std::map<std::string, std::string> m_accountTokens; // phone -> SDK token
    mutable std::mutex m_mutex;
    std::vector<Device> m_devices; // in fixture order
};

} // namespace democloud
