/*
 * Client of the store gateway. Each request method supplies a path and parameters to send, which
 * signs the request with VSS headers built from the credentials chosen at construction. send runs
 * one VssExchange and returns the envelope's result code, or ZRNetManager::kRequestFailed when no
 * usable reply came. The public calls differ only in path, parameters and how they read the
 * envelope. downloadFile stands apart: a blocking HTTP(S) GET into a file, guarded by a stall
 * timer. Every call blocks its thread until the reply or failure.
 */
#include "DigitalStoreManager.h"

#include "VssExchange.h"
#include "cloud/LogMask.h"
#include "cloud/ServerEnvelope.h"
#include "cloud/ZRNetManager.h"
#include "foundation/ClientVersion.h"
#include "foundation/ZRTools.h"
#include "provider/logbase/LogBase.h"
#include "provider/sharedata/HostUrl.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "provider/tls/ReplyCap.h"
#include "provider/tls/TlsTrust.h"
#include "webimage/MemberInfoModel.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator64>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace {
constexpr const char* kTag = "VnDataCore";
}

// The platform is read once, so a manager keeps the credentials it was built with.
DigitalStoreManager::DigitalStoreManager()
    : m_credentials(Base::CSingleton<VnLocalConfig>::Instance().IsOnlinePlatForm() ? VssSigner::onlineCredentials()
                                                                                   : VssSigner::testCredentials())
{
}

DigitalStoreManager::Params DigitalStoreManager::BuildVssHeaders() const
{
    // bounded excludes its upper bound, so the nonce is a five-digit number from 10000 to 99998.
    const int nonce = QRandomGenerator64::global()->bounded(10000, 99999);
    return VssSigner::buildHeaders(m_credentials, QString::number(nonce));
}

QString DigitalStoreManager::CalcVssSign(const QString& method, const Params& signedMap, const QString& appSecret)
{
    return VssSigner::calcVssSign(method, signedMap, appSecret);
}

int DigitalStoreManager::send(const QString& method, const QString& path, const Params& params, QJsonObject* reply)
{
    const QString url = vn::GetHostUrl(vn::HOST_GATEWAY) + path;
    const bool post = method == QLatin1String("POST");
    VN_LOG_INFO(kTag, "{} requestUrl={}",
        post ? "DigitalStoreManager::sendPostRequest" : "DigitalStoreManager::sendGetRequest", url);
    const Params headers = BuildVssHeaders();
    // The signature covers the headers; for POST, each parameter also goes into both the multipart
    // body and the signed map, so body fields are signed too.
    Params signedMap = headers;
    VssSigner::Parts parts;
    QByteArray boundary;
    if (post) {
        for (auto it = params.cbegin(); it != params.cend(); ++it) {
            parts.append({ it.key(), it.value().toString() });
            signedMap.insert(it.key(), it.value());
        }
        // GET gets neither a boundary nor a body, only signed headers.
        boundary = VssSigner::newBoundary();
    }
    const QString sign = CalcVssSign(method, signedMap, m_credentials.appSecret);
    const VssExchange exchange = VssExchange::run(url, headers, sign,
        post ? VssSigner::multipartBody(parts, boundary, VssSigner::PartStyle::Store) : QByteArray(), boundary,
        replyWaitMs());

    VN_LOG_INFO(kTag, "DigitalStoreManager::handleResponse statusCode={}", exchange.httpStatus);
    const QJsonObject envelope = QJsonDocument::fromJson(exchange.body).object();
    const std::optional<int> code = ServerEnvelope::resultCode(envelope);
    // A reply counts as usable only when the exchange was answered and the envelope yields a
    // result code, whatever the HTTP status says.
    if (!exchange.answered || !code) {
        VN_LOG_ERROR(kTag, "no usable reply from {} (HTTP status {})", path, exchange.httpStatus);
        return ZRNetManager::kRequestFailed;
    }
    // The body is masked before it is capped for the log.
    VN_LOG_INFO(kTag, "DigitalStoreManager::handleResponse handleResponse:{}",
        vn::ReplyCap::forInfoLog(LogMask::maskedReply(exchange.body)));
    // The caller's object is filled only from a usable reply; otherwise it is left as it was.
    if (reply)
        *reply = envelope;
    // The server's code is returned as is; the methods below treat 0 as success.
    return *code;
}

int DigitalStoreManager::sendPostRequest(const QString& path, const Params& params, QJsonObject* reply, bool)
{
    return send(QStringLiteral("POST"), path, params, reply);
}

// Parameters are dropped: a GET carries none.
int DigitalStoreManager::sendGetRequest(const QString& path, const Params&, QJsonObject* reply, bool)
{
    return send(QStringLiteral("GET"), path, {}, reply);
}

