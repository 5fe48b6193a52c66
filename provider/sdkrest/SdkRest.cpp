/*
 * Builds SDK endpoint addresses and authorised requests, and runs blocking JSON calls. SdkRestBase
 * picks the base address, either from the configuration or beside the device platform's address.
 * SdkRestRequest prepares a QNetworkRequest. SdkRestCall sends through HttpsExchange and hands the
 * body to SdkEnvelopeCode, which checks the {"code", "data"} envelope.
 */
#include "SdkRest.h"

#include "provider/sharedata/HostUrl.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "provider/tls/HttpsExchange.h"
#include "provider/tls/TlsTrust.h"

#include <QJsonDocument>
#include <QUrl>

namespace pel {

QString SdkRestBase()
{
    const QString configured
        = Base::CSingleton<VnLocalConfig>::Instance().GetString(QStringLiteral("sdkBaseUrl"), QString());
    // A configured base gains a trailing slash, so paths such as "device/list" resolve beneath it
    // rather than replacing its last segment.
    if (!configured.isEmpty())
        return configured.endsWith('/') ? configured : configured + '/';
    return QUrl(vn::GetHostUrl(vn::HOST_DEVICE_PLATFORM)).resolved(QUrl(QStringLiteral("../sdk/"))).toString();
}

QNetworkRequest SdkRestRequest(const QString& path, const std::string& token)
{
    QNetworkRequest request(QUrl(SdkRestBase() + path));
    request.setSslConfiguration(vn::TlsTrust::sslConfiguration());
    // Redirects are not followed, matching HttpsExchange, so the bearer token is never carried to
    // another address by a redirect.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Authorization", QByteArray("Bearer ") + QByteArray::fromStdString(token));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    return request;
}

SdkRestReply SdkRestCall(
    const QByteArray& method, const QString& path, const QJsonObject& body, const std::string& token, int timeoutMs)
{
    SdkRestReply result;
    vn::HttpsExchange::Request request;
    request.method = method;
    request.url = QUrl(SdkRestBase() + path).toEncoded();
    request.headers = { { QByteArrayLiteral("Authorization"), QByteArray("Bearer ") + QByteArray::fromStdString(token) },
        { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json") } };
    // A GET carries no body; every other method sends the object as compact JSON.
    if (method != "GET")
        request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.timeoutMs = timeoutMs;
    // A call that may have reached the cloud (a rename, a PTZ step) is never sent twice.
    const vn::HttpsExchange::Reply reply = vn::HttpsExchange::runServingEvents(request);
    result.httpStatus = reply.httpStatus;
    // Transport counts as ok only when curl finished without error and a status line arrived;
    // otherwise code stays -1 and data stays empty.
    result.transportOk = reply.curlCode == 0 && reply.httpStatus > 0;
    // A non-2xx status or a body without a whole-number "code" leaves code at -1, which
    // SdkRestResult turns into kSdkRequestFailed.
    if (result.transportOk && !SdkEnvelopeCode(result.httpStatus, reply.body, &result.code, &result.data))
        result.code = -1;
    return result;
}

bool SdkEnvelopeCode(int httpStatus, const QByteArray& body, int* code, QJsonObject* data)
{
    if (httpStatus < 200 || httpStatus > 299)
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QJsonValue value = doc.object().value(QStringLiteral("code"));
    const double number = value.toDouble(-1);
    // Accepts only whole numbers from 0 to 2147483647. For example, 3.5 fails because qint64(3.5)
    // is 3, and -1 fails the range. A body that is not an object gives an empty object, so "code"
    // is undefined and not a double.
    if (!doc.isObject() || !value.isDouble() || number < 0 || number > 2147483647.0 || number != double(qint64(number)))
        return false;
    *code = int(number);
    *data = doc.object().value(QStringLiteral("data")).toObject();
    return true;
}

} // namespace pel
