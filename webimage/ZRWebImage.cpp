#include "ZRWebImage.h"

#include "ZRWebImageManager.h"
#include "provider/logbase/LogBase.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

namespace {

// The URL a label waits for: a picture asked for earlier that arrives later
// must not replace it.
constexpr const char* kWantedUrl = "zrWebImageUrl";

void showScaled(QLabel* label, const QPixmap& pixmap, Qt::AspectRatioMode mode)
{
    label->setPixmap(
        pixmap.isNull() ? pixmap : pixmap.scaled(label->width(), label->height(), mode, Qt::FastTransformation));
}

} // namespace

ZRWebImage::ZRWebImage()
    : m_manager(new ZRWebImageManager)
{
    qRegisterMetaType<QPixmap>("QPixmap");
    qRegisterMetaType<QString>("QString");
    m_manager->moveToThread(&m_thread);
    // Queued into the manager's thread: the caller never waits for the network.
    connect(this, &ZRWebImage::signalSetImage, m_manager,
        [manager = m_manager](const QString& url) { manager->fetchImage(url, QVariant()); });
    connect(m_manager, &ZRWebImageManager::signal_getImage, m_manager, [this] { m_thread.quit(); });
    connect(&m_thread, &QThread::finished, this, &QObject::deleteLater);
    m_thread.start(QThread::InheritPriority);
}

ZRWebImage::~ZRWebImage()
{
    m_thread.quit();
    m_thread.wait();
    delete m_manager;
}

int ZRWebImage::loadToLabel(const QString& url, QLabel* label, Qt::AspectRatioMode mode, bool refresh)
{
    if (!label)
        return -1;
    if (!ZRWebImageManager::isFetchable(url))
        return -1;
    if (!QFileInfo::exists(ZRWebImageManager::cacheFolder())) {
        const bool made = QDir().mkpath(ZRWebImageManager::cacheFolder());
        VN_LOG_DEBUG("VnDataCore", "cache folder {} made: {}", ZRWebImageManager::cacheFolder(), made);
    }
    label->setProperty(kWantedUrl, url);
    const QPixmap cached(ZRWebImageManager::cachePath(url));
    if (!cached.isNull()) {
        showScaled(label, cached, mode);
        if (!refresh)
            return 0;
    }

    auto* image = new ZRWebImage;
    // The label is the receiver's context: once it is destroyed the picture is dropped.
    connect(image->manager(), &ZRWebImageManager::signal_getImage, label, [label, mode, url](const QByteArray& bytes) {
        if (label->property(kWantedUrl).toString() != url)
            return;
        QPixmap pixmap;
        pixmap.loadFromData(bytes);
        showScaled(label, pixmap, mode);
    });
    emit image->signalSetImage(url);
    return 0;
}
