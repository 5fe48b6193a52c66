/*
 * Runs blocking HTTPS transfers through libcurl: a file download streamed into a save file, and a
 * POST delegated to HttpsExchange. A download carries a DownloadContext. The progress callback
 * reads the context's cancel flag and progress function, and the transfer writes back the HTTP
 * status and the write errno before it returns. DownloadFileBlocking publishes each new context in
 * a mutex-guarded global, so CancelDownload on another thread can set its flag. The body passes
 * through a FileSink that caps its size and records why writing stopped. The file is committed
 * only when both the transfer and the sink succeeded.
 */
#include "HttpClient.h"

#include "provider/logbase/LogBase.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "provider/tls/HttpsExchange.h"
#include "provider/tls/TlsTrust.h"

#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <curl/curl.h>

#include <cerrno>
#include <memory>
#include <mutex>

namespace vn {

namespace {

constexpr const char* kTag = "VnNetwork";
// Handed to CURLOPT_BUFFERSIZE as the receive buffer size libcurl is asked to use.
constexpr long kBufferBytes = 10240;
constexpr long kConnectTimeoutSeconds = 30;
// Both defaults apply when the setting is missing or not positive; the size cap is 2 GiB.
constexpr int kDefaultLowSpeedSeconds = 60;
constexpr qint64 kDefaultMaxBytes = qint64(2) * 1024 * 1024 * 1024;

// Ties the header's named constants to libcurl's codes, so callers can compare DownLoadFile's
// result against them without including curl.h.
static_assert(HttpClient::kCouldNotResolve == CURLE_COULDNT_RESOLVE_HOST
        && HttpClient::kCouldNotConnect == CURLE_COULDNT_CONNECT && HttpClient::kTimedOut == CURLE_OPERATION_TIMEDOUT
        && HttpClient::kReceiveError == CURLE_RECV_ERROR && HttpClient::kTooLarge == CURLE_FILESIZE_EXCEEDED,
    "the named results are libcurl's");

// Write target of one download: the save file, the byte cap, the bytes accepted so far, and
// whether writing stopped on the cap or on a failed write.
struct FileSink {
    explicit FileSink(qint64 limit)
        : maxBytes(limit)
    {
    }
    QSaveFile file;
    qint64 maxBytes;
    qint64 written = 0;
    bool tooLarge = false;
    // The errno of the write that failed.
    int writeError = 0;
};

std::mutex g_latestMutex;
// The context of the download started last, the only one CancelDownload reaches.
std::shared_ptr<DownloadContext> g_latest;

// Returning anything other than size * count makes libcurl abort with CURLE_WRITE_ERROR. The flags
// set here let the caller tell the cap apart from a disk error.
size_t writeBlock(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<FileSink*>(user);
    const qint64 bytes = qint64(size * count);
    // A body without a length can still grow past the limit.
    if (sink->written + bytes > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;
    }
    sink->written += bytes;
    // Cleared so that a write which fails without setting errno does not report a stale value.
    errno = 0;
    if (sink->file.write(data, bytes) == bytes)
        return size * count;
    sink->writeError = errno;
    return 0;
}

// A non-zero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK (42), so a cancel takes
// effect at the next progress call. The upload counts are ignored.
int reportProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    auto* context = static_cast<DownloadContext*>(user);
    if (context->cancel.load())
        return 1;
    if (context->progress)
        context->progress(context->userData, double(total), double(now));
    return 0;
}

int lowSpeedSeconds()
{
    const int seconds = Base::CSingleton<VnLocalConfig>::Instance()
                            .GetValue(QStringLiteral("downloadLowSpeedSeconds"), kDefaultLowSpeedSeconds)
                            .toInt();
    // A zero or negative setting falls back to 60 seconds.
    return seconds > 0 ? seconds : kDefaultLowSpeedSeconds;
}

// The peer's certificate and name are checked against the program's trust, an
// HTTP error status fails the transfer, and a connection gets a bounded time.
void requireVerifiedSuccess(CURL* curl)
{
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string caFile = vn::TlsTrust::caBundleFile();
    if (!caFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
}

// Header lines as they may be logged: values of credentials and personal fields are masked.
std::string maskedHeaders(const char* data, size_t size)
{
    static const char* const kSecretNames[] = { "authorization", "token", "cookie", "sign", "secret", "key", "password",
        "phone", "userid", "user_id", "account" };
    // A header block arrives as CRLF-separated lines. The split keeps the empty piece after the
    // last CRLF, and join puts it back.
    QStringList lines = QString::fromUtf8(data, int(size)).split(QStringLiteral("\r\n"));
    for (QString& line : lines) {
        // The request line carries the address: its query may hold a token.
        if (line.contains(QLatin1String(" HTTP/")) && line.contains(QLatin1Char('?'))) {
            // Keeps the path and the protocol, so "GET /a?t=1 HTTP/1.1" becomes "GET /a HTTP/1.1".
            line = line.left(line.indexOf(QLatin1Char('?'))) + line.mid(line.indexOf(QLatin1String(" HTTP/")));
            continue;
        }
        const int colon = line.indexOf(QLatin1Char(':'));
        // Lines with no name before a colon, such as a status line or the blank end, stay as they
        // are.
        if (colon <= 0)
            continue;
        const QString name = line.left(colon).toLower();
        for (const char* secret : kSecretNames) {
            // This is a substring match, so "X-Api-Key" and "Set-Cookie" are both masked.
            if (name.contains(QLatin1String(secret))) {
                line = line.left(colon + 1) + QLatin1Char(' ') + Base::MaskSecret(line.mid(colon + 1).trimmed());
                break;
            }
        }
    }
    return lines.join(QStringLiteral("\r\n")).toStdString();
}

qint64 maxDownloadBytes()
{
    // Read as a double so values above the int range survive the variant.
    const qint64 bytes = qint64(Base::CSingleton<VnLocalConfig>::Instance()
                                    .GetValue(QStringLiteral("downloadMaxBytes"), double(kDefaultMaxBytes))
                                    .toDouble());
    return bytes > 0 ? bytes : kDefaultMaxBytes;
}

} // namespace

int HttpClient::DownLoadFile(const std::string& url, const std::string& localPath, DownloadContext& context)
{
    // Query and user info are dropped before logging.
    const QString loggedUrl = QUrl(QString::fromStdString(url)).toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
    // The handle is cleaned up on every return path.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), &curl_easy_cleanup);
    if (!handle) {
        VN_LOG_ERROR(kTag, "Curl DownLoadFile fail");
        return CURLE_FAILED_INIT;
    }
    // The target is replaced only by a complete download; until then an
    // older file at the path stays as it was.
    FileSink sink(maxDownloadBytes());
    QSaveFile& file = sink.file;
    file.setFileName(QString::fromLocal8Bit(localPath.c_str()));
    context.httpStatus = 0;
    context.writeError = 0;
    // Reset so that a failed open reports its own errno.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        context.writeError = errno;
        VN_LOG_ERROR(kTag, "Curl DownLoadFile CreateFileA fail: {}", file.errorString());
        return CURLE_WRITE_ERROR;
    }
    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kBufferBytes);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Without this libcurl never calls reportProgress, and neither progress nor cancel would work.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBlock);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // Rejects a reply whose announced length is over the cap before any byte is written;
    // writeBlock covers replies that announce no length.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(sink.maxBytes));
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &context);
    // Only HTTPS is allowed, both for the first request and for every redirect.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long(kMaxRedirects));
    requireVerifiedSuccess(curl);
    // A transfer that stays below 1 byte per second for the configured seconds ends with
    // CURLE_OPERATION_TIMEDOUT.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(lowSpeedSeconds()));

    const CURLcode performed = curl_easy_perform(curl);
    // Stopped by the write callback at the cap: too large, not a failed write.
    CURLcode result = sink.tooLarge ? CURLE_FILESIZE_EXCEEDED : performed;
    // A reply without a byte is no file.
    if (result == CURLE_OK && sink.written == 0)
        result = CURLE_GOT_NOTHING;
    long status = 0;
    // Read on failure too, so an error status stopped by FAILONERROR reaches the log and the
    // caller.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    context.httpStatus = status;
    context.writeError = sink.writeError;
    if (result != CURLE_OK) {
        // Discards the partly written temporary file and leaves any older file at the path.
        file.cancelWriting();
        VN_LOG_ERROR(kTag, "download of {} failed: {} ({}), HTTP status {}", loggedUrl, int(result),
            curl_easy_strerror(result), status);
        return result;
    }
    errno = 0;
    // Commit moves the temporary file onto the path; a failure here still counts as a write error.
    if (!file.commit()) {
        context.writeError = errno;
        VN_LOG_ERROR(kTag, "cannot store the download at {}: {}", file.fileName(), file.errorString());
        return CURLE_WRITE_ERROR;
    }
    VN_LOG_INFO(kTag, "downloaded {} to {}", loggedUrl, file.fileName());
    return CURLE_OK;
}

