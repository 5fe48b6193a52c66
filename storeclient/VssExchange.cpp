/*
 * Runs one request synchronously. It builds a QNetworkRequest from the given headers, then
 * VSS-Sign and the TLS configuration, and sends either a GET or a multipart POST. A local event
 * loop then runs until the reply finishes, reports an error or SSL errors, or waitMs runs out.
 * answered, body and Date are filled only for a finished 2xx reply without a network error. Every
 * other outcome returns answered false with an empty body and whatever HTTP status was seen.
 */
#include "VssExchange.h"

#include "cloud/LogMask.h"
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
}

VssExchange VssExchange::run(const QString& url, const VssSigner::Params& headers, const QString& sign,
    const QByteArray& body, const QByteArray& boundary, int waitMs)
{
    // TolerantMode lets the URL be parsed even if it contains some characters that are not
    // strictly valid.
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        // A null value would drop the header; an empty token is still sent.
        const QByteArray value = it.value().toString().toUtf8();
        request.setRawHeader(it.key().toUtf8(), value.isNull() ? QByteArray("") : value);
    }
    request.setRawHeader("VSS-Sign", sign.toUtf8());
    request.setSslConfiguration(vn::TlsTrust::sslConfiguration());

    QNetworkAccessManager manager;
    QNetworkReply* reply = nullptr;
    // The boundary, not the body, decides the method: an empty boundary sends a GET and body is
    // not used.
    if (boundary.isEmpty()) {
        reply = manager.get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, "multipart/form-data; boundary=" + boundary);
        reply = manager.post(request, body);
    }
    vn::ReplyCap::watch(reply);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::sslErrors, &loop, &QEventLoop::quit);
    // A reply that is already finished skips the loop, because finished would not be emitted
    // again.
    if (!reply->isFinished()) {
        timer.start(waitMs);
        // User input waits, so a second click cannot start a nested request.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        timer.stop();
    }

    VssExchange result;
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply still running with no error means the timer fired, so it is aborted and counted as
    // no answer.
    if (!reply->isFinished() && reply->error() == QNetworkReply::NoError) {
        VN_LOG_ERROR(kTag, "no reply from {} within {} ms", url, waitMs);
        reply->abort();
        return result;
    }
    if (reply->error() != QNetworkReply::NoError) {
        VN_LOG_INFO(
            kTag, "handleResponse:{} (HTTP status {})", LogMask::maskedText(reply->errorString()), result.httpStatus);
        return result;
    }
    // A status outside 200–299 with no network error still counts as no answer, and the body is
    // not read.
    if (result.httpStatus < 200 || result.httpStatus > 299) {
        VN_LOG_INFO(kTag, "handleResponse: HTTP status {} is no answer", result.httpStatus);
        return result;
    }
    result.answered = true;
    result.body = reply->readAll();
    result.hasDate = reply->hasRawHeader("Date");
    result.dateHeader = reply->rawHeader("Date");
    return result;
}
