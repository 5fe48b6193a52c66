// The usage-statistics endpoint: besides the platform signature each upload
// carries an "EventSign" over the statistics keys and a DES-enciphered user.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "DemoCloud.h"
#include "PlatformRoutes.h"
#include "RouteGroups.h"
#include "cloud/CloudResultCodes.h"

#include <openssl/des.h>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace democloud {

namespace {

// The fixture strings the statistics route checks against. appKey must equal the AppKey header,
// appKey and signKey build the expected EventSign, and desKey deciphers userId. A value missing
// from the fixture reads as empty.
struct StatisticsKeys {
    std::string appKey;
    std::string signKey;
    std::string desKey;
};

// Lowercase hex, as toHex produces; the sign comparison lowers the header to match it.
std::string md5Hex(const std::string& text)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Md5).toHex().toStdString();
}

// Single DES, ECB; a short last block was padded with bytes of its shortfall.
bool desDecrypt(const std::string& base64, const std::string& key, std::string* plain)
{
    const QByteArray cipher = QByteArray::fromBase64(QByteArray::fromStdString(base64));
    // Ciphertext must be a non-empty whole number of 8-byte blocks; otherwise nothing is
    // deciphered and false is returned.
    if (cipher.isEmpty() || cipher.size() % 8 != 0)
        return false;
    DES_cblock keyBlock {};
    // Only the first 8 key bytes are used; a shorter key is zero-filled to 8.
    std::memcpy(keyBlock, key.data(), std::min<size_t>(key.size(), 8));
    DES_key_schedule schedule;
    // The unchecked variant takes the key bytes as given, without a parity check.
    DES_set_key_unchecked(&keyBlock, &schedule);
    std::string out;
    // Each 8-byte block is deciphered on its own, so blocks do not depend on one another.
    for (int i = 0; i < cipher.size(); i += 8) {
        DES_cblock input;
        DES_cblock output;
        std::memcpy(input, cipher.constData() + i, 8);
        DES_ecb_encrypt(&input, &output, &schedule, DES_DECRYPT);
        out.append(reinterpret_cast<const char*>(output), 8);
    }
    // Strips only pad values 1 to 7, and only when that many trailing bytes all equal the value.
    // Example: 16 bytes ending in three 0x03 bytes lose 3. A last byte of 0 or 8 and above, or a
    // run that doesn't match, stays in the text.
    const unsigned char pad = static_cast<unsigned char>(out.back());
    if (pad >= 1 && pad <= 7 && out.size() >= pad
        && out.find_first_not_of(char(pad), out.size() - pad) == std::string::npos)
        out.resize(out.size() - pad);
    *plain = out;
    // True even when no padding matched; the caller still checks that the result names a known
    // phone.
    return true;
}

// The single value of a header that must appear exactly once, else empty.
std::string onlyHeader(const httplib::Request& request, const char* name)
{
    // A repeated header counts as absent, so two Timestamp or AppKey headers fail the checks that
    // need them.
    return request.get_header_value_count(name) == 1 ? request.get_header_value(name) : std::string();
}

// "extra" is the compact JSON text of an object; the device sits in it.
QString extraDeviceId(const std::string& extra)
{
    // Invalid JSON or a missing deviceId gives an empty string, which is logged as such.
    return QJsonDocument::fromJson(QByteArray::fromStdString(extra))
        .object()
        .value(QStringLiteral("deviceId"))
        .toString();
}

// Accepted events in arrival order, shared by the upload route and the control route. Each call
// takes the lock, and events returns a copy, so a reader never sees an append in progress.
class StatisticsLog {
public:
    void add(QJsonObject event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.append(event);
    }
    QJsonArray events() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

private:
    mutable std::mutex m_mutex;
    QJsonArray m_events;
};

} // namespace

