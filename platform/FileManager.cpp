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
    void showFolder(const QString& folderPath) override { open(folderPath); }
    void showFile(const QString& filePath) override { open(QFileInfo(filePath).absolutePath()); }

private:
    static void open(const QString& folder)
    {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
            VN_LOG_WARN("VnDataCore", "cannot show folder {}", folder);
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
    g_manager = manager ? std::move(manager) : std::make_shared<DesktopFileManager>();
}

} // namespace platform
