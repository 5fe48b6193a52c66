#pragma once

#include "provider/logbase/SdkCodes.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <string>

namespace pel {

// One GET to the cloud's SDK endpoints, authorised by the SDK token.
struct SdkReply {
    bool transportOk = false; // a reply arrived
    long httpStatus = 0;
    QByteArray body;
    int code = -1; // the integer "code" of a 2xx envelope, else -1
    QJsonObject data;
};

using SdkQuery = QList<QPair<QString, QString>>;

// Blocking; `cancel` aborts the transfer within a few milliseconds.
SdkReply SdkGet(const QString& path, const SdkQuery& query, const std::string& token,
    const std::atomic<bool>* cancel = nullptr, int timeoutMs = 10000);

} // namespace pel

namespace pel {

// The player error (OnError) a failed SDK reply stands for.
int PlayerErrorForReply(const SdkReply& reply);

} // namespace pel
