#pragma once

#include "platform/FileManager.h"

#include <QStringList>

#include <mutex>

// The file manager of a client under test automation: it notes each folder
// asked for instead of starting the desktop's file manager, so a test sees
// the request and nothing opens on the machine running it.
class RecordedFileManager : public platform::FileManager {
public:
    bool showFolder(const QString& folderPath) override;
    bool showFile(const QString& filePath) override;
    QStringList shown() const;

private:
    mutable std::mutex m_mutex;
    QStringList m_shown;
};