int HttpClient::Post(const std::string& baseUrl, const std::string& path, const std::string& body,
    std::string& response, bool escapePlus)
{
    const std::string url = baseUrl + path;
    const std::string loggedUrl
        = QUrl(QString::fromStdString(url)).toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toStdString();
    HttpsExchange::Request request;
    request.method = "POST";
    request.url = QByteArray::fromStdString(url);
    request.body = QByteArray::fromStdString(body);
    // In form-encoded data a bare '+' stands for a space, and escaping it keeps it a literal plus.
    if (escapePlus)
        request.body.replace('+', "%2B");
    // kConnectTimeoutSeconds in milliseconds, that is 30000.
    request.timeoutMs = kConnectTimeoutSeconds * 1000;
    request.debug = on_debug;
    // Tried again only while it surely did not leave: a body that may have arrived is not sent twice.
    const HttpsExchange::Reply reply = HttpsExchange::run(request);
    // Only a finished transfer with a 2xx status counts. Any other reply leaves response empty and
    // returns -1.
    const bool answered = reply.curlCode == CURLE_OK && reply.httpStatus >= 200 && reply.httpStatus < 300;
    response = answered ? reply.body.toStdString() : std::string();
    // Bodies are logged by their size: either may carry a credential.
    VN_LOG_INFO(kTag, "Post url:[{}],request:[{} bytes],response:[{} bytes],retry time:[{}]", loggedUrl,
        request.body.size(), response.size(), reply.attempts - 1);
    if (answered)
        return 0;
    VN_LOG_ERROR(kTag, "Curl Send Request Fail, errCode:[{}], HTTP status {}", reply.curlCode, reply.httpStatus);
    return -1;
}

