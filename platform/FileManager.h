#pragma once

#include <QString>

#include <memory>

namespace platform {

// Shows folders and files in the desktop's file manager; false when the desktop
// could not (no file manager, say). Tests replace it to see the calls.
class FileManager {
public:
    virtual ~FileManager() = default;
    virtual bool showFolder(const QString& folderPath) = 0;
    // Shows the folder that holds the file.
    virtual bool showFile(const QString& filePath) = 0;
};

std::shared_ptr<FileManager> fileManager();
// Replaces the process-wide file manager; none restores the desktop one.
void setFileManager(std::shared_ptr<FileManager> manager);

} // namespace platform
