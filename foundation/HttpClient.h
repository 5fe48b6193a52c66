#pragma once

#include <atomic>
#include <functional>
#include <string>

namespace vn {

// Byte counts as the transfer reports them; total is 0 until the size is known.
using DownloadProgress = std::function<void(void* userData, double total, double now)>;

// State of one running download. A context lives as long as the process
// keeps a reference, so a late cancel never reaches freed memory.
struct DownloadContext {
    DownloadProgress progress;
    void* userData = nullptr;
    std::atomic<bool> cancel { false };
    // What ended a failed download, for the words the user reads; set by the
    // transfer before it returns: the reply's HTTP status (0 without one) and
    // the errno of a failed write of the file (0 when none failed).
    long httpStatus = 0;
    int writeError = 0;
};

// The program's libcurl client: a blocking HTTPS download with progress and
// cancel. TLS is verified, an HTTP error status is a failure, a stalled
// transfer ends after the low-speed time, and the file appears at its path
// only when the download succeeded (written beside it, then renamed).
class HttpClient {
public:
    static constexpr int kMaxRedirects = 5;
    // Results callers tell the user apart (libcurl's numbers).
    static constexpr int kCouldNotResolve = 6;
    static constexpr int kCouldNotConnect = 7;
    static constexpr int kTimedOut = 28;
    static constexpr int kReceiveError = 56;
    static constexpr int kTooLarge = 63;

    // 0 on success, else a non-zero libcurl result (42 after a cancel).
    static int DownLoadFile(const std::string& url, const std::string& localPath, DownloadContext& context);

    // A POST of body to baseUrl + path over HTTPS, tried again only while it
    // surely did not reach the server (HttpsExchange); 0 with the reply's
    // body in response, else -1. With escapePlus every "+" of the body goes
    // out as "%2B".
    static int Post(const std::string& baseUrl, const std::string& path, const std::string& body, std::string& response,
        bool escapePlus);
};

// libcurl's debug callback of the POST: logs the traffic at trace level,
// header values of secrets masked and bodies by their size only. Returns 0.
int on_debug(void* handle, int type, char* data, size_t size, void* user);

// Makes a fresh context, publishes it for CancelDownload and runs the download.
int DownloadFileBlocking(
    const std::string& url, const std::string& localPath, DownloadProgress progress, void* userData);
// Asks the latest download to stop; harmless when none runs.
void CancelDownload();
// The release entry of the download; nothing to release.
void DownloadStub();

} // namespace vn
