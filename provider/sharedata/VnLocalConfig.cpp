/*
 * Holds the client's configuration as one JSON object in memory, loaded from local_config.json in
 * the target app folder. Every getter reads a key under the mutex and falls back to its default.
 * Setters change only the in-memory object until SaveJsonFile writes the whole object through
 * QSaveFile. Reload replaces memory with the file's contents. A missing, unreadable or non-object
 * file yields an empty object, and a damaged file is renamed aside.
 */
#include "VnLocalConfig.h"

#include "provider/logbase/AppPaths.h"
#include "provider/logbase/LogBase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

namespace {

constexpr const char* kTag = "VnDataCore";

QString defaultMediaFolder(const char* leaf)
{
    // Gives, for example, the folder "vornVms/record" under the home path; nothing here creates
    // it.
    return QDir(QDir(Base::GetHomePath()).filePath(QStringLiteral("vornVms"))).filePath(QLatin1String(leaf));
}

} // namespace

// The file is read once, in the constructor, before any getter can run.
VnLocalConfig::VnLocalConfig()
    : m_root(loadFile())
{
}

QString VnLocalConfig::FilePath()
{
    return QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("local_config.json"));
}

QJsonObject VnLocalConfig::loadFile() const
{
    const QString path = FilePath();
    QFile file(path);
    // A missing file is not an error: the configuration starts empty and every getter answers with
    // its default.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        VN_LOG_ERROR(kTag, "cannot read {}: {}", path, file.errorString());
        return {};
    }
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    // A document that parses but is an array or a scalar, such as "[1,2]", is treated as damaged
    // just like invalid JSON.
    if (error.error == QJsonParseError::NoError && doc.isObject())
        return doc.object();

    // Keep the damaged file for the user instead of overwriting it at the next save.
    const QString aside
        = path + QStringLiteral(".corrupt-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    // The new name appends ".corrupt-" and the local time as fourteen digits. The rename result is
    // only logged; if it fails, the file stays where it was.
    const bool moved = QFile::rename(path, aside);
    VN_LOG_ERROR(
        kTag, "configuration is not a JSON object ({}), kept aside as {}: {}", error.errorString(), aside, moved);
    return {};
}

void VnLocalConfig::Reload()
{
    // The file is read before locking, so readers are not held up by disk access; only the swap
    // happens under the lock.
    QJsonObject root = loadFile();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_root = std::move(root);
}

QJsonValue VnLocalConfig::GetValue(const QString& key, const QJsonValue& defaultValue) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_root.constFind(key);
    // A key present with a null value returns null, not the default; only an absent key gives the
    // default.
    return it == m_root.constEnd() ? defaultValue : it.value();
}

QString VnLocalConfig::GetString(const QString& key, const QString& defaultValue) const
{
    // A non-string value also yields the default; for example, a stored number 5 returns
    // defaultValue, not "5".
    return GetValue(key, defaultValue).toString(defaultValue);
}

void VnLocalConfig::SetValue(const QString& key, const QJsonValue& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_root.insert(key, value);
}

bool VnLocalConfig::IsOnlinePlatForm() const
{
    // An absent key or a non-boolean value means online.
    return GetValue(QStringLiteral("onlinePlatform"), true).toBool(true);
}

int VnLocalConfig::GetLoginType() const
{
    return GetValue(QStringLiteral("loginType"), 0).toInt(0);
}

void VnLocalConfig::SetLoginType(int type)
{
    SetValue(QStringLiteral("loginType"), type);
}

std::string VnLocalConfig::DefaultRecordPath()
{
    return defaultMediaFolder("record").toStdString();
}

std::string VnLocalConfig::DefaultCapturePath()
{
    return defaultMediaFolder("capture").toStdString();
}

std::string VnLocalConfig::GetRecordPath() const
{
    // An unset or non-string "recordPath" gives the default record folder, the same one
    // DefaultRecordPath returns.
    return GetString(QStringLiteral("recordPath"), defaultMediaFolder("record")).toStdString();
}

void VnLocalConfig::SetRecordPath(const std::string& path)
{
    SetValue(QStringLiteral("recordPath"), QString::fromStdString(path));
}

std::string VnLocalConfig::GetCapturePath() const
{
    return GetString(QStringLiteral("capturePath"), defaultMediaFolder("capture")).toStdString();
}

void VnLocalConfig::SetCapturePath(const std::string& path)
{
    SetValue(QStringLiteral("capturePath"), QString::fromStdString(path));
}

int VnLocalConfig::GetLogSaveDays() const
{
    // An absent or non-numeric "logSaveDays" gives 7.
    return GetValue(QStringLiteral("logSaveDays"), 7).toInt(7);
}

std::string VnLocalConfig::GetDevToolPath() const
{
    return GetString(QStringLiteral("devToolPath"), QString()).toStdString();
}

std::string VnLocalConfig::GetShowDevTool() const
{
    // The setting is text; "0" is returned while the file names none.
    return GetString(QStringLiteral("showDevTool"), QStringLiteral("0")).toStdString();
}

bool VnLocalConfig::SaveJsonFile()
{
    QByteArray bytes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Serialising happens under the lock and writing after it, so other threads can read while
        // the disk is busy.
        bytes = QJsonDocument(m_root).toJson(QJsonDocument::Indented);
    }
    const QString path = FilePath();
    // The folder is made first because QSaveFile cannot create missing folders.
    Base::CreateFileFloder(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames it on commit, so a short write or failed
    // commit leaves the previous file intact.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        VN_LOG_ERROR(kTag, "cannot save {}: {}", path, file.errorString());
        return false;
    }
    return true;
}

VnLocalConfig* localConfigInstance()
{
    // Returns the same singleton the CSingleton accessor gives, so both see one in-memory
    // configuration.
    return &Base::CSingleton<VnLocalConfig>::Instance();
}
