#pragma once

#include "FileManager.h"

#include <QStringList>

#include <mutex>

namespace platform {

// A file manager that notes each request instead of opening anything, so a
// client under test automation, or a test, sees what the user asked for and
// nothing opens on the machine running it. Any thread.
class RecordingFileManager : public FileManager {
public:
    bool showFolder(const QString& folderPath) override;
    bool showFile(const QString& filePath) override;

    // "folder <path>" and "file <path>", in the order asked.
    QStringList calls() const;
    // The folders shown, a file's own folder for a file.
    QStringList shownFolders() const;
    void clear();
    // False plays a desktop that cannot open anything.
    void setOpens(bool opens);

private:
    bool note(const QString& call, const QString& folder);

    mutable std::mutex m_mutex;
    QStringList m_calls;
    QStringList m_folders;
    bool m_opens = true;
};

} // namespace platform
