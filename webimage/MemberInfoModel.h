#pragma once

#include "PushPopupMsg.h"

#include <QFutureWatcher>
#include <QImage>
#include <QJsonObject>
#include <QPixmap>

#include <memory>
#include <vector>

// A member alert: built from a pushed face alarm, completed with the
// member's data from the store service.
class MemberInfoModel : public PushPopupMsg {
    Q_OBJECT
public:
    explicit MemberInfoModel(QObject* parent = nullptr);

    // From the push: "time", "macId", "macName", "personId", "picUrl", "personPicUrl".
    static std::shared_ptr<MemberInfoModel> fromPush(const QJsonObject& push);
    // Copies the store's "data"."memberList" into the records of the same
    // personId. -1 when the list is missing, empty or names none of them, else 0.
    static int mergeStoreReply(const QJsonObject& envelope, std::vector<std::shared_ptr<MemberInfoModel>>* members);

    // Store the URL and load the picture on the global thread pool.
    void setPicUrl(const QString& url);
    void setPersonPicUrl(const QString& url);

    QString memberName;
    QString phone;
    qint32 points = 0;
    QString personId;
    QString picUrl;
    QString personPicUrl;
    QString memberId;
    QString cardNum;
    qint32 gender = 0;
    QString birthday;
    QString note;
    QString additional;
    QPixmap picture;
    QPixmap personPicture;
    // The store's look-up failed: only what the push carried is known.
    bool detailsMissing = false;

signals:
    void pictureLoaded();
    void personPictureLoaded();

private:
    void loadInto(const QString& url, QFutureWatcher<QImage>* watcher);

    QFutureWatcher<QImage> m_pictureWatcher;
    QFutureWatcher<QImage> m_personPictureWatcher;
};
