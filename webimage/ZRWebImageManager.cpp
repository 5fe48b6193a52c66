/*
 * Fetches pictures over https and caches each one that decodes, one file per URL. fetchImage runs
 * on the manager's thread and calls the blocking downloadImage. That call checks isFetchable,
 * waits at most waitMs() on a local event loop and passes good bytes to saveToCache. The result,
 * empty on any failure, is stored and sent with signal_getImage.
 */
#include "ZRWebImageManager.h"

#include "cloud/LogMask.h"
#include "provider/logbase/AppPaths.h"
#include "provider/logbase/LogBase.h"
#include "provider/logbase/LogThrottle.h"
#include "provider/tls/ReplyCap.h"
#include "provider/tls/TlsTrust.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmap>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <atomic>

namespace {
constexpr const char* kTag = "VnDataCore";
// Downloads on any manager thread read this while setWaitMs may run on another thread, so it is
// atomic.
std::atomic<int> g_waitMs { ZRWebImageManager::kDefaultWaitMs };

// Every push can name pictures: their refusals pass a throttle.
LogThrottle& refusalLog()
{
    static LogThrottle throttle(20, 1000);
    return throttle;
}
} // namespace

ZRWebImageManager::ZRWebImageManager(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<QPixmap>("QPixmap");
}

int ZRWebImageManager::waitMs()
{
    return g_waitMs.load();
}

void ZRWebImageManager::setWaitMs(int ms)
{
    g_waitMs.store(ms);
}

// In the user's own data folder: a fixed name in the shared temporary folder
// could be planted or read by another user.
QString ZRWebImageManager::cacheFolder()
{
    return QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("cacheImgs"));
}

QString ZRWebImageManager::cachePath(const QString& urlStr)
{
    // SHA-256 gives 32 bytes, so the name is always 64 hex characters. A URL of any length maps to
    // one fixed-length name.
    return QDir(cacheFolder())
        .filePath(QString::fromLatin1(QCryptographicHash::hash(urlStr.toUtf8(), QCryptographicHash::Sha256).toHex()));
}

bool ZRWebImageManager::isFetchable(const QString& urlStr)
{
    // Picture addresses come from pushes, replies and pages: over TLS only, checked by the program's trust.
    const QUrl url(urlStr, QUrl::StrictMode);
    if (url.isValid() && !url.host().isEmpty() && url.scheme() == QLatin1String("https"))
        return true;
    VN_LOG_THROTTLED(refusalLog(), Base::LogLevel::Warn, kTag, "a picture address that is not https refused: {}",
        LogMask::maskedUrl(urlStr));
    return false;
}

void ZRWebImageManager::fetchImage(const QString& urlStr, const QVariant& extendInfo)
{
    m_url = urlStr;
    downloadImage(urlStr, m_data);
    // This is sent even after a failed download, with empty bytes, so a waiting web image still
    // stops its thread.
    emit signal_getImage(m_data, extendInfo);
}

void ZRWebImageManager::downloadImage(const QString& urlStr, QByteArray& imageData)
{
    imageData.clear();
    if (!isFetchable(urlStr))
        return;
    QNetworkRequest request(QUrl(urlStr, QUrl::StrictMode));
    request.setSslConfiguration(vn::TlsTrust::sslConfiguration());
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(request);
    // Picture addresses come with pushes: a reply may be anything, of any size.
    vn::ReplyCap::watch(reply);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished needs no loop. Otherwise the timer bounds the wait, and
    // either finished or the timeout quits the loop, whichever comes first.
    if (!reply->isFinished()) {
        timer.start(waitMs());
        loop.exec();
        timer.stop();
    }
    if (reply->error() == QNetworkReply::NoError) {
        // After a timeout the reply is unfinished but reports no error, so the bytes stay empty
        // and are logged as no data.
        imageData = reply->isFinished() ? reply->readAll() : QByteArray();
        if (imageData.isEmpty()) {
            VN_LOG_WARN(kTag, "no data from {}", LogMask::maskedUrl(urlStr));
        } else {
            saveToCache(urlStr, imageData);
            VN_LOG_DEBUG(kTag, "downloaded {}", LogMask::maskedUrl(urlStr));
        }
    } else {
        VN_LOG_WARN(kTag, "download of {} failed: {} {}, HTTP status {}", LogMask::maskedUrl(urlStr),
            int(reply->error()), reply->errorString(),
            reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    }
    reply->abort();
}

void ZRWebImageManager::saveToCache(const QString& urlStr, const QByteArray& imageData)
{
    if (QImage::fromData(imageData).isNull())
        return;
    if (!QDir().mkpath(cacheFolder()))
        return;
    QSaveFile file(cachePath(urlStr));
    // QSaveFile replaces the target only on commit, so a failed or short write leaves any older
    // cached copy as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(imageData) == imageData.size())
        file.commit();
}
