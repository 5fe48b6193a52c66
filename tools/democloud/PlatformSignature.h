#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>

namespace httplib {
struct Request;
}

namespace democloud {

enum class SignatureVerdict {
    Valid,
    Wrong, // missing, malformed or not matching the parameters
    Stale, // signed with a time too far from the server's clock
    Replayed, // the same signature was accepted before
};

// Checks the MD5 signature of a device-platform request the way the
// platform does: over the raw (decoded) values, the decoded path and the
// shared secret; a JSON body is signed as one "content" value.
class PlatformSignature {
public:
    PlatformSignature(std::string secret, int64_t allowedSkewMs);

    SignatureVerdict verify(const httplib::Request& request, int64_t nowMs);

    // md5 of the sorted key+value strings, then path and secret.
    static std::string compute(
        const std::multiset<std::string>& keyValueStrings, const std::string& path, const std::string& secret);

private:
    std::string m_secret;
    int64_t m_allowedSkewMs;
    std::mutex m_mutex;
    std::set<std::string> m_seenSigns;
};

} // namespace democloud
