#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

// Log forms of request and reply texts with personal values and secrets
// masked by their key (phone numbers, user ids, accounts, tokens, passwords,
// SMS codes, secrets), wherever they stand: parameters, JSON bodies, the
// signed "content" text and error texts that quote a URL.
namespace LogMask {

bool isSecretKey(const QString& key);
// A value as it may be logged under its key.
QString maskedValue(const QString& key, const QString& value);
// "k=v&k=v" in key order, secret values masked.
QString maskedParams(const QMap<QString, QVariant>& params);
// A JSON body, request or reply: secret members masked at any depth; a body
// that is not JSON is shown only by its size.
QString maskedReply(const QByteArray& body);
// An address with its query, which may carry a signature, hidden as "?***".
QString maskedUrl(const QString& url);
// Free text (error messages, URLs): "key=value" pairs and JSON "key":"value"
// members of secret keys masked.
QString maskedText(const QString& text);

} // namespace LogMask
