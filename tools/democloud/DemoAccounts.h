#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <QJsonObject>

namespace democloud {

// Accounts and devices of the demo cloud with the tokens it has issued.
// Only the newest login token of an account is current; older ones are
// expired but still accepted as the old token of a refresh.
class DemoAccounts {
public:
    enum class TokenState { Current, Expired, Unknown };

    struct Device {
        std::string macId;
        std::string name;
        int factoryType = 3;
        std::string owner; // phone
        std::string jwtoken;
    };

    // root: "https://127.0.0.1:<port>/", put in place of "{root}" in addresses.
    void load(const QJsonObject& fixture, const std::string& root);

    TokenState tokenState(const std::string& token, std::string* phone) const;
    // A new login token for the account, or empty when oldToken was never its own.
    std::string refreshToken(const std::string& phone, const std::string& oldToken);
    std::string currentToken(const std::string& phone) const;

    // Checks the MD5 hex of the password for an account name, account number or phone; a new
    // login token (and the phone) when it matches, else empty.
    std::string loginByPassword(const std::string& account, const std::string& passwordMd5, std::string* phone);
    // A new login token for a known phone (its SMS code was checked), else empty.
    std::string loginByPhone(const std::string& phone);
    bool hasPhone(const std::string& phone) const;

    // A new device token when the device belongs to the account, else empty.
    std::string refreshJwtoken(const std::string& phone, const std::string& macId);
    bool ownsDevice(const std::string& phone, const std::string& macId) const;
    std::string dcsUrl(const std::string& macId) const;
    // The devices of an account, with their current device tokens.
    std::vector<Device> devicesOf(const std::string& phone) const;
    bool deviceTokenMatches(const std::string& macId, const std::string& jwtoken) const;

    static std::string newToken();

private:
    struct Account {
        std::string account;
        std::string viNumber; // the 19-digit account number
        std::string phone;
        std::string password;
        std::vector<std::string> tokens; // oldest first; the last is current
    };

    mutable std::mutex m_mutex;
    std::map<std::string, Account> m_accounts; // by phone
    std::map<std::string, Device> m_devices; // by device id
    std::map<std::string, std::string> m_dcsUrls;
};

} // namespace democloud
