/*
 * Converts one link message to and from a compact single-line JSON object carrying the module,
 * type and content fields.
 */
#include "IpcEnvelope.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace IPC {

QByteArray BuildEnvelope(int module, const QString& type, const QString& content)
{
    const QJsonObject envelope { { QStringLiteral("module"), module }, { QStringLiteral("type"), type },
        { QStringLiteral("content"), content } };
    return QJsonDocument(envelope).toJson(QJsonDocument::Compact);
}

bool ParseEnvelope(const QByteArray& text, int* module, QString* type, QString* content)
{
    // Trimming lets a line still ending in its newline or spaces parse; a missing type or content
    // reads as an empty string.
    const QJsonDocument document = QJsonDocument::fromJson(text.trimmed());
    if (!document.isObject())
        return false;
    const QJsonObject envelope = document.object();
    const QJsonValue moduleValue = envelope.value(QStringLiteral("module"));
    if (moduleValue.isDouble())
        *module = moduleValue.toInt();
    *type = envelope.value(QStringLiteral("type")).toString();
    *content = envelope.value(QStringLiteral("content")).toString();
    return true;
}

} // namespace IPC
