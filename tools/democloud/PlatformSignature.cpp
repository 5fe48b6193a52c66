/*
 * Verifies signed device-platform requests. Signed pairs come from the body of a form POST,
 * otherwise from the query, and a name may appear only once. The code needs a sign plus decimal
 * time and nonce, rebuilds the MD5 from the sorted key+value strings, the decoded path and the
 * secret, then checks clock skew and replay. Time and replay are judged only for correctly signed
 * requests. Each accepted sign is kept in a mutex-guarded set for the object's lifetime.
 */
#include "PlatformSignature.h"

#include "WireForm.h"

#include <httplib.h>

#include <QCryptographicHash>

#include <cstdlib>
#include <map>

namespace democloud {

namespace {

bool isDecimal(const std::string& text)
{
    // At most 18 digits keeps the value below the int64 range, so strtoll cannot overflow.
    return !text.empty() && text.size() <= 18 && text.find_first_not_of("0123456789") == std::string::npos;
}

bool isFormRequest(const httplib::Request& request)
{
    // A prefix match, so a content type with a charset parameter still counts as a form.
    return request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0;
}

} // namespace

PlatformSignature::PlatformSignature(std::string secret, int64_t allowedSkewMs)
    : m_secret(std::move(secret))
    , m_allowedSkewMs(allowedSkewMs)
{
}

std::string PlatformSignature::compute(
    const std::multiset<std::string>& keyValueStrings, const std::string& path, const std::string& secret)
{
    std::string text;
    for (const std::string& item : keyValueStrings)
        text += item;
    text += path;
    text += secret;
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Md5).toHex().toStdString();
}

SignatureVerdict PlatformSignature::verify(const httplib::Request& request, int64_t nowMs)
{
    const bool jsonPost = request.method == "POST" && !isFormRequest(request);
    const WirePairs signedPairs = request.method == "POST" && isFormRequest(request)
        ? parseWirePairs(request.body)
        : parseWirePairs(rawQuery(request.target));

    std::map<std::string, std::string> values;
    for (const auto& [key, value] : signedPairs) {
        if (!values.emplace(key, value).second)
            return SignatureVerdict::Wrong; // a repeated name could smuggle an unsigned value
    }
    const auto sign = values.find("sign");
    // operator[] inserts an empty value for a missing time or nonce, which isDecimal rejects.
    if (sign == values.end() || !isDecimal(values["time"]) || !isDecimal(values["nonce"]))
        return SignatureVerdict::Wrong;
    const std::string givenSign = lowerCase(sign->second);
    values.erase("sign");
    // A JSON request signs only time, nonce and its body.
    if (jsonPost && values.size() != 2)
        return SignatureVerdict::Wrong;
    const long nonce = std::strtol(values["nonce"].c_str(), nullptr, 10);
    // The nonce must be a five-digit number from 10000 to 99998.
    if (nonce < 10000 || nonce > 99998)
        return SignatureVerdict::Wrong;

    std::multiset<std::string> strings;
    for (const auto& [key, value] : values)
        strings.insert(key + value);
    if (jsonPost)
        strings.insert("content" + request.body);
    if (compute(strings, decodedPath(request.target), m_secret) != givenSign)
        return SignatureVerdict::Wrong;

    const int64_t time = std::strtoll(values["time"].c_str(), nullptr, 10);
    if (std::llabs(time - nowMs) > m_allowedSkewMs)
        return SignatureVerdict::Stale;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only a request that passed every earlier check records its sign.
    if (!m_seenSigns.insert(givenSign).second)
        return SignatureVerdict::Replayed;
    return SignatureVerdict::Valid;
}

} // namespace democloud
