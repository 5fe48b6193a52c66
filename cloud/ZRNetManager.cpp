/*
 * Sends signed requests to the cloud and turns known result codes into one repair and one resend.
 * httpRequest builds headers from ZRHttpData and camera records, and encryptWithUrl signs with
 * time, nonce and an MD5 over sorted text, path and secret. The parameters go into query or body
 * by kind, and the reply must be a 2xx JSON envelope with an integer code. Expired tokens, a
 * missing data service or clock skew trigger a repair and a resend with retry off. A thread-local
 * depth stops a repair's own requests from repairing again.
 */
#include "ZRNetManager.h"

#include "CloudResultCodes.h"
#include "LogMask.h"
#include "ServerEnvelope.h"
#include "ZRHttpData.h"
#include "ZRNtpClient.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CloudAnswers.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ClientVersion.h"
#include "foundation/ZRTools.h"
#include "platform/ClockOffset.h"
#include "provider/logbase/LogBase.h"
#include "provider/logbase/Md5.h"
#include "provider/sharedata/HostUrl.h"
#include "provider/tls/HttpsExchange.h"
#include "provider/tls/ReplyCap.h"
#include "provider/tls/TlsTrust.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator64>
#include <QUrl>

#include <curl/curl.h>

#include <memory>

namespace {

constexpr const char* kTag = "VnDataCore";
constexpr const char* kStatisticPath = "event/statistic/addEvent";

// Depth of recovery calls on this thread. A recovery's own requests never
// start another recovery: their replies are returned as they are.
thread_local int t_recoveryDepth = 0;

// Raises the depth for its lifetime and lowers it on every exit path; copying is deleted so each
// scope changes it exactly once each way.
struct RecoveryScope {
    RecoveryScope() { ++t_recoveryDepth; }
    ~RecoveryScope() { --t_recoveryDepth; }
    RecoveryScope(const RecoveryScope&) = delete;
    RecoveryScope& operator=(const RecoveryScope&) = delete;
};

QByteArray contentType(int kind)
{
    // Every kind but kFormPost, kGet included, is labelled JSON.
    return kind == ZRNetManager::kFormPost ? QByteArrayLiteral("application/x-www-form-urlencoded")
                                           : QByteArrayLiteral("application/json;charset=utf-8");
}

// The server's "Date" is GMT; read it as such, so the correction is right in
// every time zone, and keep it as the in-process offset.
void correctClock(const QByteArray& dateHeader)
{
    const QString text = ZRNtpClient::httpDateToString(QString::fromLatin1(dateHeader));
    const QDateTime parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // The parsed fields are taken as UTC wall time; reading them as local time would shift the
    // offset by the zone's difference.
    const QDateTime serverTime(parsed.date(), parsed.time(), Qt::UTC);
    const bool corrected = ZRNtpClient::setLocalClock(serverTime);
    VN_LOG_INFO(
        kTag, "clock correction from Date \"{}\": {}, offset {} ms", dateHeader, corrected, platform::clockOffsetMs());
}

} // namespace

int ZRNetManager::recoverLoginToken()
{
    // The scope makes refreshToken's own requests see a depth above zero, so they return their
    // code instead of refreshing again.
    RecoveryScope scope;
    return refreshToken(nullptr);
}

QString ZRNetManager::platformBase()
{
    return vn::GetHostUrl(vn::HOST_DEVICE_PLATFORM);
}

QString ZRNetManager::dcsUrl(const QString& deviceId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An unknown device gives an empty string; setDcsUrl replaces any earlier address.
    return m_dcsUrls.value(deviceId);
}

void ZRNetManager::setDcsUrl(const QString& deviceId, const QString& url)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dcsUrls.insert(deviceId, url);
}

void ZRNetManager::clearDcsUrls()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dcsUrls.clear();
}

