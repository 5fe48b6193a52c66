/*
 * Holds the process-wide FileManager behind a mutex, creating the desktop one on first use.
 * setFileManager with null puts the desktop one back. Callers get a shared_ptr, so a replacement
 * does not destroy a manager still held by a caller.
 */
#include "FileManager.h"

#include "provider/logbase/LogBase.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <mutex>

namespace platform {

namespace {

// No shell: the desktop opens a local folder URL.
class DesktopFileManager : public FileManager {
public:
    bool showFolder(const QString& folderPath) override { return open(folderPath); }
    // Opens the file's folder; the file itself is not selected.
    bool showFile(const QString& filePath) override { return open(QFileInfo(filePath).absolutePath()); }

private:
    static bool open(const QString& folder)
    {
        // A failure is logged and reported as false, and nothing else is tried.
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
            return true;
        VN_LOG_WARN("VnDataCore", "cannot show folder {}", folder);
        return false;
    }
};

std::mutex g_mutex;
std::shared_ptr<FileManager> g_manager;

} // namespace

std::shared_ptr<FileManager> fileManager()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_manager)
        g_manager = std::make_shared<DesktopFileManager>();
    return g_manager;
}

void setFileManager(std::shared_ptr<FileManager> manager)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Never stores null, so fileManager always returns a manager.
    g_manager = manager ? std::move(manager) : std::make_shared<DesktopFileManager>();
}

} // namespace platform
