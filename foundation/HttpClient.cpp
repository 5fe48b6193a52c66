#include "HttpClient.h"

#include "provider/logbase/LogBase.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "provider/tls/TlsTrust.h"

#include <QSaveFile>
#include <QString>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace vn {

namespace {

constexpr const char* kTag = "VnNetwork";
constexpr long kBufferBytes = 10240;
constexpr long kConnectTimeoutSeconds = 30;
constexpr int kDefaultLowSpeedSeconds = 60;
constexpr qint64 kDefaultMaxBytes = qint64(2) * 1024 * 1024 * 1024;

static_assert(HttpClient::kCouldNotResolve == CURLE_COULDNT_RESOLVE_HOST
        && HttpClient::kCouldNotConnect == CURLE_COULDNT_CONNECT && HttpClient::kTimedOut == CURLE_OPERATION_TIMEDOUT
        && HttpClient::kReceiveError == CURLE_RECV_ERROR && HttpClient::kTooLarge == CURLE_FILESIZE_EXCEEDED,
    "the named results are libcurl's");

struct FileSink {
    explicit FileSink(qint64 limit)
        : maxBytes(limit)
    {
    }
    QSaveFile file;
    qint64 maxBytes;
    qint64 written = 0;
    bool tooLarge = false;
};

std::mutex g_latestMutex;
std::shared_ptr<DownloadContext> g_latest;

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
    return sink->file.write(data, bytes) == bytes ? size * count : 0;
}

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
    return seconds > 0 ? seconds : kDefaultLowSpeedSeconds;
}

qint64 maxDownloadBytes()
{
    const qint64 bytes = qint64(Base::CSingleton<VnLocalConfig>::Instance()
                                    .GetValue(QStringLiteral("downloadMaxBytes"), double(kDefaultMaxBytes))
                                    .toDouble());
    return bytes > 0 ? bytes : kDefaultMaxBytes;
}

} // namespace

int HttpClient::DownLoadFile(const std::string& url, const std::string& localPath, DownloadContext& context)
{
    const QString loggedUrl = QUrl(QString::fromStdString(url)).toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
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
    if (!file.open(QIODevice::WriteOnly)) {
        VN_LOG_ERROR(kTag, "Curl DownLoadFile CreateFileA fail");
        return CURLE_WRITE_ERROR;
    }
    CURL* curl = handle.get();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kBufferBytes);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBlock);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(sink.maxBytes));
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &context);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long(kMaxRedirects));
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string caFile = vn::TlsTrust::caBundleFile();
    if (!caFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(lowSpeedSeconds()));

    const CURLcode performed = curl_easy_perform(curl);
    // Stopped by the write callback at the cap: too large, not a failed write.
    const CURLcode result = sink.tooLarge ? CURLE_FILESIZE_EXCEEDED : performed;
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (result != CURLE_OK) {
        file.cancelWriting();
        VN_LOG_ERROR(kTag, "download of {} failed: {} ({}), HTTP status {}", loggedUrl, int(result),
            curl_easy_strerror(result), status);
        return result;
    }
    if (!file.commit()) {
        VN_LOG_ERROR(kTag, "cannot store the download at {}: {}", file.fileName(), file.errorString());
        return CURLE_WRITE_ERROR;
    }
    VN_LOG_INFO(kTag, "downloaded {} to {}", loggedUrl, file.fileName());
    return CURLE_OK;
}

int DownloadFileBlocking(
    const std::string& url, const std::string& localPath, DownloadProgress progress, void* userData)
{
    auto context = std::make_shared<DownloadContext>();
    context->progress = std::move(progress);
    context->userData = userData;
    {
        std::lock_guard<std::mutex> lock(g_latestMutex);
        g_latest = context;
    }
    return HttpClient::DownLoadFile(url, localPath, *context);
}

void CancelDownload()
{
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
