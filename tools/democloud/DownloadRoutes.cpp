// Plain files for the download clients under /files/: a small and a large
// one (progress and cancel), the small one without a length, redirect chains
// and a redirect loop, and an error page for anything else.
#include "DemoCloud.h"
#include "RouteGroups.h"

#include <algorithm>
#include <string>

namespace democloud {

namespace {

// 100 KiB, which is 102400 bytes. It is the size of the small file, the total of the unsized
// stream and the file at the end of a hop chain.
constexpr size_t kSmallBytes = 100 * 1024;
constexpr size_t kDefaultLargeBytes = 32 * 1024 * 1024;
// Caps the bytes built per provider call, so a request for the remaining 32 MiB still makes only a
// 64 KiB string at a time.
constexpr size_t kChunkBytes = 64 * 1024;
// The route pattern allows up to two digits, so /files/hop/99 is clamped to 20 and the chain is at
// most 21 requests long.
constexpr int kMaxHops = 20;

// The byte at an offset of every demo file, so a client's copy can be checked.
char patternByte(size_t offset)
{
    // Worked values: offset 0 gives 7, offset 1 gives 38, offset 9 gives 286 & 0xff = 30. Because
    // 31 is odd, the pattern repeats every 256 bytes.
    return char((offset * 31 + 7) & 0xff);
}

// The bytes are computed from the absolute offset, so a chunk served at any offset matches the
// same range of the whole file.
std::string pattern(size_t offset, size_t length)
{
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i)
        bytes[i] = patternByte(offset + i);
    return bytes;
}

// The size is known, so httplib sends a Content-Length. The callback is asked for data from the
// current offset and writes at most kChunkBytes. Returning the sink's write result stops the
// transfer when the client goes away.
void serveFile(httplib::Response& response, size_t size)
{
    response.set_content_provider(
        size, "application/octet-stream", [](size_t offset, size_t length, httplib::DataSink& sink) {
            const std::string chunk = pattern(offset, std::min(length, kChunkBytes));
            return sink.write(chunk.data(), chunk.size());
        });
}

} // namespace

void registerDownloadRoutes(DemoCloud& cloud)
{
    auto& server = cloud.server();
    // Read once at registration. A missing or non-numeric fixture value falls back to 32 MiB, and
    // the route captures the result by value.
    const size_t largeBytes
        = size_t(cloud.fixture().value(QStringLiteral("largeFileBytes")).toDouble(double(kDefaultLargeBytes)));
    server.Get("/files/small.bin", [&cloud](const httplib::Request& request, httplib::Response& response) {
        cloud.record(request);
        serveFile(response, kSmallBytes);
    });
    server.Get("/files/large.bin", [&cloud, largeBytes](const httplib::Request& request, httplib::Response& response) {
        cloud.record(request);
        serveFile(response, largeBytes);
    });
    server.Get("/files/unsized.bin", [&cloud](const httplib::Request& request, httplib::Response& response) {
        cloud.record(request);
        // With no length known, the response is chunked. The offset lives in the mutable lambda of
        // this one response. For 102400 bytes, the first call writes 65536 bytes and the second
        // writes 36864 and then calls done().
        response.set_chunked_content_provider(
            "application/octet-stream", [offset = size_t(0)](size_t, httplib::DataSink& sink) mutable {
                const size_t length = std::min(kChunkBytes, kSmallBytes - offset);
                const std::string chunk = pattern(offset, length);
                offset += length;
                // A failed write ends the response before the offset can reach the end.
                if (!sink.write(chunk.data(), chunk.size()))
                    return false;
                if (offset == kSmallBytes)
                    sink.done();
                return true;
            });
    });
    server.Get("/files/loop", [&cloud](const httplib::Request& request, httplib::Response& response) {
        cloud.record(request);
        // The route redirects to itself, so a client that follows redirects never gets content.
        response.set_redirect("/files/loop", 302);
    });
    server.Get(R"(/files/hop/(\d{1,2}))", [&cloud](const httplib::Request& request, httplib::Response& response) {
        cloud.record(request);
        // std::stoi cannot fail here because the pattern admits only one or two digits.
        // /files/hop/2 goes to hop/1, then hop/0, which serves the small file.
        const int left = std::min(std::stoi(request.matches[1]), kMaxHops);
        if (left > 0)
            response.set_redirect("/files/hop/" + std::to_string(left - 1), 302);
        else
            serveFile(response, kSmallBytes);
    });
    // This route is registered after the specific /files/ routes, so it catches every other path
    // under /files/ with a 404 page.
    server.Get(R"(/files/.*)", [&cloud](const httplib::Request& request, httplib::Response& response) {
        cloud.record(request);
        response.status = 404;
        response.set_content("<html><body><h1>404 Not Found</h1></body></html>", "text/html");
    });
}

} // namespace democloud
