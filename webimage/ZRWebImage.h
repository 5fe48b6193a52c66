#pragma once

#include <QObject>
#include <QString>
#include <QThread>

class QLabel;
class ZRWebImageManager;

// Loads one picture by URL into a label. The download runs on the object's
// own thread; the object deletes itself once the picture is delivered.
class ZRWebImage : public QObject {
    Q_OBJECT
public:
    ZRWebImage();
    ~ZRWebImage() override;

    // Shows a cached picture at once; unless refresh is false and the cache
    // had it, downloads it and shows it when it arrives, if the label still
    // exists and has not been given another URL since. Returns at once: 0, or -1 for a URL that is not http(s).
    static int loadToLabel(const QString& url, QLabel* label, Qt::AspectRatioMode mode, bool refresh);

    ZRWebImageManager* manager() const { return m_manager; }

signals:
    void signalSetImage(QString url);

private:
    QThread m_thread;
    ZRWebImageManager* m_manager;
};
