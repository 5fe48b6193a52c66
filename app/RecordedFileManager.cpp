/*
 * Appends each requested folder to a list under a mutex and always reports success. showFile
 * records the file's folder, and shown returns a copy of the list.
 */
#include "RecordedFileManager.h"

#include <QFileInfo>

bool RecordedFileManager::showFolder(const QString& folderPath)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shown << folderPath;
    return true;
}

bool RecordedFileManager::showFile(const QString& filePath)
{
    return showFolder(QFileInfo(filePath).absolutePath());
}

QStringList RecordedFileManager::shown() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shown;
}
