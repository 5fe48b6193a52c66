/*
 * Verifies signed gateway and store requests against the apps the fixture lists. verify finds the
 * app by its VSS-App-Key header and requires that app's tenant code. It gathers the seven signed
 * headers under their parameter names together with the form values and has sign build a sorted,
 * percent-encoded string, signed by HMAC-SHA256 with the app secret and base64-encoded. Only a
 * matching VSS-Sign header leads on to the timestamp check, which decides between Stale and Valid.
 */
#include "VssSignature.h"

#include <httplib.h>

#include <QJsonArray>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cctype>
#include <cstdlib>

namespace democloud {

namespace {

// Header names and the parameter names they sign as.
const std::pair<const char*, const char*> kSignedHeaders[] = {
    { "VSS-App-Key", "appKey" },
    { "VSS-Authorization-Token", "authorizationToken" },
    { "VSS-Device-Id", "deviceId" },
    { "VSS-Device-Type", "deviceType" },
    { "VSS-Nonce", "nonce" },
    { "VSS-Tenant-Code", "tenantCode" },
    { "VSS-Timestamp", "timestamp" },
};

// Request parameters sign with their first letter in lower case.
std::string paramName(std::string name)
{
    if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z')
        name[0] = char(name[0] - 'A' + 'a');
    return name;
}

} // namespace

VssSignature::VssSignature(const QJsonObject& fixture, int64_t allowedSkewMs)
    : m_allowedSkewMs(allowedSkewMs)
{
    for (const QJsonValue& value : fixture.value(QStringLiteral("vssApps")).toArray()) {
        const QJsonObject app = value.toObject();
        // A later entry with the same appKey replaces an earlier one.
        m_apps[app.value(QStringLiteral("appKey")).toString().toStdString()]
            = { app.value(QStringLiteral("tenantCode")).toString().toStdString(),
                  app.value(QStringLiteral("appSecret")).toString().toStdString() };
    }
}

std::string VssSignature::percentEncode(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Letters, digits and -._~ stay as they are; every other byte becomes %XX in upper-case
        // hex, e.g. a space becomes %20 and / becomes %2F.
        if (std::isalnum(byte) || byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            out += char(byte);
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string VssSignature::sign(
    const std::string& method, const std::map<std::string, std::string>& named, const std::string& appSecret)
{
    // std::map orders by bytes; for these ASCII names that is the UTF-16 order too.
    std::string canonical;
    for (const auto& [name, value] : named) {
        if (!canonical.empty())
            canonical += '&';
        canonical += percentEncode(name) + '=' + percentEncode(value);
    }
    // The canonical string is encoded again as a whole, e.g. a=b c becomes a=b%20c and then
    // a%3Db%2520c; the key is the secret followed by &.
    const std::string toSign = method + "&" + percentEncode("/") + "&" + percentEncode(canonical);
    const std::string key = appSecret + "&";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(toSign.data()),
        toSign.size(), digest, &length);
    // Room for the base64 of the largest digest plus a terminating NUL; a 32-byte SHA-256 digest
    // gives 44 characters.
    unsigned char encoded[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
    const int encodedLength = EVP_EncodeBlock(encoded, digest, int(length));
    return std::string(reinterpret_cast<const char*>(encoded), size_t(encodedLength));
}

SignatureVerdict VssSignature::verify(
    const httplib::Request& request, const std::map<std::string, std::string>& params, int64_t nowMs) const
{
    const auto app = m_apps.find(request.get_header_value("VSS-App-Key"));
    // An unknown app key, or a tenant code other than the app's, is Wrong before any signing.
    if (app == m_apps.end() || app->second.tenantCode != request.get_header_value("VSS-Tenant-Code"))
        return SignatureVerdict::Wrong;
    std::map<std::string, std::string> named;
    for (const auto& [header, name] : kSignedHeaders) {
        // All seven headers must be present, even when empty.
        if (!request.has_header(header))
            return SignatureVerdict::Wrong;
        named[name] = request.get_header_value(header);
    }
    for (const auto& [name, value] : params)
        named[paramName(name)] = value;
    // The signature is checked before the timestamp, so a request with a mismatched signature is
    // Wrong rather than Stale.
    if (sign(request.method, named, app->second.appSecret) != request.get_header_value("VSS-Sign"))
        return SignatureVerdict::Wrong;

    char* end = nullptr;
    const std::string& timestamp = named["timestamp"];
    const long long sent = std::strtoll(timestamp.c_str(), &end, 10);
    // The timestamp must parse in full as a decimal integer; an empty one or one with trailing
    // text is Wrong.
    if (timestamp.empty() || *end != '\0')
        return SignatureVerdict::Wrong;
    // A difference of exactly m_allowedSkewMs is still Valid, and a timestamp in the past or in
    // the future counts the same.
    return std::llabs(nowMs - sent) > m_allowedSkewMs ? SignatureVerdict::Stale : SignatureVerdict::Valid;
}

} // namespace democloud