void registerStatisticsRoutes(DemoCloud& cloud)
{
    const QJsonObject keys = cloud.fixture().value(QStringLiteral("statistics")).toObject();
    const StatisticsKeys statisticsKeys { keys.value(QStringLiteral("appKey")).toString().toStdString(),
        keys.value(QStringLiteral("signKey")).toString().toStdString(),
        keys.value(QStringLiteral("desKey")).toString().toStdString() };
    // Without allowedSkewMs in the fixture, timestamps may differ from now by up to 300000 ms.
    const int64_t allowedSkewMs = int64_t(cloud.fixture().value(QStringLiteral("allowedSkewMs")).toDouble(300000));
    // Captured by both the upload route and the control route, so the control route lists what the
    // upload route accepted.
    auto log = std::make_shared<StatisticsLog>();

    addPlatformRoute("event/statistic/addEvent",
        { "POST", false,
            [statisticsKeys, allowedSkewMs, log](
                DemoCloud& cloud, const PlatformCall& call, httplib::Response& response) {
                const httplib::Request& request = call.request;
                const std::string timestamp = onlyHeader(request, "Timestamp");
                const std::string eventSign = onlyHeader(request, "EventSign");
                // The expected sign is md5hex(md5hex(appKey + ":" + signKey) + ":" + Timestamp).
                const std::string expected
                    = md5Hex(md5Hex(statisticsKeys.appKey + ":" + statisticsKeys.signKey) + ":" + timestamp);
                // Every failure here gets the same bad-signature reply. A non-numeric Timestamp
                // parses as 0 and fails the skew test. Example: with a skew of 300000, a timestamp
                // 299999 ms from now passes and one 300001 ms away fails.
                if (onlyHeader(request, "AppKey") != statisticsKeys.appKey || timestamp.empty()
                    || QByteArray::fromStdString(eventSign).toLower().toStdString() != expected
                    || std::llabs(std::strtoll(timestamp.c_str(), nullptr, 10) - DemoCloud::nowMs()) > allowedSkewMs)
                    return DemoCloud::replyJson(
                        response, platformEnvelope(cloudcode::kBadSignature, "event sign invalid"));
                // Each of these four headers must appear exactly once and be non-empty.
                for (const char* name : { "DeviceId", "Version", "DeviceType", "OsVersion" }) {
                    if (onlyHeader(request, name).empty())
                        return DemoCloud::replyJson(
                            response, platformEnvelope(cloudcode::kBadParameter, "header missing"));
                }
                const std::string userId = platformParam(call, "userId");
                std::string phone;
                // userId is optional; without it the event is logged with an empty phone. When
                // present, it must decipher to a phone the accounts know.
                if (!userId.empty()
                    && (!desDecrypt(userId, statisticsKeys.desKey, &phone) || !cloud.accounts().hasPhone(phone)))
                    return DemoCloud::replyJson(response, platformEnvelope(cloudcode::kBadParameter, "userId invalid"));
                // eventId is checked only after the user, so a bad userId is reported first.
                if (platformParam(call, "eventId").empty())
                    return DemoCloud::replyJson(
                        response, platformEnvelope(cloudcode::kBadParameter, "eventId missing"));
                // Only these four fields are kept; eventDuration stays as the text the client
                // sent.
                log->add(QJsonObject {
                    { QStringLiteral("eventId"), QString::fromStdString(platformParam(call, "eventId")) },
                    { QStringLiteral("eventDuration"), QString::fromStdString(platformParam(call, "eventDuration")) },
                    { QStringLiteral("deviceId"), extraDeviceId(platformParam(call, "extra")) },
                    { QStringLiteral("phone"), QString::fromStdString(phone) } });
                DemoCloud::replyJson(response, platformEnvelope(cloudcode::kOk, "success"));
            } });

    if (!cloud.controlEnabled())
        return;
    // The events accepted so far, with the deciphered user.
    cloud.server().Get("/control/statistics", [log](const httplib::Request&, httplib::Response& response) {
        // Returns every event accepted since start; the log is never cleared.
        DemoCloud::replyJson(response, QJsonObject { { QStringLiteral("events"), log->events() } });
    });
}

} // namespace democloud
