/*
 * Declares the signals that both player kinds emit and the core listens to: play status, mute,
 * stream quality, recording, talk, picture and saved-file reports, plus a set of signals named
 * Internal. The class has no slots or state of its own and adds nothing but these signals to
 * QObject. Subclasses emit them, and VnCore forwards a grid cell's reports to its hub only while
 * that cell is the selected one.
 */
#pragma once

#include "foundation/MediaTypes.h"
#include "provider/logbase/VnTypes.h"
#include "provider/mediaengine/WindowHandle.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QVariant>

using VIDEO_QUALITY = ZR_VIDEO_QUALITY_E;

// Signals shared by the players of both device platforms. The controller owns
// the players for the life of the process, so they never take a parent.
class VideoMgrBase : public QObject {
    Q_OBJECT
public:
    explicit VideoMgrBase(QObject* parent = nullptr);
    ~VideoMgrBase() override;

signals:
    // The core forwards detail to the hub unchanged, so its meaning depends on the status it comes
    // with.
    void signal_PlayStatusChanged(PLAY_STATUS_E status, QVariant detail);
    void signal_MuteStatusChanged(bool muted);
    void signal_videoQualityChanged(ZR_VIDEO_QUALITY_E quality);
    // The core's listeners convert start to bool, so any nonzero VnBoolean counts as a start.
    void signal_UIPlayRecord(VnBoolean start, VnStatus result, QString folder);
    void signal_UpdateRecordTimeSec(VnInt64 seconds);
    void signal_UIOpenAlreadySaveFile(QString folder, QString cover);
    void signal_setPlaybackSpeed(VIDEO_SPEED speed);
    void signal_supportVideoQualities(QList<ZR_VIDEO_QUALITY_E> list);
    void signal_UIChangeUpdate(bool nret);
    void signal_UIUpdatePixmap(QPixmap pix);
    void signal_UIPlayTalk(bool aStart, VnStatus status);
    void signalAttachWindowInternal(HWND window);
    void signalPlayInternal(QString strDevId);
    void signalStopInternal();
    void signalSetMuteInternal(bool muted);
    void signalSetVolumeInternal(int volume);
    void signalSetVolumePlayBackInternal(int volume);
    void signalPausePlayInternal();
    void signalResumePlayInternal();
    void signalSetPlaybackSpeedInternal(VIDEO_SPEED speed);
    void signalStartRecordInternal();
    void signalStopRecordInternal();
    void signalScreenShotInternal(QString path);
    void signalPlayerCallBack(int status);
    void signalSetVideoQuality(ZR_VIDEO_QUALITY_E quality);
    void singalValueChanged(int value);
};
