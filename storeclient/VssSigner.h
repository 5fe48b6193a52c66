#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>

// One credential set of the gateway and store services.
struct VssCredentials {
    QString appKey;
    QString tenantCode;
    QString appSecret;
};

// The "VSS-" request signing of the gateway and the store service: header
// set, parameter names, canonical query and the HMAC-SHA256 signature.
class VssSigner {
public:
    using Params = QMap<QString, QVariant>;
    using Parts = QList<QPair<QString, QString>>;

    VssSigner() = delete;

    // Settings, with the built-in values as defaults.
    static VssCredentials testCredentials();
    static VssCredentials onlineCredentials();
    static QString gatewayNonce();

    // The seven headers; the token is the current login token.
    static Params buildHeaders(const VssCredentials& credentials, const QString& nonce);

    // UTF-8 bytes; A-Z a-z 0-9 - . _ ~ kept, everything else %XX upper-case.
    static QString percentEncode(const QString& text);
    // "VSS-Device-Id" -> "deviceId"; values become text.
    static Params headerToParamName(const Params& map);
    static QString canonicalQuery(const Params& signedMap);
    static QString stringToSign(const QString& method, const Params& signedMap);
    static QString hmacSha256Base64(const QString& key, const QString& message);
    static QString calcVssSign(const QString& method, const Params& signedMap, const QString& appSecret);

    // multipart/form-data body. The gateway quotes part names and types every
    // part; the store leaves names bare and types only the first part.
    enum class PartStyle { Gateway, Store };
    static QByteArray multipartBody(const Parts& parts, const QByteArray& boundary, PartStyle style);
    static QByteArray newBoundary();
};
