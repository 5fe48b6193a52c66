#include "UpdateOffer.h"

#include "cloud/ServerEnvelope.h"

#include <QVariantMap>

bool UpdateOffer::fromReply(const QJsonObject& reply, UpdateOffer* offer)
{
    // No reply, no code or no offer object is a failed check, never "no update".
    if (ServerEnvelope::resultCode(reply) != 0 || !reply.value(QStringLiteral("data")).isObject())
        return false;
    const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    const QVariantMap flags = data.toVariantMap();
    // The two flags take numbers, numeric texts and booleans alike; canUpdate only a whole number.
    offer->isForce = flags.value(QStringLiteral("isForce"), -1).toInt();
    offer->isPrompt = flags.value(QStringLiteral("isPrompt"), -1).toInt();
    offer->canUpdate = data.value(QStringLiteral("canUpdate")).toInt(0);
    offer->latestVersion = data.value(QStringLiteral("latestVersion")).toString();
    offer->updateDescription = data.value(QStringLiteral("updateDescription")).toString();
    offer->appUrl = data.value(QStringLiteral("appUrl")).toString();
    offer->sha256 = data.value(QStringLiteral("sha256")).toString().trimmed().toLower();
    return true;
}
