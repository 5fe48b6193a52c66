/*
 * Keeps the fixture's accounts and devices in maps keyed by phone and device id, and issues random
 * tokens for them. A login or refresh appends a new token to the account's list, so the last entry
 * is current and earlier ones turn expired. A device holds one token, which a refresh replaces.
 * Every public method except newToken holds m_mutex for its whole body. newToken locks nothing and
 * is called from inside those locked sections.
 */
#include "DemoAccounts.h"

#include <QCryptographicHash>
#include <QJsonArray>

#include <algorithm>
#include <random>

namespace democloud {

namespace {

std::string text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString().toStdString();
}

std::string withRoot(std::string address, const std::string& root)
{
    const std::string marker = "{root}";
    const size_t at = address.find(marker);
    if (at != std::string::npos)
        address.replace(at, marker.size(), root);
    return address;
}

} // namespace

void DemoAccounts::load(const QJsonObject& fixture, const std::string& root)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Clearing first makes a second load replace everything, including every token issued since
    // the last load.
    m_accounts.clear();
    m_devices.clear();
    m_dcsUrls.clear();
    for (const QJsonValue& value : fixture.value(QStringLiteral("accounts")).toArray()) {
        const QJsonObject object = value.toObject();
        Account account { text(object, "account"), text(object, "viNumber"), text(object, "phone"),
            text(object, "password"), {} };
        if (!text(object, "token").empty())
            account.tokens.push_back(text(object, "token"));
        // A later entry with the same phone overwrites an earlier one. An account without "token"
        // starts with no tokens, so tokenState cannot match it until a login.
        m_accounts[account.phone] = account;
    }
    for (const QJsonValue& value : fixture.value(QStringLiteral("devices")).toArray()) {
        const QJsonObject object = value.toObject();
        Device device { text(object, "macId"), text(object, "name"),
            object.value(QStringLiteral("factoryType")).toInt(3), text(object, "owner"), text(object, "jwtoken") };
        // A device without "dcsUrl" still gets an entry, holding an empty string.
        m_dcsUrls[device.macId] = withRoot(text(object, "dcsUrl"), root);
        m_devices[device.macId] = device;
    }
}

std::string DemoAccounts::newToken()
{
    // Base64 alphabet on purpose: "+" and "/" must survive the wire.
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // One engine per thread, seeded once, so concurrent callers share no generator state and need
    // no lock.
    thread_local std::mt19937_64 engine { std::random_device {}() };
    std::uniform_int_distribution<int> pick(0, 63);
    std::string token;
    // 32 picks from 64 symbols give 192 random bits per token.
    for (int i = 0; i < 32; ++i)
        token.push_back(alphabet[pick(engine)]);
    return token;
}

DemoAccounts::TokenState DemoAccounts::tokenState(const std::string& token, std::string* phone) const
{
    // The empty check comes before the lock, so an empty token never matches an account that holds
    // an empty string.
    if (token.empty())
        return TokenState::Unknown;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Accounts are scanned in phone order and the first account holding the token decides. For
    // tokens [a, b, c], c is Current while a and b are Expired.
    for (const auto& [accountPhone, account] : m_accounts) {
        const auto it = std::find(account.tokens.begin(), account.tokens.end(), token);
        if (it == account.tokens.end())
            continue;
        if (phone)
            *phone = accountPhone;
        return it + 1 == account.tokens.end() ? TokenState::Current : TokenState::Expired;
    }
    return TokenState::Unknown;
}

std::string DemoAccounts::refreshToken(const std::string& phone, const std::string& oldToken)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto account = m_accounts.find(phone);
    if (account == m_accounts.end() || oldToken.empty())
        return {};
    auto& tokens = account->second.tokens;
    // Any token the account was ever given is accepted here, expired or current. The new token
    // then makes the old one expired.
    if (std::find(tokens.begin(), tokens.end(), oldToken) == tokens.end())
        return {};
    tokens.push_back(newToken());
    return tokens.back();
}

std::string DemoAccounts::currentToken(const std::string& phone) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto account = m_accounts.find(phone);
    if (account == m_accounts.end() || account->second.tokens.empty())
        return {};
    return account->second.tokens.back();
}

std::string DemoAccounts::loginByPassword(
    const std::string& account, const std::string& passwordMd5, std::string* phone)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& [accountPhone, entry] : m_accounts) {
        // The identifier matches an account name, the phone key, or a non-empty account number.
        // The first account that matches decides, so a wrong password returns empty without trying
        // later accounts.
        if (entry.account != account && accountPhone != account
            && (entry.viNumber.empty() || entry.viNumber != account))
            continue;
        const std::string expected
            = QCryptographicHash::hash(QByteArray::fromStdString(entry.password), QCryptographicHash::Md5)
                  .toHex()
                  .toStdString();
        // The stored password is plain text, and its MD5 is hashed here as lowercase hex. The
        // caller's hex is lowercased too, so upper-case input still matches.
        if (QByteArray::fromStdString(passwordMd5).toLower().toStdString() != expected)
            return {};
        if (phone)
            *phone = accountPhone;
        entry.tokens.push_back(newToken());
        return entry.tokens.back();
    }
    return {};
}

std::string DemoAccounts::loginByPhone(const std::string& phone)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto account = m_accounts.find(phone);
    if (account == m_accounts.end())
        return {};
    // No SMS code is checked here.
    account->second.tokens.push_back(newToken());
    return account->second.tokens.back();
}

bool DemoAccounts::hasPhone(const std::string& phone) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_accounts.count(phone) != 0;
}

std::string DemoAccounts::refreshJwtoken(const std::string& phone, const std::string& macId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto device = m_devices.find(macId);
    if (device == m_devices.end() || device->second.owner != phone)
        return {};
    // The old device token stops matching in deviceTokenMatches at once.
    device->second.jwtoken = newToken();
    return device->second.jwtoken;
}

bool DemoAccounts::ownsDevice(const std::string& phone, const std::string& macId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto device = m_devices.find(macId);
    return device != m_devices.end() && device->second.owner == phone;
}

std::vector<DemoAccounts::Device> DemoAccounts::devicesOf(const std::string& phone) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Device> devices;
    // Copies are returned, so later token refreshes do not change them.
    for (const auto& [macId, device] : m_devices) {
        if (device.owner == phone)
            devices.push_back(device);
    }
    return devices;
}

std::string DemoAccounts::dcsUrl(const std::string& macId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_dcsUrls.find(macId);
    return it == m_dcsUrls.end() ? std::string() : it->second;
}

bool DemoAccounts::deviceTokenMatches(const std::string& macId, const std::string& jwtoken) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto device = m_devices.find(macId);
    // An empty jwtoken never matches, even when the stored one is empty.
    return device != m_devices.end() && !jwtoken.empty() && device->second.jwtoken == jwtoken;
}

} // namespace democloud
