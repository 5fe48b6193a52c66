// Playback and event-list operations that no page uses, and the rules of the
// second-platform day that the playback start and moves share.
#include "MediaModule.h"
#include "VnCore.h"
#include "VnCore_p.h"

#include "PlayAppCode.h"
#include "VideoLiveInfo.h"
#include "VideoManagerPlus.h"
#include "ZRVideoManagerPlus.h"
#include "devicerecords/CameraInfoCache.h"
#include "provider/logbase/LogBase.h"

#include <QUrl>

using namespace mediamodule;

namespace {

// 300000 ms is five minutes, handed with the playback clock to m_zrDay.startTime to choose where a
// day's play begins.
constexpr qint64 kZrStartLeadMs = 300000;

} // namespace

// The result depends on playbackNow, so a clock set through setPlaybackClock moves the start as
// well.
qint64 VnCore::zrPlaybackStartTime()
{
    return d->m_zrDay.startTime(playbackNow(), kZrStartLeadMs);
}

qint64 VnCore::zrPlaybackEndTime()
{
    return d->m_zrDay.endTime();
}

bool VnCore::isTimeInZrRecord(qint64 t)
{
    return d->m_zrDay.isTimeInRecord(t);
}

// Only sets the event-list player to loading; playType and deviceId are only logged.
void VnCore::AttachRealPlayDevice(int playType, QString deviceId)
{
    VN_LOG_INFO(kTag, "AttachEventListDevice playType:{},deviceId:{}", playType, deviceId);
    d->m_eventListPlayer->setPlayStatus(PLAY_STATUS_LOADING, QVariant());
}

// Empties the section and event lists, moves the timeline to date and shows no cloud storage on
// the player that matches the current device's type.
void VnCore::sendSignalWhenNoCloudStorageVedio(QDateTime date)
{
    emit hub().signalClearSectionAndEventLis();
    emit hub().signal_zr_UIChangeTimelineDate(date.toMSecsSinceEpoch());
    SetGlobalPlaybackState(PLAY_STATUS_FURTHER_ERROR);
    VN_LOG_INFO(kTag, "没有开通云存");
    VideoMgrBase* player = GetCameraFactoryType(getPlaybackDeviceId()) == kFactorySecondPlatform
        ? static_cast<VideoMgrBase*>(d->m_playbackZrPlayer)
        : static_cast<VideoMgrBase*>(d->m_playbackPlayer);
    emit player->signal_PlayStatusChanged(PLAY_STATUS_FURTHER_ERROR, int(PLAY_APP_CODE_NO_CLOUD_STORAGE));
}

// Returns 0 without sending anything, and the logged URL has its query and user info removed.
int VnCore::RequetEventList(QString url)
{
    // A query may carry a signature or token.
    VN_LOG_INFO(kTag, "RequetEventList,url:{}", QUrl(url).toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo));
    return 0;
}

// Only logs and returns 0.
int VnCore::RequestRegionList(QString deviceId)
{
    VN_LOG_INFO(kTag, "RequestRegionList,deviceId:{}", deviceId);
    return 0;
}
