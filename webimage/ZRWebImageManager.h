#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

// Downloads pictures given by URL; lives on a web image's own thread.
class ZRWebImageManager : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultWaitMs = 5000;

    explicit ZRWebImageManager(QObject* parent = nullptr);

    // Blocking GET of an https URL, at most waitMs(); bytes stay empty on
    // any failure. A picture that decodes is kept in the cache folder.
    static void downloadImage(const QString& urlStr, QByteArray& imageData);
    // True for an https address; any other is refused, and logged through a throttle.
    static bool isFetchable(const QString& urlStr);

    // QDir::tempPath() + "/cacheImgs", and the file of a URL: the lower-case
    // hex SHA-256 of its UTF-8 bytes.
    static QString cacheFolder();
    static QString cachePath(const QString& urlStr);

    static int waitMs();
    static void setWaitMs(int ms);

    QString url() const { return m_url; }
    QByteArray data() const { return m_data; }

public slots:
    void fetchImage(const QString& urlStr, const QVariant& extendInfo = QVariant());

signals:
    void signal_getImage(QByteArray imageData, QVariant extendInfo);

private:
    static void saveToCache(const QString& urlStr, const QByteArray& imageData);

    QString m_url;
    QByteArray m_data;
};
