/*
 * Builds, once per process, a directory of SDK devices and per-account SDK tokens from the
 * fixture's "sdk" object. It then answers token checks, device lookups, package-order queries and
 * renames from it. The device list is the only state that changes: m_mutex guards it, and lookups
 * hand out copies so callers work outside the lock. The token map is filled in the constructor and
 * only read afterwards.
 */
#include "SdkDirectory.h"

#include "DemoCloud.h"

#include <QJsonArray>

namespace democloud {

SdkDirectory& SdkDirectory::of(const DemoCloud& cloud)
{
    // A function-local static is built on the first call, from that call's cloud fixture. Later
    // calls get the same directory whatever cloud they pass, and C++ makes the first construction
    // thread-safe.
    static SdkDirectory directory(cloud.fixture().value(QStringLiteral("sdk")).toObject());
    return directory;
}

SdkDirectory::SdkDirectory(const QJsonObject& sdk)
    : m_token(sdk.value(QStringLiteral("token")).toString().toStdString())
{
    for (const QJsonValue& value : sdk.value(QStringLiteral("devices")).toArray()) {
        const QJsonObject row = value.toObject();
        const auto text = [&row](const char* key) { return row.value(QLatin1String(key)).toString().toStdString(); };
        Device device;
        device.deviceId = text("deviceId");
        device.name = text("name");
        // A row without "online" counts as online, and one without "switchedOff" as not switched
        // off.
        device.online = row.value(QStringLiteral("online")).toBool(true);
        device.switchedOff = row.value(QStringLiteral("switchedOff")).toBool(false);
        device.displayId = text("displayId");
        device.cloudDid = text("cloudDid");
        device.shareId = text("shareId");
        device.shareStatus = text("shareStatus");
        device.config = row.value(QStringLiteral("config")).toObject();
        device.owner = text("owner");
        // Any positive "orders" count marks the device as having a package order.
        device.packageOrder = row.value(QStringLiteral("orders")).toInt() > 0;
        m_devices.push_back(device);
    }
    const QJsonObject accounts = sdk.value(QStringLiteral("accounts")).toObject();
    for (auto it = accounts.begin(); it != accounts.end(); ++it) {
        const std::string token = it.value().toObject().value(QStringLiteral("token")).toString().toStdString();
        // Accounts with an empty token are skipped. tokenFor() then gives them the demo token, and
        // no account token in the map is ever empty.
        if (!token.empty())
            m_accountTokens[it.key().toStdString()] = token;
    }
}

std::string SdkDirectory::tokenFor(const std::string& phone) const
{
    const auto it = m_accountTokens.find(phone);
    // A phone without its own token falls back to the demo account's token.
    return it == m_accountTokens.end() ? m_token : it->second;
}

std::string SdkDirectory::bearer(const httplib::Request& request)
{
    const std::string auth = request.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    // The prefix match is exact and case-sensitive. For example, "Bearer abc" gives "abc", while
    // "bearer abc" or a bare token gives an empty string.
    return auth.compare(0, prefix.size(), prefix) == 0 ? auth.substr(prefix.size()) : std::string();
}

QJsonObject SdkDirectory::envelope(int code, const QJsonObject& data)
{
    QJsonObject body { { QStringLiteral("code"), code }, { QStringLiteral("msg"), code == 0 ? "ok" : "error" } };
    if (!data.isEmpty())
        body.insert(QStringLiteral("data"), data);
    return body;
}

int SdkDirectory::checkToken(const httplib::Request& request) const
{
    const std::string auth = request.get_header_value("Authorization");
    // Other headers without the prefix fall through. bearer() gives them an empty token, which
    // matches neither a non-empty demo token nor any account token, so they end as expired.
    if (auth.empty() || auth == "Bearer ")
        return pel::SDK_CODE_TOKEN_NOT_EXIST;
    const std::string token = bearer(request);
    if (!m_token.empty() && token == m_token)
        return pel::SDK_CODE_OK;
    for (const auto& [phone, accountToken] : m_accountTokens) {
        if (token == accountToken)
            return pel::SDK_CODE_OK;
    }
    return pel::SDK_CODE_TOKEN_EXPIRED;
}

std::vector<SdkDirectory::Device> SdkDirectory::devicesFor(const httplib::Request& request) const
{
    const std::string token = bearer(request);
    std::string owner;
    // The loop does not break, so if two phones share a token, the last in phone order wins. A
    // bearer that matches no account token, including the demo token, leaves owner empty and
    // selects the demo account's devices.
    for (const auto& [phone, accountToken] : m_accountTokens) {
        if (token == accountToken)
            owner = phone;
    }
    std::vector<Device> result;
    // Goes through devices() so that the filtering runs on a copy taken under the lock.
    for (const Device& device : devices()) {
        if (device.owner == owner)
            result.push_back(device);
    }
    return result;
}

std::vector<SdkDirectory::Device> SdkDirectory::devices() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy, so callers can iterate without holding m_mutex.
    return m_devices;
}

bool SdkDirectory::find(const std::string& deviceId, Device* device) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Device& entry : m_devices) {
        if (entry.deviceId == deviceId) {
            *device = entry;
            return true;
        }
    }
    return false;
}

bool SdkDirectory::hasPackageOrder(const std::string& phone, const std::string& displayId) const
{
    // m_accountTokens is read outside the lock because it is only written in the constructor. A
    // phone without its own token is treated as the demo account, whose devices have an empty
    // owner.
    const std::string owner = m_accountTokens.count(phone) ? phone : std::string();
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Device& entry : m_devices) {
        // The first device matching both display id and owner decides the answer.
        if (entry.displayId == displayId && entry.owner == owner)
            return entry.packageOrder;
    }
    return false;
}

int SdkDirectory::rename(const std::string& deviceId, const std::string& name)
{
    // An empty name is refused before the lock is taken or any device is looked at.
    if (name.empty())
        return pel::SDK_CODE_PARAM_ERROR;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Device& entry : m_devices) {
        if (entry.deviceId != deviceId)
            continue;
        // A device with a shareId keeps its name, even when the requested name is new.
        if (!entry.shareId.empty())
            return pel::SDK_CODE_REFUSED;
        entry.name = name;
        return pel::SDK_CODE_OK;
    }
    // No device has this id.
    return pel::SDK_CODE_NO_DEVICE;
}

} // namespace democloud
