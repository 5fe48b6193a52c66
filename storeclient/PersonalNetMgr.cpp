/*
 * Sends signed multipart POSTs to the gateway and reads the code of the JSON envelope that comes
 * back. httpRequest builds the seven VSS headers from the test credential set and adds a "time"
 * part dated 10.1 s back. It signs headers, time and params together through VssSigner and awaits
 * the answer through VssExchange::run, waiting at most replyWaitMs. Some codes lead to a login
 * token refresh or a clock correction from the reply's Date header. Those codes, and one other,
 * cause a single re-send with retry false. The group, version and alert calls are wrappers over
 * httpRequest, and FetchSuspectAlertInfo chains into FetchMemberAlertInfo with the person ids of
 * the members it built.
 */
#include "PersonalNetMgr.h"

#include "VssExchange.h"
#include "cloud/CloudResultCodes.h"
#include "cloud/LogMask.h"
#include "cloud/ServerEnvelope.h"
#include "cloud/ZRNetManager.h"
#include "cloud/ZRNtpClient.h"
#include "foundation/ClientVersion.h"
#include "foundation/ZRTools.h"
#include "platform/ClockOffset.h"
#include "provider/logbase/LogBase.h"
#include "provider/sharedata/HostUrl.h"
#include "webimage/MemberInfoModel.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

constexpr const char* kTag = "VnDataCore";
// How far before now the "time" part is dated, in milliseconds; timeValue subtracts it from the
// current time.
constexpr qint64 kTimeLeadMs = 10100;

// "Date" is GMT. A text that does not convert leaves the clock alone.
void correctClockFrom(const QByteArray& dateHeader)
{
    // ZRNtpClient turns the HTTP date into "yyyy-MM-dd hh:mm:ss" text, which is parsed back. The
    // spec is then set to UTC, so the parsed fields count as GMT and not as local time.
    QDateTime serverTime = QDateTime::fromString(
        ZRNtpClient::httpDateToString(QString::fromLatin1(dateHeader)), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    serverTime.setTimeSpec(Qt::UTC);
    if (!serverTime.isValid()) {
        VN_LOG_WARN(kTag, "clock not corrected: Date \"{}\" is no date-time", dateHeader);
        return;
    }
    ZRNtpClient::setLocalClock(serverTime);
    // The offset is logged after setLocalClock, so it shows the corrected value.
    VN_LOG_INFO(kTag, "clock corrected from Date \"{}\", offset {} ms", dateHeader, platform::clockOffsetMs());
}

} // namespace

// Example: now 12:00:20.500 gives 12:00:10.400 and the text "… 12:00:10:400". The milliseconds are
// not zero-padded, so 10.045 s ends in ":45".
QString PersonalNetMgr::timeValue(const QDateTime& now)
{
    const QDateTime earlier = now.addMSecs(-kTimeLeadMs);
    return earlier.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QLatin1Char(':')
        + QString::number(earlier.time().msec());
}

// Each call reads a fresh VSS-Timestamp and the current login token. A re-send therefore gets new
// headers, and a token refreshed before it is picked up.
PersonalNetMgr::Params PersonalNetMgr::buildVssHeaders() const
{
    return VssSigner::buildHeaders(VssSigner::testCredentials(), VssSigner::gatewayNonce());
}

// These static helpers forward unchanged to VssSigner, so this client signs exactly as the scheme
// does.
QString PersonalNetMgr::calcVssSign(const QString& method, const Params& signedMap, const QString& appSecret)
{
    return VssSigner::calcVssSign(method, signedMap, appSecret);
}

QString PersonalNetMgr::stringToSign(const QString& method, const Params& signedMap)
{
    return VssSigner::stringToSign(method, signedMap);
}

QString PersonalNetMgr::canonicalQuery(const Params& signedMap)
{
    return VssSigner::canonicalQuery(signedMap);
}

QString PersonalNetMgr::percentEncode(const QString& text)
{
    return VssSigner::percentEncode(text);
}

QString PersonalNetMgr::hmacSha256Base64(const QString& key, const QString& message)
{
    return VssSigner::hmacSha256Base64(key, message);
}

PersonalNetMgr::Params PersonalNetMgr::headerToParamName(const Params& map)
{
    return VssSigner::headerToParamName(map);
}

