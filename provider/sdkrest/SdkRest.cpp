#include "SdkRest.h"

#include "provider/sharedata/HostUrl.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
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
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QString caPath
        = Base::CSingleton<VnLocalConfig>::Instance().GetString(QStringLiteral("caCertificate"), QString());
    if (!caPath.isEmpty() && QFileInfo::exists(caPath))
        ssl.setCaCertificates(ssl.caCertificates() + QSslCertificate::fromPath(caPath, QSsl::Pem));
    request.setSslConfiguration(ssl);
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
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
    if (result.transportOk && doc.isObject() && doc.object().value(QStringLiteral("code")).isDouble()) {
        result.code = doc.object().value(QStringLiteral("code")).toInt();
        result.data = doc.object().value(QStringLiteral("data")).toObject();
    }
    delete reply;
    return result;
}

} // namespace pel
