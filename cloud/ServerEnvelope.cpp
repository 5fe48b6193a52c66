#include "ServerEnvelope.h"

int ServerEnvelope::codeOf(const QJsonObject& object)
{
    return object.value(QStringLiteral("code")).toInt(0);
}

ServerEnvelope ServerEnvelope::fromJson(const QJsonObject& object)
{
    ServerEnvelope envelope;
    envelope.code = codeOf(object);
    const QJsonValue msg = object.value(QStringLiteral("msg"));
    envelope.msg = msg.isUndefined() ? object.value(QStringLiteral("message")).toString() : msg.toString();
    envelope.data = object.value(QStringLiteral("data"));
    return envelope;
}
