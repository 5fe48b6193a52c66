#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

// Log forms of request and reply texts with secrets masked: tokens,
// passwords, SMS codes and phone numbers keep only their first characters.
namespace LogMask {

bool isSecretRequestKey(const QString& key);
// "k=v&k=v" in key order, secret values masked.
QString maskedParams(const QMap<QString, QVariant>& params);
// A reply body: secret members masked at any depth; a body that is not
// JSON is shown only by its size.
QString maskedReply(const QByteArray& body);
// An address with its query, which may carry a signature, hidden as "?***".
QString maskedUrl(const QString& url);

} // namespace LogMask
