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
    int code = -1; // the envelope's "code"; -1 without a usable envelope
    QJsonObject data;
};

// Result of the stand-ins when no usable envelope came back: no reply, an
// HTTP status outside 2xx, or a body without an integer "code".
constexpr int kSdkRequestFailed = -2;

// The integer "code" of a 2xx reply's JSON object; false for anything else.
bool SdkEnvelopeCode(int httpStatus, const QByteArray& body, int* code, QJsonObject* data);

// Base address of the SDK endpoints, ending with "/": the "sdkBaseUrl"
// setting, else "sdk/" beside the device platform's base.
QString SdkRestBase();

// A request to an SDK endpoint with the bearer token and the program's TLS trust.
QNetworkRequest SdkRestRequest(const QString& path, const std::string& token);

// Blocking on the calling thread (any thread); GET without a body, else a JSON body.
SdkRestReply SdkRestCall(const QByteArray& method, const QString& path, const QJsonObject& body,
    const std::string& token, int timeoutMs = 10000);

// The reply's code, or kSdkRequestFailed when no usable envelope arrived.
inline int SdkRestResult(const SdkRestReply& reply)
{
    return reply.transportOk && reply.code >= 0 ? reply.code : kSdkRequestFailed;
}

} // namespace pel
