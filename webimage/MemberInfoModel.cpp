/*
 * Builds member-alert records from a face-alarm push and completes them from the store service's
 * member list. It also loads the two pictures of each record in the background. fromPush copies
 * the push fields, and mergeStoreReply then fills every record whose personId matches a list
 * entry. The two URL setters start a download on the global thread pool. Each picture has its own
 * watcher, whose finished handler turns the image into a pixmap on this object's thread and emits
 * the matching signal. A new URL sets a new future on that picture's watcher, which then follows
 * only the latest download.
 */
#include "MemberInfoModel.h"

#include "ZRWebImageManager.h"
#include "foundation/ZRTools.h"

#include <QFutureWatcher>
#include <QJsonArray>
#include <QtConcurrent/QtConcurrentRun>

MemberInfoModel::MemberInfoModel(QObject* parent)
    : PushPopupMsg(parent)
{
    // The watchers are members: a record destroyed before its download
    // ends simply never hears of it.
    connect(&m_pictureWatcher, &QFutureWatcher<QImage>::finished, this, [this] {
        // A failed download yields a null image, so the picture becomes a null pixmap and
        // pictureLoaded is still emitted.
        picture = QPixmap::fromImage(m_pictureWatcher.result());
        emit pictureLoaded();
    });
    connect(&m_personPictureWatcher, &QFutureWatcher<QImage>::finished, this, [this] {
        personPicture = QPixmap::fromImage(m_personPictureWatcher.result());
        emit personPictureLoaded();
    });
}

std::shared_ptr<MemberInfoModel> MemberInfoModel::fromPush(const QJsonObject& push)
{
    auto member = std::make_shared<MemberInfoModel>();
    member->pushTime = ZRTools::GetJsonInt64(push, QStringLiteral("time"));
    member->macId = ZRTools::GetJsonString(push, QStringLiteral("macId"));
    member->macName = ZRTools::GetJsonString(push, QStringLiteral("macName"));
    member->personId = ZRTools::GetJsonString(push, QStringLiteral("personId"));
    member->picUrl = ZRTools::GetJsonString(push, QStringLiteral("picUrl"));
    member->personPicUrl = ZRTools::GetJsonString(push, QStringLiteral("personPicUrl"));
    return member;
}

int MemberInfoModel::mergeStoreReply(
    const QJsonObject& envelope, std::vector<std::shared_ptr<MemberInfoModel>>* members)
{
    const QJsonArray list
        = ZRTools::GetJsonArray(ZRTools::GetJsonObject(envelope, QStringLiteral("data")), QStringLiteral("memberList"));
    // Set as soon as any list entry matches any record.
    bool matched = false;
    for (const QJsonValue& item : list) {
        const QJsonObject entry = item.toObject();
        const QString personId = ZRTools::GetJsonString(entry, QStringLiteral("personId"));
        // Every record with this personId is filled, including duplicates. A later list entry with
        // the same personId overwrites what an earlier one wrote, and null records are skipped.
        for (const auto& member : *members) {
            if (!member || member->personId != personId)
                continue;
            matched = true;
            member->memberName = ZRTools::GetJsonString(entry, QStringLiteral("memberName"));
            member->phone = ZRTools::GetJsonString(entry, QStringLiteral("phone"));
            member->points = ZRTools::GetJsonInt(entry, QStringLiteral("points"));
            member->memberId = ZRTools::GetJsonString(entry, QStringLiteral("memberId"));
            member->cardNum = ZRTools::GetJsonString(entry, QStringLiteral("cardNum"));
            member->gender = ZRTools::GetJsonInt(entry, QStringLiteral("gender"));
            member->birthday = ZRTools::GetJsonString(entry, QStringLiteral("birthday"));
            member->note = ZRTools::GetJsonString(entry, QStringLiteral("note"));
            member->additional = ZRTools::GetJsonString(entry, QStringLiteral("additional"));
        }
    }
    // Example: with records for persons B and C, a list naming A and B fills B and returns 0,
    // while a list naming only A returns -1.
    return matched ? 0 : -1;
}

void MemberInfoModel::setPicUrl(const QString& url)
{
    picUrl = url;
    // Each call starts a fresh download, even for an unchanged URL.
    loadInto(url, &m_pictureWatcher);
}

void MemberInfoModel::setPersonPicUrl(const QString& url)
{
    personPicUrl = url;
    loadInto(url, &m_personPictureWatcher);
}

void MemberInfoModel::loadInto(const QString& url, QFutureWatcher<QImage>* watcher)
{
    // Pixmaps are made on this object's thread; the pool only decodes.
    watcher->setFuture(QtConcurrent::run([url] {
        QByteArray bytes;
        ZRWebImageManager::downloadImage(url, bytes);
        // Empty or undecodable bytes give a null QImage rather than an error.
        return QImage::fromData(bytes);
    }));
}
