#include "LogMask.h"

#include "provider/logbase/LogBase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace LogMask {

namespace {

bool isSecretReplyKey(const QString& key)
{
    static const QSet<QString> keys
        = { QStringLiteral("token"), QStringLiteral("jwtoken"), QStringLiteral("sdkToken"), QStringLiteral("phone") };
    return keys.contains(key);
}

QJsonValue masked(const QJsonValue& value)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (isSecretReplyKey(it.key()) && it.value().isString())
                it.value() = Base::MaskSecret(it.value().toString());
            else
                it.value() = masked(it.value());
        }
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it)
            *it = masked(*it);
        return array;
    }
    return value;
}

} // namespace

bool isSecretRequestKey(const QString& key)
{
    static const QSet<QString> keys = { QStringLiteral("token"), QStringLiteral("oldToken"), QStringLiteral("password"),
        QStringLiteral("code"), QStringLiteral("phone"), QStringLiteral("userId"), QStringLiteral("user_id"),
        QStringLiteral("viNumber") };
    return keys.contains(key);
}

QString maskedParams(const QMap<QString, QVariant>& params)
{
    QStringList pairs;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QString value = it.value().toString();
        pairs << it.key() + QLatin1Char('=') + (isSecretRequestKey(it.key()) ? Base::MaskSecret(value) : value);
    }
    return pairs.join(QLatin1Char('&'));
}

QString maskedReply(const QByteArray& body)
{
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("<%1 bytes, not JSON>").arg(body.size());
    const QJsonValue value = masked(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()));
    const QJsonDocument out = value.isObject() ? QJsonDocument(value.toObject()) : QJsonDocument(value.toArray());
    return QString::fromUtf8(out.toJson(QJsonDocument::Compact));
}

QString maskedUrl(const QString& url)
{
    const int query = url.indexOf(QLatin1Char('?'));
    return query < 0 ? url : url.left(query) + QStringLiteral("?***");
}

} // namespace LogMask
