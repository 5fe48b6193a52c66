#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// The demo cloud records a multipart request with its parts as it parsed
// them: [{"name", "contentType", "content"}].
inline QJsonArray recordedParts(const QJsonObject& recorded)
{
    return QJsonDocument::fromJson(recorded.value(QStringLiteral("body")).toString().toUtf8()).array();
}

inline QString gw(const QString& path)
{
    return QStringLiteral("/gw/appapi/") + path;
}
