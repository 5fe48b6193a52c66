/*
 * Notes each show request under one mutex as a call text and the folder it would open, and answers
 * with the set result. For showFile, the folder is the file's absolute parent directory.
 */
#include "RecordingFileManager.h"

#include <QFileInfo>

namespace platform {

bool RecordingFileManager::showFolder(const QString& folderPath)
{
    return note(QStringLiteral("folder ") + folderPath, folderPath);
}

bool RecordingFileManager::showFile(const QString& filePath)
{
    // A relative path resolves against the current directory: "a/b.txt" run from /home/u gives
    // /home/u/a.
    return note(QStringLiteral("file ") + filePath, QFileInfo(filePath).absolutePath());
}

bool RecordingFileManager::note(const QString& call, const QString& folder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Both lists grow together and clear empties both, so index i of calls() and shownFolders() is
    // the same request.
    m_calls << call;
    m_folders << folder;
    return m_opens;
}

QStringList RecordingFileManager::calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

QStringList RecordingFileManager::shownFolders() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_folders;
}

void RecordingFileManager::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
    m_folders.clear();
}

void RecordingFileManager::setOpens(bool opens)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_opens = opens;
}

} // namespace platform
