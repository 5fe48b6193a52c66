#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QString>

#include <string>

namespace pel {

// One answer of an SDK endpoint: {"code": n, "msg": text, "data": {...}}.
struct SdkRestReply {
    bool transportOk = false; // an HTTP reply arrived
    int httpStatus = 0;
    int code = -1; // the envelope's "code"; -1 without an envelope
    QJsonObject data;
};

// Result codes of the stand-ins for failures of their own (no reply, no envelope).
constexpr int kSdkNoReply = -1;

// Base address of the SDK endpoints, ending with "/": the "sdkBaseUrl"
// setting, else "sdk/" beside the device platform's base.
QString SdkRestBase();

// A request to an SDK endpoint with the bearer token, TLS peer checks on
// and the "caCertificate" setting's authorities trusted.
QNetworkRequest SdkRestRequest(const QString& path, const std::string& token);

// Blocking on the calling thread (any thread); GET without a body, else a JSON body.
SdkRestReply SdkRestCall(const QByteArray& method, const QString& path, const QJsonObject& body,
    const std::string& token, int timeoutMs = 10000);

// The reply's code, or kSdkNoReply when no envelope arrived.
inline int SdkRestResult(const SdkRestReply& reply)
{
    return reply.transportOk && reply.code >= 0 ? reply.code : kSdkNoReply;
}

} // namespace pel
