/*
 * Each ThumbnailTask fetches one event picture on a pool thread. run gets the picture
 * synchronously through the timeline library, using the device's auth record, and decodes it to a
 * QImage there. It then posts a lambda to the hub's thread, which makes the pixmap and emits
 * signalThumbnail.
 */
#include "ThumbnailTask.h"

#include "foundation/CSignalCtrlMsg.h"
#include "provider/player/ITimeline.h"
#include "provider/logbase/LogBase.h"
#include "SdkAuthInfo.h"

#include <QImage>
#include <QPixmap>
#include <QThread>

namespace {

constexpr int kPictureDelivered = 200;

} // namespace

ThumbnailTask::ThumbnailTask(EventItem item, QString deviceId)
    : item(std::move(item))
    , deviceId(std::move(deviceId))
{
    // The pool deletes the task once run returns.
    setAutoDelete(true);
}

void ThumbnailTask::run()
{
    const pel::_DevAuthInfo auth = SdkAuthInfo(deviceId);
    VN_LOG_INFO("VnDataCore", "authInfo.shareId:{},authInfo.deviceId :{},authInfo.cloudDid{},authInfo.token:{},eventItem.startTime:{}",
        auth.shareId, auth.deviceId, auth.cloudDid, Base::MaskSecret(std::string_view(auth.token)), item.startTime);
    std::string bytes;
    const int result = pel::ITimeline::EventThumbnail(auth, item, bytes);
    VN_LOG_INFO("VnDataCore", "resultCode:{}", result);
    // Only result 200 counts as delivered; any other code is logged and nothing is emitted.
    if (result != kPictureDelivered) {
        VN_LOG_ERROR("Dud", "errorCode, result：{},name：{}", result, item.eventName);
        return;
    }
    VN_LOG_INFO("Dud", "ThumbnailTask, threadId{}", quintptr(QThread::currentThreadId()));
    // Pixmaps belong to the GUI thread: decode here, convert where the hub lives.
    const QImage image = QImage::fromData(QByteArray::fromStdString(bytes));
    const QString eventId = QString::fromUtf8(item.eventId.c_str());
    auto& hub = Base::CSingleton<CSignalCtrlMsg>::Instance();
    // The id and image are captured by value, so the posted call does not depend on this task,
    // which may be deleted by then.
    QMetaObject::invokeMethod(
        &hub, [&hub, eventId, image] { emit hub.signalThumbnail(eventId, QPixmap::fromImage(image)); },
        Qt::QueuedConnection);
}