ZRNetManager::Params ZRNetManager::buildBaseHeaders(const QString& deviceId) const
{
    Params headers;
    // This exact value is read back as sentToken in httpRequest, so the session checks compare
    // what was really sent.
    headers.insert(QStringLiteral("AuthorizationToken"), Base::CSingleton<ZRHttpData>::Instance().token());
    headers.insert(QStringLiteral("AppName"), ZRTools::GetAppName());
    headers.insert(QStringLiteral("DeviceId"), Base::CSingleton<ZRHttpData>::Instance().getDeviceId());
    headers.insert(QStringLiteral("Version"), QString::fromLatin1(vn::kClientVersion));
    headers.insert(QStringLiteral("DeviceType"), QStringLiteral("PC"));
    if (!deviceId.isEmpty()) {
        // Present even when no token is known; the lookup adds no record.
        CameraInfo info;
        FindCameraInfo(deviceId, &info);
        headers.insert(QStringLiteral("AuthorizationJwtoken"), info.jwtoken);
    }
    return headers;
}

ZRNetManager::Params ZRNetManager::encryptWithUrl(const QString& url, const Params& params, bool isJson) const
{
    const QString time = QString::number(platform::currentMSecsSinceEpoch());
    // The upper bound is exclusive, so the nonce is a five-digit number from 10000 to 99998.
    const QString nonce = QString::number(QRandomGenerator64::global()->bounded(10000, 99999));

    Params result = params;
    result.insert(QStringLiteral("time"), time);
    result.insert(QStringLiteral("nonce"), nonce);

    // A JSON post signs only time, nonce and the compact JSON of the caller's parameters, as
    // "content". GET and form posts sign each parameter by itself.
    Params toSign { { QStringLiteral("time"), time }, { QStringLiteral("nonce"), nonce } };
    if (isJson) {
        toSign.insert(QStringLiteral("content"), QString::fromUtf8(toJsonBody(params, QJsonDocument::Compact)));
    } else {
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            toSign.insert(it.key(), it.value());
    }

    // Sorted by the real text; the log gets the same order with secrets masked.
    QMap<QString, QString> pieces;
    // The map is keyed by key and value joined, so those joined strings set the order: time "500",
    // nonce "12345" and a "1" give "a1nonce12345time500".
    for (auto it = toSign.cbegin(); it != toSign.cend(); ++it) {
        const QString value = it.value().toString();
        pieces.insert(it.key() + value, it.key() + LogMask::maskedValue(it.key(), value));
    }
    const QString path = QUrl(url, QUrl::TolerantMode).path(QUrl::FullyDecoded);
    const QString secret = ZRTools::GetSignSecret();
    // The path comes from the address given, which has no query, so with path "/api/x" the text is
    // "a1nonce12345time500/api/x" followed by the secret.
    const QString signText = QStringList(pieces.keys()).join(QString()) + path + secret;
    VN_LOG_INFO(kTag, "forSignStr:{}", QStringList(pieces.values()).join(QString()) + path + Base::MaskSecret(secret));

    result.insert(
        QStringLiteral("sign"), QString::fromStdString(Base::MD5(signText.toUtf8().toStdString()).toString()));
    return result;
}

QByteArray ZRNetManager::toFormBody(const Params& params)
{
    QByteArray body;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (!body.isEmpty())
            body += '&';
        // Keys go as they are; values are UTF-8 percent-encoded with only unreserved characters
        // kept, so "a b&c" becomes "a%20b%26c".
        body += it.key().toUtf8() + '=' + percentEncodeUtf8(it.value().toString());
    }
    return body;
}

QByteArray ZRNetManager::toJsonBody(const Params& params, QJsonDocument::JsonFormat format)
{
    return QJsonDocument::fromVariant(QVariant(params)).toJson(format);
}

QByteArray ZRNetManager::percentEncodeUtf8(const QString& text)
{
    return text.toUtf8().toPercentEncoding(QByteArray(), QByteArray(), '%');
}

QString ZRNetManager::curlEscape(const Params& params)
{
    QStringList pairs;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QByteArray value = it.value().toString().toUtf8();
        char* escaped = curl_easy_escape(nullptr, value.constData(), int(value.size()));
        pairs << it.key() + QLatin1Char('=') + QString::fromLatin1(escaped ? escaped : "");
        curl_free(escaped);
    }
    return pairs.join(QLatin1Char('&'));
}

