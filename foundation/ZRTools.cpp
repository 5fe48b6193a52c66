/*
 * Collects helpers: a wait that keeps the event loop running, a computer id kept in the home
 * folder, configuration values with built-in fallbacks, time-unit and month arithmetic, lenient
 * readers for JSON fields, hashing, and wrapping text to a pixel width. When a key is missing or
 * holds another type, the JSON readers return zero, empty or false instead of failing.
 */
#include "ZRTools.h"

#include "platform/FileManager.h"
#include "provider/logbase/AppPaths.h"
#include "provider/logbase/LogBase.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <ctime>
#include <limits>

namespace {

// Passes the key and the default through to the local configuration's GetString.
QString configString(const char* key, const char* defaultValue)
{
    return Base::CSingleton<VnLocalConfig>::Instance().GetString(
        QString::fromLatin1(key), QString::fromLatin1(defaultValue));
}

QString newComputerId()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

bool storeComputerId(const QString& path, const QString& id)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(id.toUtf8());
    return file.commit();
}

} // namespace

void waitProcessingEvents(int totalMs, int stepMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // Runs at least once even for totalMs 0. processEvents gets totalMs as its own time limit, and
    // each pass then sleeps stepMs, with a negative stepMs treated as 0.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, totalMs);
        QThread::msleep(ulong(qMax(0, stepMs)));
    } while (elapsed.elapsed() < totalMs);
}

QString ZRTools::GetComputerId()
{
    const QString path = QDir(Base::GetHomePath()).filePath(QStringLiteral(".computerId"));
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // The id goes into request headers: anything but the plain form is replaced.
        const QString stored = QString::fromUtf8(file.readAll()).trimmed();
        file.close();
        // A file holding anything else is overwritten below with a fresh id.
        if (IsValidComputerId(stored))
            return stored;
        VN_LOG_WARN("VnDataCore", "computer id file holds no valid id, making a new one");
    }
    const QString id = newComputerId();
    // When storing fails the new id is still returned, so the next call makes a different one.
    if (!storeComputerId(path, id))
        VN_LOG_ERROR("VnDataCore", "cannot store the computer id in {}", path);
    return id;
}

bool ZRTools::IsValidComputerId(const QString& id)
{
    // Accepts exactly 32 lowercase hex digits, the form QUuid::Id128 produces.
    static const QRegularExpression kForm(QStringLiteral("^[0-9a-f]{32}$"));
    return kForm.match(id).hasMatch();
}

QString ZRTools::GetSignSecret()
{
    return configString("signSecret", "devsignsecret0000000000000000000");
}

QString ZRTools::GetTestAppSecret()
{
    return configString("vssTestAppSecret", "DevVssTestSecret");
}

QString ZRTools::GetAppName()
{
    return configString("appName", "zavazOrude");
}

QString ZRTools::GetSdkAppId()
{
    return configString("sdkAppId", "0d3c1a2b-7e5");
}

QString ZRTools::GetSdkAppKey()
{
    return configString("sdkAppKey", "DevAppKey0000000000x");
}

qint64 ZRTools::GetMonthStartSecs()
{
    // Formatting without the day and parsing back yields the first of the current month at 00:00
    // local time, whatever day it is now.
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
    return QDateTime::fromString(month, QStringLiteral("yyyy-MM")).toSecsSinceEpoch();
}

qint64 ZRTools::ConvertTimeUnit(qint64 value, bool toMs)
{
    // Values below 3,000,000,000 count as seconds and larger ones as milliseconds; example:
    // 1,700,000,000 converted to ms gives 1,700,000,000,000, and 1,700,000,000,000 converted to
    // seconds gives 1,700,000,000.
    const bool isSeconds = value / 1000000000 < 3;
    if (toMs)
        return isSeconds ? value * 1000 : value;
    return isSeconds ? value : value / 1000;
}

int ZRTools::GetJsonInt(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isString()) {
        bool ok = false;
        const int number = value.toString().toInt(&ok, 10);
        return ok ? number : 0;
    }
    if (value.isDouble()) {
        const double number = value.toDouble();
        // A fractional or out-of-range number gives 0 instead of being truncated; example: 3.0
        // gives 3 and 3.5 gives 0.
        const bool fits = number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
        return fits && std::floor(number) == number ? int(number) : 0;
    }
    return 0;
}

qint64 ZRTools::GetJsonInt64(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    double number = 0;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        number = value.toString().toDouble(&ok);
        if (!ok)
            number = 0;
    }
    // Rounds through fixed-point text with no decimals, so 2.6 becomes 3 and the string "12.4"
    // becomes 12.
    return QString::number(number, 'f', 0).toLongLong();
}

QString ZRTools::GetJsonString(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

bool ZRTools::GetJsonBool(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isBool())
        return value.toBool();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Only a nonzero whole number is true, so 1 and -2 are true while 0.5 is false.
        return std::floor(number) == number && number != 0;
    }
    if (value.isString()) {
        const QString text = value.toString();
        // Only these three spellings count as true; "1" or "yes" give false.
        return text == "true" || text == "True" || text == "TRUE";
    }
    return false;
}

QJsonArray ZRTools::GetJsonArray(const QJsonObject& object, const QString& key)
{
    return object.value(key).toArray();
}

QJsonObject ZRTools::GetJsonObject(const QJsonObject& object, const QString& key)
{
    return object.value(key).toObject();
}

QString ZRTools::JsonToString(const QJsonObject& object, QJsonDocument::JsonFormat format)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(format));
}

QJsonObject ZRTools::StringToJson(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QString ZRTools::Md5Hex(const QString& text)
{
    // Hashes the Latin-1 bytes of the text and returns 32 lowercase hex digits.
    return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex());
}

void ZRTools::logAppCurrentTime(const QString& tag)
{
    // std::clock measures the processor time the process has used, not wall time, converted here
    // to milliseconds.
    const qint64 processMs = qint64(std::clock()) * 1000 / CLOCKS_PER_SEC;
    const QString text = QStringLiteral("AppTime <%1> %2").arg(tag).arg(processMs);
    VN_LOG_INFO("VnDataCore", "{}", text);
}

void ZRTools::OpenFilePath(const QString& path)
{
    VN_LOG_INFO("VnDataCore", "OpenFilePath:{}", path);
    // Runs on the thread pool so the caller does not wait for the file manager; a path that is
    // neither folder nor file does nothing.
    QtConcurrent::run([path] {
        const QFileInfo info(path);
        if (info.isDir())
            platform::fileManager()->showFolder(path);
        else if (info.isFile())
            platform::fileManager()->showFile(path);
    });
}

QString ZRTools::ElideText(const QString& text, const QFontMetrics& metrics, int width)
{
    QString result;
    QString line;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            result += line + c;
            line.clear();
            continue;
        }
        // The second half of a surrogate pair stays with its first.
        if (!line.isEmpty() && !c.isLowSurrogate() && metrics.horizontalAdvance(line + c) > width) {
            result += line + QLatin1Char('\n');
            line.clear();
        }
        line += c;
    }
    return result + line;
}
