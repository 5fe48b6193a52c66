#include "UpdateOffer.h"

#include <QVariantMap>

bool UpdateOffer::fromReply(const QJsonObject& reply, UpdateOffer* offer)
{
    if (reply.value(QStringLiteral("code")).toInt(0) != 0)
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