int PersonalNetMgr::httpRequest(const QString& path, const Params& params, QJsonObject* reply, bool retry)
{
    const QString url = vn::GetHostUrl(vn::HOST_GATEWAY) + path;
    // headers and time are taken once and used for both the signature and the sent request. If
    // they were built twice, the sent timestamp could differ from the signed one.
    const Params headers = buildVssHeaders();
    const QString time = timeValue(platform::currentDateTime());

    // parts become the body (time, then params in key order). signedMap holds the headers plus the
    // same time and params, so every body value is covered by the signature.
    VssSigner::Parts parts { { QStringLiteral("time"), time } };
    Params signedMap = headers;
    signedMap.insert(QStringLiteral("time"), time);
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        parts.append({ it.key(), it.value().toString() });
        signedMap.insert(it.key(), it.value());
    }
    // Always signed as POST with the test app secret, the same credential set that buildVssHeaders
    // uses.
    const QString sign = calcVssSign(QStringLiteral("POST"), signedMap, VssSigner::testCredentials().appSecret);
    const QByteArray boundary = VssSigner::newBoundary();
    VN_LOG_INFO(kTag, "requestUrl={} params={}", url, LogMask::maskedParams(params));

    // The Gateway style quotes every part name and gives every part a text/plain type. The
    // non-empty boundary makes run send a POST.
    const VssExchange exchange = VssExchange::run(url, headers, sign,
        VssSigner::multipartBody(parts, boundary, VssSigner::PartStyle::Gateway), boundary, replyWaitMs());
    const QJsonObject envelope = QJsonDocument::fromJson(exchange.body).object();
    const std::optional<int> resultCode = ServerEnvelope::resultCode(envelope);
    // No 2xx answer, or a body without an integer "code", returns kRequestFailed and leaves reply
    // untouched.
    if (!exchange.answered || !resultCode) {
        VN_LOG_ERROR(kTag, "no usable reply from {} (HTTP status {})", path, exchange.httpStatus);
        return ZRNetManager::kRequestFailed;
    }
    const int code = *resultCode;
    VN_LOG_INFO(kTag, "code is {}", code);

    // Each re-send passes retry false, so one call makes at most two requests. The re-send's
    // result is returned, and only the re-send can fill reply on those paths.
    switch (code) {
    case cloudcode::kTokenExpired:
        // The same token again would only be refused again.
        if (retry)
            Base::CSingleton<ZRNetManager>::Instance().recoverLoginToken();
        return retry ? httpRequest(path, params, reply, false) : code;
    // Re-sent once as it is, without a token refresh.
    case cloudcode::kNoDataService:
        return retry ? httpRequest(path, params, reply, false) : code;
    // Returned without filling reply.
    case cloudcode::kLoginLost:
        return code;
    // The clock is corrected only when the reply had a Date header. Without one, the code takes
    // the ordinary path below and the envelope is handed out.
    case cloudcode::kClockSkew:
        if (exchange.hasDate) {
            correctClockFrom(exchange.dateHeader);
            return retry ? httpRequest(path, params, reply, false) : code;
        }
        break;
    default:
        break;
    }
    // Reached for ordinary codes and for clock skew without a Date header.
    if (reply)
        *reply = envelope;
    return code;
}

int PersonalNetMgr::addGroup(const QString& groupName, const QStringList& deviceIds, QJsonObject* reply)
{
    // deviceIds is sent only for a non-empty list, as compact JSON text. Empty ids are dropped:
    // ["a","","b"] becomes {"deviceIdList":["a","b"]}, while [""] still sends an empty array.
    Params params { { QStringLiteral("groupName"), groupName } };
    if (!deviceIds.isEmpty()) {
        QJsonArray ids;
        for (const QString& id : deviceIds) {
            if (!id.isEmpty())
                ids.append(id);
        }
        params.insert(QStringLiteral("deviceIds"),
            ZRTools::JsonToString(QJsonObject { { QStringLiteral("deviceIdList"), ids } }, QJsonDocument::Compact));
    }
    QJsonObject envelope;
    // The result of httpRequest is not used. The envelope stays empty whenever httpRequest
    // returned without filling it, and that case gives -1.
    httpRequest(QStringLiteral("appapi/group/addGroup"), params, &envelope, true);
    if (envelope.isEmpty())
        return -1;
    if (reply)
        *reply = envelope;
    return ServerEnvelope::resultCode(envelope).value_or(-1);
}

QJsonObject PersonalNetMgr::checkVersionUpdate()
{
    const QString path = QStringLiteral("appapi/version/checkVersionUpdate");
    QJsonObject envelope;
    // The returned envelope is empty when httpRequest did not fill it, so callers can only detect
    // failure by its emptiness.
    httpRequest(path,
        { { QStringLiteral("currentVersion"), QString::fromLatin1(vn::kClientVersion) },
            { QStringLiteral("currentDeviceType"), QStringLiteral("PC") } },
        &envelope, true);
    VN_LOG_DEBUG(kTag, "{} {}", path, LogMask::maskedReply(QJsonDocument(envelope).toJson(QJsonDocument::Compact)));
    return envelope;
}

int PersonalNetMgr::getAllGroup(QJsonObject* reply)
{
    QJsonObject envelope;
    // Same pattern as addGroup: an unfilled envelope gives -1, otherwise its code.
    httpRequest(QStringLiteral("appapi/group/getAllGroup"), {}, &envelope, true);
    if (envelope.isEmpty())
        return -1;
    if (reply)
        *reply = envelope;
    return ServerEnvelope::resultCode(envelope).value_or(-1);
}

int PersonalNetMgr::FetchSuspectAlertInfo(Members* members)
{
    QJsonObject envelope;
    // Any nonzero code stops here and members is not changed.
    const int result = httpRequest(QStringLiteral("appapi/ai/batchSuspectMap"), {}, &envelope, true);
    if (result != 0)
        return result;
    QStringList personIds;
    // Members are appended behind those already in the vector. Their person ids, in the same
    // order, make up the follow-up query.
    for (const QJsonValue& item : ZRTools::GetJsonArray(envelope, QStringLiteral("data"))) {
        auto member = MemberInfoModel::fromPush(item.toObject());
        personIds << member->personId;
        members->push_back(std::move(member));
    }
    return FetchMemberAlertInfo(members, personIds);
}

int PersonalNetMgr::FetchMemberAlertInfo(Members* members, const QStringList& personIds)
{
    QJsonObject envelope;
    // The ids are joined with commas, so ["p1","p2"] is sent as "p1,p2".
    const int result = httpRequest(QStringLiteral("appapi/ai/queryByPersonId"),
        { { QStringLiteral("personIds"), personIds.join(QLatin1Char(',')) } }, &envelope, true);
    if (result != 0)
        return result;
    // On code 0 the envelope is merged into members, and the merge decides the result.
    return MemberInfoModel::mergeStoreReply(envelope, members);
}

int PersonalNetMgr::httpGet(const QString& path)
{
    const QString url = vn::GetHostUrl(vn::HOST_GATEWAY) + path;
    const Params headers = buildVssHeaders();
    VN_LOG_DEBUG(kTag, "httpGet {} with {} headers, not sent", url, headers.size());
    return 0;
}
