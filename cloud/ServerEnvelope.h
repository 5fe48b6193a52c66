#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The JSON reply of every cloud service: "code" (0 success), "msg" (one
// endpoint says "message") and "data" (object or array).
struct ServerEnvelope {
    int code = 0;
    QString msg;
    QJsonValue data;

    // A missing or non-integer "code" (the text "1009" too) counts as 0.
    static int codeOf(const QJsonObject& object);
    static ServerEnvelope fromJson(const QJsonObject& object);
};
