/*
 * Implements the VSS request signing. Headers are built from a credential set and renamed to
 * parameter names ("VSS-Device-Id" becomes "deviceId"). They are joined in key order into a
 * percent-encoded canonical query, which is wrapped as METHOD&%2F&encoded-query. That string is
 * signed with HMAC-SHA256 keyed by the app secret plus "&" and encoded as Base64. Credentials and
 * the nonce are read from VnLocalConfig, with built-in values as fallbacks. The debug lines repeat
 * each stage with the token masked. Multipart bodies and their boundaries are built here as well.
 */
#include "VssSigner.h"

#include "cloud/ZRHttpData.h"
#include "foundation/ZRTools.h"
#include "platform/ClockOffset.h"
#include "provider/logbase/LogBase.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <QMessageAuthenticationCode>
#include <QStringList>
#include <QUuid>

namespace {

constexpr const char* kTag = "VnDataCore";
// The name "VSS-Authorization-Token" takes after headerToParamName: "VSSAuthorizationToken", then
// "AuthorizationToken", then "authorizationToken". maskedForLog finds the token only if this stays
// equal to it.
const QString kTokenParam = QStringLiteral("authorizationToken");

QString setting(const char* key, const char* fallback)
{
    return Base::CSingleton<VnLocalConfig>::Instance().GetString(
        QString::fromLatin1(key), QString::fromLatin1(fallback));
}

// The signing lines are debug output; the token in them is masked.
VssSigner::Params maskedForLog(const VssSigner::Params& named)
{
    // The mask is applied to a copy, so the values that are signed stay intact.
    VssSigner::Params copy = named;
    if (copy.contains(kTokenParam))
        copy.insert(kTokenParam, Base::MaskSecret(copy.value(kTokenParam).toString()));
    return copy;
}

// Example: {"appKey":"a b","nonce":"n"} gives "appKey=a%20b&nonce=n".
QString joinCanonical(const VssSigner::Params& named)
{
    // QMap orders QString keys by UTF-16 code units, upper case first.
    QStringList pairs;
    for (auto it = named.cbegin(); it != named.cend(); ++it)
        pairs << VssSigner::percentEncode(it.key()) + QLatin1Char('=')
                + VssSigner::percentEncode(it.value().toString());
    return pairs.join(QLatin1Char('&'));
}

} // namespace

VssCredentials VssSigner::testCredentials()
{
    // The test app secret comes from ZRTools, not from the settings.
    return { setting("vssTestAppKey", "Q7zRm2Ux9Pkd"), setting("vssTestTenantCode", "80315573"),
        ZRTools::GetTestAppSecret() };
}

VssCredentials VssSigner::onlineCredentials()
{
    return { setting("vssOnlineAppKey", "HgVrKeYoTfWn"), setting("vssOnlineTenantCode", "57120286"),
        setting("vssOnlineAppSecret", "DeuHscJkcogoKbu6") };
}

QString VssSigner::gatewayNonce()
{
    return setting("vssGatewayNonce", "k185737");
}

// VSS-Timestamp is stored as a number and becomes text when it is signed and sent. Keys are kept
// in QMap order, not in insertion order.
VssSigner::Params VssSigner::buildHeaders(const VssCredentials& credentials, const QString& nonce)
{
    Params headers;
    headers.insert(QStringLiteral("VSS-Tenant-Code"), credentials.tenantCode);
    headers.insert(QStringLiteral("VSS-Nonce"), nonce);
    headers.insert(QStringLiteral("VSS-Timestamp"), platform::currentMSecsSinceEpoch());
    headers.insert(QStringLiteral("VSS-App-Key"), credentials.appKey);
    headers.insert(QStringLiteral("VSS-Authorization-Token"), Base::CSingleton<ZRHttpData>::Instance().token());
    headers.insert(QStringLiteral("VSS-Device-Id"), ZRTools::GetComputerId());
    headers.insert(QStringLiteral("VSS-Device-Type"), QStringLiteral("PC"));
    return headers;
}

