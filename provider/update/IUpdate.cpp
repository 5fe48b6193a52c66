/*
 * Validates the app id and key passed to Init, and keeps the id and configuration folder in
 * globals guarded by one mutex, so AppId and ConfDir can be read from any thread.
 */
#include "IUpdate.h"

#include <cctype>
#include <mutex>

namespace pel {

namespace {

std::mutex g_mutex;
std::string g_appId;
std::string g_confDir;

// The caller must keep from + count within the text; isAppId checks the size first.
bool isHexRun(const std::string& text, std::size_t from, std::size_t count)
{
    for (std::size_t i = from; i < from + count; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

bool isAppId(const std::string& id)
{
    return id.size() == 12 && id[8] == '-' && isHexRun(id, 0, 8) && isHexRun(id, 9, 3);
}

bool isAppKey(const std::string& key)
{
    if (key.size() != 20)
        return false;
    for (char c : key) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

} // namespace

int IUpdate::Init(const std::string& appId, const std::string& appKey, const std::string& confDir)
{
    // The key is only checked, never kept; a rejected call returns before taking the lock and
    // changes nothing.
    if (!isAppId(appId) || !isAppKey(appKey))
        return SDK_CODE_PARAM_ERROR;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_appId = appId;
    g_confDir = confDir;
    return 0;
}

std::string IUpdate::AppId()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_appId;
}

std::string IUpdate::ConfDir()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_confDir;
}

} // namespace pel
