#pragma once

#include "provider/logbase/CSingleton.h"

#include <mutex>
#include <string>

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The client's local JSON configuration in the data folder. Read on first
// use (which may be before main), written only by SaveJsonFile.
class VnLocalConfig : public Base::CSingleton<VnLocalConfig> {
public:
    static QString FilePath();

    bool IsOnlinePlatForm() const;
    int GetLoginType() const;
    void SetLoginType(int type);
    // The folders used while the user has chosen none; nothing makes them before they are needed.
    static std::string DefaultRecordPath();
    static std::string DefaultCapturePath();
    std::string GetRecordPath() const;
    void SetRecordPath(const std::string& path);
    std::string GetCapturePath() const;
    void SetCapturePath(const std::string& path);
    int GetLogSaveDays() const;
    std::string GetDevToolPath() const;
    std::string GetShowDevTool() const;

    // Any other setting by name; the default answers while the file has none.
    QJsonValue GetValue(const QString& key, const QJsonValue& defaultValue) const;
    QString GetString(const QString& key, const QString& defaultValue) const;
    void SetValue(const QString& key, const QJsonValue& value);

    // Writes the whole configuration atomically; false when it could not.
    bool SaveJsonFile();

    // Reads the file again, dropping unsaved changes.
    void Reload();

private:
    friend class Base::CSingleton<VnLocalConfig>;
    VnLocalConfig();

    QJsonObject loadFile() const;

    mutable std::mutex m_mutex;
    QJsonObject m_root;
};

// The library's own accessor of the same configuration.
VnLocalConfig* localConfigInstance();