int ZRNetManager::httpRequest(int kind, const QString& path, const Params& params, QJsonObject* reply,
    const QString& deviceId, const QString& baseUrl, bool retry)
{
    // Any other kind is refused before anything is built or sent.
    if (kind != kGet && kind != kJsonPost && kind != kFormPost) {
        VN_LOG_ERROR(kTag, "unknown request kind {} for {}", kind, path);
        return kRequestFailed;
    }
    vn::HttpsExchange::Request request;
    request.method = kind == kGet ? QByteArrayLiteral("GET") : QByteArrayLiteral("POST");
    request.headers.append({ QByteArrayLiteral("Content-Type"), contentType(kind) });
    Params headers = buildBaseHeaders(deviceId);
    if (path == QLatin1String(kStatisticPath))
        headers.insert(buildStatisticHeaders());
    // An empty token is still sent.
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.headers.append({ it.key().toUtf8(), it.value().toString().toUtf8() });

    QString urlText = baseUrl + path;
    Params signedParams = encryptWithUrl(urlText, params, kind == kJsonPost);
    QString loggedBody;
    if (kind == kGet) {
        // GET carries every signed parameter, sign included, in the query and sends no body.
        urlText += QLatin1Char('?') + QString::fromLatin1(toFormBody(signedParams));
        loggedBody = LogMask::maskedParams(signedParams);
    } else if (kind == kJsonPost) {
        Params query;
        // take moves the three out, leaving the caller's parameters, so the body built from them
        // by toJsonBody matches the signed "content".
        for (const QString& key : { QStringLiteral("time"), QStringLiteral("nonce"), QStringLiteral("sign") })
            query.insert(key, signedParams.take(key));
        urlText += QLatin1Char('?') + QString::fromLatin1(toFormBody(query));
        request.body = toJsonBody(signedParams, QJsonDocument::Compact);
        loggedBody = LogMask::maskedReply(request.body);
    } else {
        request.body = toFormBody(signedParams);
        loggedBody = LogMask::maskedParams(signedParams);
    }
    // Parsed tolerantly and re-encoded, so characters the query pieces left raw are encoded before
    // sending.
    request.url = QUrl::fromEncoded(urlText.toUtf8(), QUrl::TolerantMode).toEncoded();
    request.timeoutMs = replyWaitMs();
    // The GET log leaves out the query; the POST log shows time, nonce and sign.
    VN_LOG_INFO(kTag, "requestUrl:{}", kind == kGet ? baseUrl + path : urlText);
    VN_LOG_INFO(kTag, "requetBody:{}", loggedBody);

    // Sent once: a request that may have reached the cloud is never sent again on a transport failure.
    const vn::HttpsExchange::Reply netReply = vn::HttpsExchange::runServingEvents(request);
    const int status = netReply.httpStatus;
    VN_LOG_INFO(kTag, "errorCode:{}", netReply.curlCode);
    // Any transport failure returns kRequestFailed with reply untouched, even when an HTTP status
    // came back.
    if (netReply.curlCode != 0) {
        VN_LOG_INFO(kTag, "errorMsg:{} (HTTP status {}, {} attempts)", curl_easy_strerror(CURLcode(netReply.curlCode)),
            status, netReply.attempts);
        return kRequestFailed;
    }
    const QByteArray& responseData = netReply.body;
    VN_LOG_INFO(kTag, "responseData:{}", vn::ReplyCap::forInfoLog(LogMask::maskedReply(responseData)));

    // A non-2xx status fails even when its body is a valid envelope.
    if (status < 200 || status > 299) {
        VN_LOG_ERROR(kTag, "HTTP status {} is no answer", status);
        return kRequestFailed;
    }
    QJsonParseError parseError {};
    const QJsonDocument doc = QJsonDocument::fromJson(responseData, &parseError);
    const QJsonObject envelope = doc.object();
    const std::optional<int> resultCode = ServerEnvelope::resultCode(envelope);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject() || !resultCode) {
        VN_LOG_ERROR(kTag, "reply is no envelope with an integer code (HTTP status {}): {}", status,
            parseError.error != QJsonParseError::NoError ? parseError.errorString() : QStringLiteral("no code"));
        return kRequestFailed;
    }
    const int code = *resultCode;
    VN_LOG_INFO(kTag, "code is {}", code);
    // Reached for every well-formed envelope, error codes included.
    CloudAnswers::notify();

    // Each resend passes retry false, so one call resends at most once, and never inside a repair.
    const bool mayRecover = retry && t_recoveryDepth == 0;
    // The resend rebuilds headers and signature, so it carries the current token and a fresh time
    // and nonce.
    const auto resend = [&] { return httpRequest(kind, path, params, reply, deviceId, baseUrl, false); };
    const QString sentToken = headers.value(QStringLiteral("AuthorizationToken")).toString();
    ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
    switch (code) {
    case cloudcode::kTokenExpired:
        // A request that straddled a log-out or the next login renews nothing: a refresh now would
        // expire the token the session in force (and its push companion) holds.
        if (!login.isThisSessions(sentToken))
            return code;
        // If the sent token is still current it is refreshed first; otherwise another request
        // already renewed it, and the resend just picks up the new one. Without recovery the code
        // falls through and the envelope is returned.
        if (mayRecover) {
            // Another request of this session may have renewed the token since this one was sent.
            if (sentToken == login.token())
                recoverLoginToken();
            return resend();
        }
        break;
    case cloudcode::kLoginLost:
    case cloudcode::kLoginLostElsewhere:
        // Only the session that sent it is lost: a request that straddled a log-out or the next
        // login says nothing to the one in force now.
        if (!sentToken.isEmpty() && sentToken == login.token())
            emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalNetworkResultCode(code);
        // Returned without filling reply, like the stale-session case above.
        return code;
    case cloudcode::kJwtokenExpired:
    case cloudcode::kJwtokenInvalid:
        if (mayRecover) {
            VN_LOG_INFO(kTag, "code is {}, deviceid is {}", code, deviceId);
            {
                RecoveryScope scope;
                refreshJwtoken(deviceId, nullptr);
            }
            return resend();
        }
        break;
    case cloudcode::kNoDataService:
        // Without a device there is no data service to look up, so the code is returned and reply
        // stays unset.
        if (deviceId.isEmpty()) {
            VN_LOG_INFO(kTag, "code is {}, deviceId is null", code);
            return code;
        }
        if (mayRecover) {
            {
                RecoveryScope scope;
                fetchDcsUrl({ deviceId });
            }
            return resend();
        }
        break;
    case cloudcode::kClockSkew:
        // Only a reply with a "date" header is corrected; the resend then reads a fresh time for
        // its signature.
        if (mayRecover && netReply.headers.contains("date")) {
            correctClock(netReply.headers.value("date"));
            return resend();
        }
        break;
    default:
        break;
    }
    // Every other path, including codes with no repair and repairs not allowed, hands back the
    // whole envelope.
    if (reply)
        *reply = envelope;
    return code;
}

