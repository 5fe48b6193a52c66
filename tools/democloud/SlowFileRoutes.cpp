// Files for the download clients that arrive at a pace the test sets: one
// sent evenly over some seconds (a large file on a slow line) and one that
// stops after its first bytes (a stalled line), held open for a while and
// then closed short of its announced length.
#include "DemoCloud.h"
#include "RouteGroups.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace democloud {

namespace {

constexpr size_t kChunkBytes = 64 * 1024;
constexpr int kDefaultSeconds = 6;
constexpr int kMaxSeconds = 60;
constexpr int kDefaultHoldMs = 5000;
constexpr int kMaxHoldMs = 30000;

// Each 64 KiB chunk is one letter, "a" to "z" and again, so a copy can be checked.
std::string chunkAt(size_t offset, size_t length)
{
    return std::string(length, char('a' + (offset / kChunkBytes) % 26));
}

int boundedParam(const httplib::Request& request, const char* name, int fallback, int most)
{
    if (!request.has_param(name))
        return fallback;
    return std::clamp(std::atoi(request.get_param_value(name).c_str()), 0, most);
}

} // namespace

void registerSlowFileRoutes(DemoCloud& cloud)
{
    auto& server = cloud.server();
    // /files/slow/<MiB>?seconds=N: the bytes spread evenly over N seconds; 0 MiB is an empty reply.
    server.Get(R"(/files/slow/(\d{1,2}))", [&cloud](const httplib::Request& request, httplib::Response& response) {
        cloud.record(request);
        const size_t size = size_t(std::stoi(request.matches[1])) * 1024 * 1024;
        if (size == 0) {
            response.set_content(std::string(), "application/octet-stream");
            return;
        }
        const auto spread
            = std::chrono::milliseconds(1000 * boundedParam(request, "seconds", kDefaultSeconds, kMaxSeconds));
        response.set_content_provider(size, "application/octet-stream",
            [size, spread, begun = std::chrono::steady_clock::time_point()](
                size_t offset, size_t length, httplib::DataSink& sink) mutable {
                const auto now = std::chrono::steady_clock::now();
                if (offset == 0)
                    begun = now;
                std::this_thread::sleep_until(begun + spread * offset / size);
                const std::string chunk = chunkAt(offset, std::min({ length, kChunkBytes, size - offset }));
                return sink.write(chunk.data(), chunk.size());
            });
    });
    // /files/stall/<KiB>?holdMs=N: that many bytes of twice as many announced, then nothing for N ms.
    server.Get(R"(/files/stall/(\d{1,4}))", [&cloud](const httplib::Request& request, httplib::Response& response) {
        cloud.record(request);
        const size_t sent = size_t(std::stoi(request.matches[1])) * 1024;
        const auto hold = std::chrono::milliseconds(boundedParam(request, "holdMs", kDefaultHoldMs, kMaxHoldMs));
        response.set_content_provider(
            2 * sent, "application/octet-stream", [sent, hold](size_t offset, size_t length, httplib::DataSink& sink) {
                if (offset >= sent) {
                    std::this_thread::sleep_for(hold);
                    return false;
                }
                const std::string chunk = chunkAt(offset, std::min({ length, kChunkBytes, sent - offset }));
                return sink.write(chunk.data(), chunk.size());
            });
    });
}

} // namespace democloud
