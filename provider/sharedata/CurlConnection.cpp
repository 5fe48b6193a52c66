#include "CurlConnection.h"

#include <curl/curl.h>

#include <mutex>
#include <vector>

namespace {

// As many as a full grid asks for at once, give or take.
constexpr size_t kMaxIdle = 8;

struct Pool {
    std::mutex mutex;
    std::vector<CURL*> idle;
};

Pool& pool()
{
    // Never destroyed: a resolver thread may still hand a handle back while the program ends.
    static Pool* instance = new Pool;
    return *instance;
}

} // namespace

CURL* InvokeCurlConnection(unsigned short&)
{
    {
        Pool& p = pool();
        std::lock_guard<std::mutex> lock(p.mutex);
        if (!p.idle.empty()) {
            CURL* handle = p.idle.back();
            p.idle.pop_back();
            return handle;
        }
    }
    return curl_easy_init();
}

void RevokeCurlConnection(CURL* handle, unsigned short)
{
    if (!handle)
        return;
    // Clears the options (the token's header with them); connections and sessions stay.
    curl_easy_reset(handle);
    {
        Pool& p = pool();
        std::lock_guard<std::mutex> lock(p.mutex);
        if (p.idle.size() < kMaxIdle) {
            p.idle.push_back(handle);
            return;
        }
    }
    curl_easy_cleanup(handle);
}
