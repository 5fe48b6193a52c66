#include "SdkRest.h"

#include "provider/sharedata/HostUrl.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "provider/tls/ReplyCap.h"
#include "provider/tls/TlsTrust.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

namespace pel {

QString SdkRestBase()
{
    const QString configured
        = Base::CSingleton<VnLocalConfig>::Instance().GetString(QStringLiteral("sdkBaseUrl"), QString());
    if (!configured.isEmpty())
        return configured.endsWith('/') ? configured : configured + '/';
    return QUrl(vn::GetHostUrl(vn::HOST_DEVICE_PLATFORM)).resolved(QUrl(QStringLiteral("../sdk/"))).toString();
}

QNetworkRequest SdkRestRequest(const QString& path, const std::string& token)
{
    QNetworkRequest request(QUrl(SdkRestBase() + path));
    request.setSslConfiguration(vn::TlsTrust::sslConfiguration());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Authorization", QByteArray("Bearer ") + QByteArray::fromStdString(token));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    return request;
}

SdkRestReply SdkRestCall(
    const QByteArray& method, const QString& path, const QJsonObject& body, const std::string& token, int timeoutMs)
{
    SdkRestReply result;
    const QNetworkRequest request = SdkRestRequest(path, token);
    const QString scheme = request.url().scheme();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return result;

    QNetworkAccessManager manager;
    const QByteArray payload = method == "GET" ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
    QNetworkReply* reply = manager.sendCustomRequest(request, method, payload);
    vn::ReplyCap::watch(reply);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.transportOk = result.httpStatus > 0 && reply->error() != QNetworkReply::OperationCanceledError
        && reply->error() != QNetworkReply::SslHandshakeFailedError;
    if (result.transportOk && !SdkEnvelopeCode(result.httpStatus, reply->readAll(), &result.code, &result.data))
        result.code = -1;
    delete reply;
    return result;
}

bool SdkEnvelopeCode(int httpStatus, const QByteArray& body, int* code, QJsonObject* data)
{
    if (httpStatus < 200 || httpStatus > 299)
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QJsonValue value = doc.object().value(QStringLiteral("code"));
    const double number = value.toDouble(-1);
    if (!doc.isObject() || !value.isDouble() || number < 0 || number > 2147483647.0 || number != double(qint64(number)))
        return false;
    *code = int(number);
    *data = doc.object().value(QStringLiteral("data")).toObject();
    return true;
}

} // namespace pel