int on_debug(void*, int type, char* data, size_t size, void*)
{
    // libcurl passes its info type as an int.
    switch (curl_infotype(type)) {
    case CURLINFO_HEADER_IN:
        VN_LOG(Base::LogLevel::Trace, kTag, "Response:{}", maskedHeaders(data, size));
        break;
    case CURLINFO_HEADER_OUT:
        VN_LOG(Base::LogLevel::Trace, kTag, "Request:{}", maskedHeaders(data, size));
        break;
    case CURLINFO_DATA_IN:
        VN_LOG(Base::LogLevel::Trace, kTag, "[DATA_IN]:{} bytes", size);
        break;
    case CURLINFO_DATA_OUT:
        VN_LOG(Base::LogLevel::Trace, kTag, "[DATA_OUT]:{} bytes", size);
        break;
    case CURLINFO_TEXT:
        // Informational text, such as connection steps, is logged as it comes.
        VN_LOG(Base::LogLevel::Trace, kTag, "Connect:[{}]", std::string(data, size));
        break;
    default:
        break;
    }
    return 0;
}

int DownloadFileBlocking(
    const std::string& url, const std::string& localPath, DownloadProgress progress, void* userData)
{
    // Shared, so that CancelDownload's copy keeps the context valid even after this call has
    // returned.
    auto context = std::make_shared<DownloadContext>();
    context->progress = std::move(progress);
    context->userData = userData;
    {
        std::lock_guard<std::mutex> lock(g_latestMutex);
        // Replaces the published context, so CancelDownload reaches only the download started
        // last.
        g_latest = context;
    }
    return HttpClient::DownLoadFile(url, localPath, *context);
}

void CancelDownload()
{
    // The pointer is copied under the lock and the atomic flag is set after the lock is released.
    std::shared_ptr<DownloadContext> context;
    {
        std::lock_guard<std::mutex> lock(g_latestMutex);
        context = g_latest;
    }
    if (context)
        context->cancel.store(true);
}

void DownloadStub()
{
}

} // namespace vn