int ZRNetManager::fireGetRequest(const QString& url)
{
    const QUrl target(url, QUrl::StrictMode);
    const bool web = target.scheme() == QLatin1String("https") || target.scheme() == QLatin1String("http");
    QCoreApplication* app = QCoreApplication::instance();
    // Only an absolute http(s) address with a host, parsed strictly, passes, and only while a
    // QCoreApplication exists.
    if (!target.isValid() || !web || target.host().isEmpty() || !app) {
        VN_LOG_WARN(kTag, "fireGetRequest refused an address that is no web address: {}", LogMask::maskedUrl(url));
        return kNotSent;
    }
    // The reply is not awaited, so the request lives on a thread that outlasts any caller.
    QMetaObject::invokeMethod(app, [this, target, app] {
        if (!m_fireManager)
            m_fireManager = new QNetworkAccessManager(app);
        QNetworkRequest request(target);
        request.setSslConfiguration(vn::TlsTrust::sslConfiguration());
        QNetworkReply* reply = m_fireManager->get(request);
        vn::ReplyCap::watch(reply);
        // The reply is its own context and is freed by deleteLater whether it failed or not.
        connect(reply, &QNetworkReply::finished, reply, [reply] {
            if (reply->error() != QNetworkReply::NoError)
                VN_LOG_WARN(kTag, "fireGetRequest to {} failed: {}", LogMask::maskedUrl(reply->url().toString()),
                    reply->errorString());
            reply->deleteLater();
        });
    });
    // 0 means only that the request was handed over, not that it reached the server.
    return 0;
}
