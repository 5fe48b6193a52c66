#pragma once

#include "foundation/MediaTypes.h"
#include "provider/logbase/VnTypes.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class WgtPtz;
class WgtSelectTimeLine;
class WgtSelectVideoQuality;
class WgtSelectVideoSpeed;
struct WgtVideoControlForm;
template <typename T> class WgtPopup;

// The strip under the video area of the live page: the functions of the
// selected video window on the left, the mode badge, and the volume, quality,
// full screen and layout choosers on the right. It keeps no mode of its own:
// each refresh reads the home menu, the selected window and that window's
// live information again and shows, hides and labels its controls by them.
// Its buttons act on the selected window on the live page and on the playback
// window on the playback page (WgtVideoControlActions.cpp). GUI thread only.
class WgtVideoControl : public QWidget {
    Q_OBJECT
public:
    explicit WgtVideoControl(QWidget* parent = nullptr);
    ~WgtVideoControl() override;

    // Shows the device name, elided in the middle, whole in the tool tip; an empty name hides it.
    void _SetDeviceType(QString deviceName);
    // The function buttons' start state: only "stop all" shows.
    void initControlWgt();

signals:
    void signalShowFullScreen();
    // Declared for a mode switch and a record stop from the bar; nothing sends them yet.
    void signalSwitchVideoMode(VIDEO_MODE videoMode);
    void signalShowDownloadVideo(int64_t startMs);
    void signalResetCalanderTime();
    void signalStopRecord();

public slots:
    // Refreshes when the device whose configuration arrived is the selected one.
    void slotVideoInfoChangeJudge(QString devId);
    void slotVideoInfoChange();

    // The actions (WgtVideoControlActions.cpp).
    void slotStopAll();
    void slotPause();
    void slotScreenShotSnap();
    void slotRecord();
    void slotRecordStatusChange(bool aStart, VnStatus aStatus, QString aFilePath);
    void slotTalk();
    void slotTalkStatusChange(VnBoolean aStart, VnStatus aStatus);
    void slotVolumeChange();
    void slotHandlingPopWindowMuteChanged(bool isMute);
    void slotMuteIconChange(VnBoolean aMute);
    void slotSetMuteIcon();
    void slotOnPlayCompleteSetDefaultVolume();
    void slotShowFullScreen();
    void slotShowWgtSelectVideoSpeed();
    void slotShowWgtSelectVideoQuality();
    void slotShowWgtSelectTimeLine();
    void slotShowWgtPtz();
    void slotDownloadVideo();
    void slotDownloadVideoStatusChange(VnBoolean aStart, VnStatus aStatus);

protected:
    void paintEvent(QPaintEvent* event) override;

public: // for tests
    WgtPopup<WgtSelectVideoSpeed>* speedPopup() const { return mSpeedPopup; }
    WgtPopup<WgtSelectVideoQuality>* qualityPopup() const { return mQualityPopup; }
    WgtPopup<WgtSelectTimeLine>* timeLinePopup() const { return mTimeLinePopup; }
    WgtPtz* ptzPad() const { return mPtz; }

private:
    void initConnections();
    void initActions();
    void refreshDevice(int menu, int window, int playState);
    // The quality label: the text of the quality, or the button's name while it is not known (-1).
    void showQuality(int quality);
    void setVolume(int volume);
    void showMuted(bool muted);
    // The talk button checked while the framed cell talks; the next press acts on that.
    void showTalk(bool talking);
    void onSpeedChosen(VIDEO_SPEED speed);
    void onQualityChosen(ZR_VIDEO_QUALITY_E quality);
    void onTimeLineChosen(VIEW_TIMELINE_TYPE_E type);
    void resetPauseButton();
    // Above its button, centred on it, 31 px clear of it.
    void placePopup(QWidget* popup, QWidget* button);
    // One tip at a time: a PTZ press and its release that both fail are one failure to the user.
    void showCommandFailure(const QString& text);

    std::unique_ptr<WgtVideoControlForm> ui;
    // The device list is being refreshed: the next refresh leaves the device part alone.
    bool mRefreshingDeviceListFlag = false;
    bool mTalkIdleFlag = true;
    // The cell whose call the talk button shows (-1: none yet).
    int mTalkWindow = -1;
    bool mFailureShown = false;
    WgtPopup<WgtSelectVideoSpeed>* mSpeedPopup = nullptr;
    WgtPopup<WgtSelectVideoQuality>* mQualityPopup = nullptr;
    WgtPopup<WgtSelectTimeLine>* mTimeLinePopup = nullptr;
    WgtPtz* mPtz = nullptr;
};