int DigitalStoreManager::FetchMemberAlertInfo(Members* members, const QStringList& personIds)
{
    // Every id travels, comma-separated; a single id is sent as itself.
    const Params params { { QStringLiteral("personIds"), personIds.join(QLatin1Char(',')) } };
    VN_LOG_DEBUG(kTag, "FetchMemberAlertInfo:postBody={}", LogMask::maskedParams(params));
    QJsonObject envelope;
    const int result = sendPostRequest(QStringLiteral("appapi/ai/queryByPersonId"), params, &envelope, true);
    if (result != 0)
        return result;
    // The envelope is merged into members only when the server returned 0, and the merge result
    // becomes the return value.
    return MemberInfoModel::mergeStoreReply(envelope, members);
}

int DigitalStoreManager::updateMember(const QString& memberId, int points)
{
    return sendPostRequest(QStringLiteral("appapi/member/updateMember"),
        { { QStringLiteral("memberId"), memberId }, { QStringLiteral("points"), points } }, nullptr, true);
}

int DigitalStoreManager::checkVersionUpdate(QJsonObject* reply)
{
    return sendPostRequest(QStringLiteral("appapi/version/checkVersionUpdate"),
        { { QStringLiteral("currentVersion"), QString::fromLatin1(vn::kClientVersion) },
            { QStringLiteral("currentDeviceType"), QStringLiteral("PC") },
            { QStringLiteral("appName"), QStringLiteral("RO_Davadade") } },
        reply, true);
}

int DigitalStoreManager::getWeixinPush(QJsonObject* reply, QString* msg)
{
    QJsonObject envelope;
    const int result = sendGetRequest(QStringLiteral("appapi/setting/getWeixinPush"), {}, &envelope, true);
    // The reply and the message are filled whatever the result; after a failed send the envelope
    // is empty.
    if (reply)
        *reply = envelope;
    if (msg)
        *msg = ZRTools::GetJsonString(envelope, QStringLiteral("msg"));
    VN_LOG_DEBUG(kTag, "getWeixinPush msg={}", ZRTools::GetJsonString(envelope, QStringLiteral("msg")));
    return result;
}

int DigitalStoreManager::setWeixinPush(int status, QString* msg)
{
    QJsonObject envelope;
    const int result = sendPostRequest(
        QStringLiteral("appapi/setting/setWeixinPush"), { { QStringLiteral("status"), status } }, &envelope, true);
    if (msg)
        *msg = ZRTools::GetJsonString(envelope, QStringLiteral("msg"));
    VN_LOG_DEBUG(kTag, "setWeixinPush msg={}", ZRTools::GetJsonString(envelope, QStringLiteral("msg")));
    return result;
}

int DigitalStoreManager::getDeviceProductId(const QString& macId, QString* productId)
{
    QJsonObject envelope;
    const int result = sendPostRequest(
        QStringLiteral("appapi/device/getDeviceProductId"), { { QStringLiteral("macId"), macId } }, &envelope, true);
    // On a nonzero code productId is left untouched.
    if (result != 0)
        return result;
    if (productId) {
        *productId = ZRTools::GetJsonString(
            ZRTools::GetJsonObject(envelope, QStringLiteral("data")), QStringLiteral("productId"));
    }
    return 0;
}

bool DigitalStoreManager::downloadFile(const QString& url, const QString& localPath, int timeoutMs)
{
    const QUrl target(url, QUrl::StrictMode);
    // Only http and https pass; anything else, such as file or ftp, is refused before any file is
    // opened.
    if (target.scheme() != QLatin1String("https") && target.scheme() != QLatin1String("http")) {
        VN_LOG_ERROR(kTag, "downloadFile refuses {}", url);
        return false;
    }
    // Written aside and put in place only when complete.
    QSaveFile file(localPath);
    // Failing to open the save file returns false before any network traffic.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QNetworkRequest request(target);
    request.setSslConfiguration(vn::TlsTrust::sslConfiguration());
    // The manager, the loop and the timer are local, so everything ends when this function
    // returns.
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer stall;
    stall.setSingleShot(true);
    QObject::connect(&stall, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Each chunk is written to the save file as it arrives and restarts the stall timer, so
    // timeoutMs bounds the silence between chunks, not the whole download; with 5000 and data
    // every two seconds the download never stalls out.
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&] {
        file.write(reply->readAll());
        if (timeoutMs > 0)
            stall.start(timeoutMs);
    });
    // A reply that has already finished would never signal again, so the loop is skipped for it.
    if (!reply->isFinished()) {
        if (timeoutMs > 0)
            stall.start(timeoutMs);
        // User input is held back while waiting; timers and network events still run.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // A stall leaves the reply unfinished and counts as failure; cancelWriting drops the partial
    // data, so whatever was at localPath stays.
    if (!reply->isFinished() || reply->error() != QNetworkReply::NoError) {
        VN_LOG_ERROR(
            kTag, "downloadFile {} failed: {}", LogMask::maskedText(url), LogMask::maskedText(reply->errorString()));
        reply->abort();
        file.cancelWriting();
        return false;
    }
    // Bytes that came after the last progress signal are written here; commit puts the file in
    // place and returns false if any write failed.
    file.write(reply->readAll());
    return file.commit();
}
