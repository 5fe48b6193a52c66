#include "UpdateOffer.h"

#include "cloud/ServerEnvelope.h"

#include <QVariant>

#include <optional>

namespace {

// A flag given as a number, a numeric text or a boolean; -1 when it is missing.
std::optional<int> readFlag(const QJsonObject& data, const QString& key)
{
    if (!data.contains(key))
        return -1;
    const QJsonValue value = data.value(key);
    if (!value.isDouble() && !value.isString() && !value.isBool())
        return std::nullopt;
    bool ok = false;
    const int flag = value.toVariant().toInt(&ok);
    return ok ? std::optional<int>(flag) : std::nullopt;
}

// A text, empty when it is missing.
std::optional<QString> readText(const QJsonObject& data, const QString& key)
{
    const QJsonValue value = data.value(key);
    if (value.isUndefined())
        return QString();
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

} // namespace

bool UpdateOffer::fromReply(const QJsonObject& reply, UpdateOffer* offer)
{
    // No reply, no code or no offer object is a failed check, never "no update".
    if (ServerEnvelope::resultCode(reply) != 0 || !reply.value(QStringLiteral("data")).isObject())
        return false;
    const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    // Whether there is an update is a whole number, and an offer comes with its address; a
    // field missing or of another type fails the check, never reads as "no update".
    const QJsonValue canUpdate = data.value(QStringLiteral("canUpdate"));
    if (!canUpdate.isDouble() || double(canUpdate.toInt()) != canUpdate.toDouble())
        return false;
    const std::optional<int> isForce = readFlag(data, QStringLiteral("isForce"));
    const std::optional<int> isPrompt = readFlag(data, QStringLiteral("isPrompt"));
    const std::optional<QString> latestVersion = readText(data, QStringLiteral("latestVersion"));
    const std::optional<QString> updateDescription = readText(data, QStringLiteral("updateDescription"));
    const std::optional<QString> appUrl = readText(data, QStringLiteral("appUrl"));
    const std::optional<QString> sha256 = readText(data, QStringLiteral("sha256"));
    if (!isForce || !isPrompt || !latestVersion || !updateDescription || !appUrl || !sha256)
        return false;
    if (canUpdate.toInt() == 1 && !data.value(QStringLiteral("appUrl")).isString())
        return false;
    offer->canUpdate = canUpdate.toInt();
    offer->isForce = *isForce;
    offer->isPrompt = *isPrompt;
    offer->latestVersion = *latestVersion;
    offer->updateDescription = *updateDescription;
    offer->appUrl = *appUrl;
    offer->sha256 = sha256->trimmed().toLower();
    return true;
}