QString VssSigner::percentEncode(const QString& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    QString out;
    // Works on UTF-8 bytes, so "é" (C3 A9) becomes "%C3%A9", a space becomes "%20" and "%" becomes
    // "%25".
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
            || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (kept) {
            out += QLatin1Char(char(byte));
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(kHex[byte >> 4]);
            out += QLatin1Char(kHex[byte & 0x0F]);
        }
    }
    return out;
}

// Every '-' and every case-sensitive "VSS" in a key is removed, then the first letter is lowered.
// "VSS-Nonce" becomes "nonce", and a key such as "time" stays the same. Keys that end up equal
// keep the value later in key order.
VssSigner::Params VssSigner::headerToParamName(const Params& map)
{
    Params named;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QString name = it.key();
        name.remove(QLatin1Char('-'));
        name.remove(QStringLiteral("VSS"));
        if (!name.isEmpty())
            name[0] = name.at(0).toLower();
        named.insert(name, it.value().toString());
    }
    return named;
}

QString VssSigner::canonicalQuery(const Params& signedMap)
{
    // The query is built twice, and only the masked copy goes to the log.
    const QString query = joinCanonical(headerToParamName(signedMap));
    VN_LOG_DEBUG(kTag, "canonicalizeQueryStr={}", joinCanonical(maskedForLog(headerToParamName(signedMap))));
    return query;
}

QString VssSigner::stringToSign(const QString& method, const Params& signedMap)
{
    // "/" becomes "%2F", and the query is encoded a second time. "appKey=x&nonce=y" becomes
    // "POST&%2F&appKey%3Dx%26nonce%3Dy", and an already encoded "%20" becomes "%2520".
    const QString prefix = method + QLatin1Char('&') + percentEncode(QStringLiteral("/")) + QLatin1Char('&');
    const QString result = prefix + percentEncode(canonicalQuery(signedMap));
    VN_LOG_DEBUG(kTag, "result={}", prefix + percentEncode(joinCanonical(maskedForLog(headerToParamName(signedMap)))));
    return result;
}

QString VssSigner::hmacSha256Base64(const QString& key, const QString& message)
{
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(message.toUtf8(), key.toUtf8(), QCryptographicHash::Sha256).toBase64());
}

QString VssSigner::calcVssSign(const QString& method, const Params& signedMap, const QString& appSecret)
{
    const Params logged = maskedForLog(headerToParamName(signedMap));
    for (auto it = logged.cbegin(); it != logged.cend(); ++it)
        VN_LOG_DEBUG(kTag, "signedKey={},value={}", it.key(), it.value().toString());
    // The key is the secret with "&" appended, so the secret "s" signs with the key "s&".
    return hmacSha256Base64(appSecret + QLatin1Char('&'), stringToSign(method, signedMap));
}

// Each value is followed by CRLF and the body ends with "--boundary--". An empty part list yields
// only that closing line. In the Store style only the first part gets the Content-Type line, and
// names are not quoted.
QByteArray VssSigner::multipartBody(const Parts& parts, const QByteArray& boundary, PartStyle style)
{
    QByteArray body;
    bool first = true;
    for (const auto& [name, value] : parts) {
        body += "--" + boundary + "\r\n";
        if (style == PartStyle::Gateway || first)
            body += "Content-Type: text/plain\r\n";
        const QByteArray quotedName = style == PartStyle::Gateway ? '"' + name.toUtf8() + '"' : name.toUtf8();
        body += "Content-Disposition: form-data; name=" + quotedName + "\r\n\r\n";
        body += value.toUtf8() + "\r\n";
        first = false;
    }
    body += "--" + boundary + "--\r\n";
    return body;
}

QByteArray VssSigner::newBoundary()
{
    // A new UUID is taken on each call, written as 32 hex digits without braces or dashes.
    return "boundary_.oOo._" + QUuid::createUuid().toByteArray(QUuid::Id128);
}
