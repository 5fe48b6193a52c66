#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

class QFontMetrics;

// Turns the calling thread's event loop for totalMs, sleeping stepMs between turns; runs at least once.
void waitProcessingEvents(int totalMs, int stepMs);

// Static helpers used across the client; no instances.
class ZRTools {
public:
    ZRTools() = delete;

    // The id of this computer, kept in ".computerId" in the home folder.
    static QString GetComputerId();
    // True for 32 lower-case hexadecimal digits, the only form an id may take.
    static bool IsValidComputerId(const QString& id);

    // Built-in identifiers; each is a setting of the local configuration.
    static QString GetSignSecret();
    // The store service's test app secret; it also signs playback addresses.
    static QString GetTestAppSecret();
    static QString GetAppName();
    static QString GetSdkAppId();
    static QString GetSdkAppKey();

    // Seconds since the epoch of the first moment of the current month, local time.
    static qint64 GetMonthStartSecs();
    // Values below 3e9 count as seconds, others as milliseconds.
    static qint64 ConvertTimeUnit(qint64 value, bool toMs);

    static int GetJsonInt(const QJsonObject& object, const QString& key);
    static qint64 GetJsonInt64(const QJsonObject& object, const QString& key);
    static QString GetJsonString(const QJsonObject& object, const QString& key);
    static bool GetJsonBool(const QJsonObject& object, const QString& key);
    static QJsonArray GetJsonArray(const QJsonObject& object, const QString& key);
    static QJsonObject GetJsonObject(const QJsonObject& object, const QString& key);

    static QString JsonToString(const QJsonObject& object, QJsonDocument::JsonFormat format);
    // Empty when the text is not a JSON object.
    static QJsonObject StringToJson(const QString& text);

    // MD5 of the text's Latin-1 bytes, lower-case hex.
    static QString Md5Hex(const QString& text);

    static void logAppCurrentTime(const QString& tag);

    // Shows a folder, or the folder of a file, in the file manager; returns at once.
    static void OpenFilePath(const QString& path);

    // The text with line feeds inserted so that no line is wider than width;
    // a character wider than width stands on a line of its own.
    static QString ElideText(const QString& text, const QFontMetrics& metrics, int width);
};
