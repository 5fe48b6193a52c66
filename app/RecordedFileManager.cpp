#include "RecordedFileManager.h"

#include <QFileInfo>

void RecordedFileManager::showFolder(const QString& folderPath)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shown << folderPath;
}

void RecordedFileManager::showFile(const QString& filePath)
{
    showFolder(QFileInfo(filePath).absolutePath());
}

QStringList RecordedFileManager::shown() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shown;
}
