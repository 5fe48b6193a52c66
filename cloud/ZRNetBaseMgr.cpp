/*
 * Fetches a URL by GET on the caller's thread with a nested event loop and follows redirects by
 * hand, so each hop's scheme is checked again. Each hop has its own manager, loop and timer and
 * waits at most hopWaitMs. It then returns or moves on to the next address.
 */
#include "ZRNetBaseMgr.h"

#include "LogMask.h"
#include "provider/logbase/LogBase.h"
#include "provider/tls/ReplyCap.h"
#include "provider/tls/TlsTrust.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

constexpr const char* kTag = "VnDataCore";

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

QByteArray ZRNetBaseMgr::getFileDataRequest(const QString& url)
{
    QUrl current(url, QUrl::TolerantMode);
    // hop runs from 0 to kMaxRedirects: up to six requests, with a sixth redirect ending in the
    // error below.
    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
        if (current.scheme() != QLatin1String("https") && current.scheme() != QLatin1String("http")) {
            VN_LOG_ERROR(kTag, "refusing to fetch a {} address", current.scheme());
            return {};
        }
        QNetworkRequest request(current);
        request.setSslConfiguration(vn::TlsTrust::sslConfiguration());
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

        QNetworkAccessManager manager;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QNetworkReply* reply = manager.get(request);
        vn::ReplyCap::watch(reply);
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        // A reply that has already finished has emitted finished, so waiting would only run to the
        // timeout.
        if (!reply->isFinished()) {
            timer.start(hopWaitMs());
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        if (!reply->isFinished()) {
            VN_LOG_ERROR(kTag, "no reply within {} ms", hopWaitMs());
            reply->abort();
            return {};
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (isRedirect(status)) {
            VN_LOG_INFO(kTag, "statusCode is {}", status);
            const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            // Resolved against the current address, so a relative Location also works.
            current = current.resolved(target);
            continue;
        }
        // Status 0 (no HTTP status) and any status but 200, 204 included, fail.
        if (reply->error() != QNetworkReply::NoError || status != 200) {
            VN_LOG_ERROR(kTag, "fetch failed: HTTP status {}, {}", status, LogMask::maskedText(reply->errorString()));
            return {};
        }
        return reply->readAll();
    }
    VN_LOG_ERROR(kTag, "more than {} redirects", kMaxRedirects);
    return {};
}
