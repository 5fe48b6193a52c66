#pragma once

#include <QJsonObject>

#include <string>

namespace vnmedia {

// Where a call's sound goes: SRTP to host:port with the call's key. The suite
// and key are those of an SDP crypto line ("AES_CM_128_HMAC_SHA1_80", base64
// of the 30-byte master key and salt); both come with the call's reply.
struct TalkTarget {
    std::string host;
    int port = 0;
    std::string suite;
    std::string key;

    // From a call reply's data {"mediaHost", "mediaPort", "srtpSuite", "srtpKey"}.
    static TalkTarget fromReply(const QJsonObject& data);
    bool isValid() const { return !host.empty() && port > 0 && port < 65536 && !suite.empty() && !key.empty(); }
};

} // namespace vnmedia
