#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The JSON reply of every cloud service: "code" (0 success), "msg" (one
// endpoint says "message") and "data" (object or array).
struct ServerEnvelope {
    int code = 0;
    QString msg;
    QJsonValue data;

    // The integer "code", given as a number or as decimal text ("3006"); none
    // when it is missing, null, a fraction or other text: such a reply is a
    // failure, never a success.
    static std::optional<int> resultCode(const QJsonObject& object);
};
