/*
 * Sends one HTTPS request through libcurl on a pooled handle. Each attempt builds its header list,
 * sets the options, and collects the body under the ReplyCap limit and the headers keyed in lower
 * case. run repeats an attempt only for neverSent codes, up to kAttempts with kPauseMs between
 * tries. After a failed final result it clears body and headers. runServingEvents runs run on a
 * worker std::thread while the caller's thread spins a QEventLoop.
 */
#include "HttpsExchange.h"

#include "ReplyCap.h"
#include "TlsTrust.h"

#include "provider/logbase/LogBase.h"
#include "provider/sharedata/CurlConnection.h"

#include <QEventLoop>
#include <QThread>

#include <curl/curl.h>

#include <algorithm>
#include <thread>

namespace vn {

namespace {

constexpr const char* kTag = "VnNetwork";
// A 30-second ceiling for connecting; describe lowers it to the request's whole timeout when that
// is shorter.
constexpr long kConnectTimeoutMs = 30000;

// Carries the reply being filled plus a flag recording that the size cap stopped the transfer.
struct Sink {
    HttpsExchange::Reply* reply;
    bool tooLarge = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const size_t bytes = size * count;
    // Returning fewer bytes than given makes libcurl abort with a write error; the flag lets
    // attempt report CURLE_FILESIZE_EXCEEDED instead. Example: with the 8 MiB cap and 8 MiB minus
    // 100 bytes already held, a 16 KiB chunk ends the transfer.
    if (sink->reply->body.size() + qint64(bytes) > ReplyCap::maxBytes()) {
        sink->tooLarge = true;
        return 0;
    }
    sink->reply->body.append(data, int(bytes));
    return bytes;
}

size_t keepHeader(char* data, size_t size, size_t count, void* user)
{
    auto* reply = static_cast<HttpsExchange::Reply*>(user);
    // Trimming strips the CRLF; the blank line that ends the headers has no colon and is skipped.
    const QByteArray line = QByteArray(data, int(size * count)).trimmed();
    // A new status line (after a 100 Continue) starts the headers afresh.
    if (line.startsWith("HTTP/"))
        reply->headers.clear();
    const int colon = line.indexOf(':');
    // Only lines with a colon after the first character become headers, so status lines are
    // skipped; a repeated name keeps its last value, because QMap::insert replaces.
    if (colon > 0)
        reply->headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    return size * count;
}

void describe(CURL* curl, const HttpsExchange::Request& request, curl_slist* headers, Sink* sink)
{
    curl_easy_setopt(curl, CURLOPT_URL, request.url.constData());
    if (request.method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        // Any other verb, such as PUT, goes through the POST body options with the method name
        // overriding the request line.
        if (request.method != "POST")
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.constData());
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl does not copy POSTFIELDS, so request.body must stay alive until
        // curl_easy_perform returns; it does, because attempt holds the request by reference
        // throughout.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, sink);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, keepHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, sink->reply);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Only https URLs are accepted; any other scheme fails the transfer.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // An empty proxy string turns off proxies, including those named in environment variables.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    // A kept connection that turns out dead would make libcurl send the request again by itself.
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    // Together with FRESH_CONNECT, each transfer opens its own connection and closes it
    // afterwards.
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    // A resumed TLS session skips the certificate check, which the trust of now must pass.
    curl_easy_setopt(curl, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // An empty path means the bundle could not be written; CAINFO is then left at libcurl's
    // default.
    const std::string caFile = TlsTrust::caBundleFile();
    if (!caFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    // With a 10000 ms request timeout the connect timeout is 10000 ms; with 60000 ms it is capped
    // at 30000 ms.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min<long>(kConnectTimeoutMs, request.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(request.timeoutMs));
    if (request.debug) {
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, request.debug);
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    }
}

HttpsExchange::Reply attempt(const HttpsExchange::Request& request)
{
    HttpsExchange::Reply reply;
    // The pool expects the caller to preset the id to 1.
    unsigned short connectionId = 1;
    CURL* curl = InvokeCurlConnection(connectionId);
    if (!curl) {
        reply.curlCode = CURLE_FAILED_INIT;
        return reply;
    }
    curl_slist* headers = nullptr;
    for (const auto& header : request.headers)
        headers = curl_slist_append(headers, (header.first + ": " + header.second).constData());
    // No "100 Continue" round: the body goes out with the headers.
    headers = curl_slist_append(headers, "Expect:");
    Sink sink { &reply };
    describe(curl, request, headers, &sink);
    const CURLcode performed = curl_easy_perform(curl);
    long status = 0;
    // The status is read before the handle goes back, since another thread may take it from the
    // pool right after.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    RevokeCurlConnection(curl, connectionId);
    // The header list is freed only after the handle is finished with it; libcurl reads it during
    // the transfer.
    curl_slist_free_all(headers);
    // The cap's flag wins over the write error that curl_easy_perform reports for the abort.
    reply.curlCode = sink.tooLarge ? CURLE_FILESIZE_EXCEEDED : performed;
    // Stays 0 when no status line arrived.
    reply.httpStatus = int(status);
    return reply;
}

} // namespace

bool HttpsExchange::neverSent(int curlCode)
{
    switch (curlCode) {
    // Each of these ends before the request could leave: no handle, no name resolution, no TCP
    // connection, or a failed TLS handshake.
    case CURLE_FAILED_INIT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
        return true;
    default:
        return false;
    }
}

HttpsExchange::Reply HttpsExchange::run(const Request& request)
{
    Reply reply;
    for (int tries = 1;; ++tries) {
        reply = attempt(request);
        reply.attempts = tries;
        // Any other result, including a time-out or a dropped connection, ends the loop at once.
        // Example: a refused connection three times gives attempts 3 and the connect error.
        if (!neverSent(reply.curlCode) || tries == kAttempts)
            break;
        VN_LOG_WARN(kTag, "request not sent ({}: {}); tried again", reply.curlCode,
            curl_easy_strerror(CURLcode(reply.curlCode)));
        // The pause blocks the calling thread (the worker thread when called from
        // runServingEvents).
        QThread::msleep(kPauseMs);
    }
    // A failed transfer returns no partial body or headers, but keeps httpStatus and attempts.
    if (reply.curlCode != CURLE_OK) {
        reply.body.clear();
        reply.headers.clear();
    }
    return reply;
}

HttpsExchange::Reply HttpsExchange::runServingEvents(const Request& request)
{
    Reply reply;
    QEventLoop loop;
    // The lambda captures reply and loop by reference; the join below keeps both alive until the
    // worker is done.
    std::thread worker([&] {
        reply = run(request);
        // Queued: when the loop has not started yet, it ends as soon as it does.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Timers, network and queued calls keep running on this thread while it waits, but user input
    // is held back until the call returns.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return reply;
}

} // namespace vn
