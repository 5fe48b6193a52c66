#pragma once

#include "foundation/MediaTypes.h"
#include "provider/logbase/VnTypes.h"
#include "uikit/QBaseDialog.h"
#include "uikit/WgtPopup.h"

#include <QDateTime>
#include <QPoint>
#include <QString>
#include <QVariant>

class EventListCore;
class QGridLayout;
class QLabel;
class QPushButton;
class QSlider;
class QVideoTimeBar;
class VideoMgrBase;
class WgtFullScreenHelper;
class WgtSelectVideoQuality;
class WgtSelectVideoSpeed;
class WgtVideoItem;

// The pop-up player of one alarm event's clip: one video cell on the media
// core's event-list window (-2), a progress bar, the elapsed / total label,
// play-pause-replay, sound and full screen. Showing it starts the clip; every
// way out stops both event-list players. GUI thread only.
class WgtPlayBack : public QBaseDialog {
    Q_OBJECT
public:
    // The provider's device record holds ids shorter than this many UTF-8 bytes.
    static constexpr int kDeviceIdField = 70;

    explicit WgtPlayBack(QWidget* parent = nullptr, EventListCore* core = nullptr);
    ~WgtPlayBack() override;

    void setDeviceName(const QString& name);
    // An id that does not fit the device record is refused: nothing will play.
    void setDeviceId(QString deviceId);
    // "yyyy-MM-dd HH:mm:ss"; an empty, unreadable or equal end gives 30 s.
    // An unreadable start is refused: nothing will play.
    void setPlayTime(const QString& startTimeStr, const QString& endTimeStr);
    void setAlarmType(int alarmType);
    void resetControls();
    void StartPlay();
    // Plays the clip's device from startMs to the clip's end, stopping what played before.
    void playFrom(qint64 startMs);
    void pausePlay();
    void resumePlay();
    void setControlsEnabled(bool enabled);
    void updateTimeLabel(int secs, int totalSecs);
    void showReplayState();

    QString deviceId() const { return m_deviceId; }
    int factoryType() const { return m_factoryType; }
    qint64 startMs() const { return m_startMs; }
    qint64 endMs() const { return m_endMs; }
    WgtVideoItem* videoCell() const { return m_cell; }

signals:
    // The clip's first picture is on its way: the cell's SDK surface may stop being cleared.
    void signalPlayStart();
    void signalHidden();

public slots:
    void on_pBtnClose_clicked();
    void onHidden();
    void on_pBtnVideoStatus_clicked();
    // The form has no such button; kept for its slot name.
    void on_pBtnNext_clicked();
    // The clip plays again from `time` (within the clip) to its end.
    void slotVideoSeek(QDateTime time);
    void on_pBtnVolume_clicked();
    void on_pBtnFull_clicked();
    void on_pBtnChgSpeed_clicked();
    void on_pBtnChgResolution_clicked();
    void slotSetVolume(int nVolume);
    void onDeviceStatusChanged(QString deviceId, ZR_DEV_STATUS_E deviceStatus);
    void slotOnPlayCompleteSetDefaultVolume();

private slots:
    void onPlayerStatus(PLAY_STATUS_E status, QVariant detail);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void makeConnections();
    void onPlayTime(VnInt64 timeMs);
    void onFullScreenChanged(bool fullScreen);
    void stopPlayers();
    // The event-list player of the clip's device kind, or none.
    VideoMgrBase* clipPlayer() const;
    void dragTitle(QEvent* event);
    void showPopupAbove(QWidget* popup, QPushButton* button);
    static void setStatus(QPushButton* button, const char* status);
    static QString status(const QPushButton* button);

    EventListCore* m_core;
    QWidget* m_wgtTitle = nullptr;
    QLabel* m_labTypeIcon = nullptr;
    QLabel* m_labDeviceName = nullptr;
    QPushButton* m_pBtnClose = nullptr;
    WgtFullScreenHelper* m_wgtFullHelper = nullptr;
    QGridLayout* m_layout = nullptr;
    QVideoTimeBar* m_timeBar = nullptr;
    QWidget* m_wgtBottom = nullptr;
    QPushButton* m_pBtnVideoStatus = nullptr;
    QLabel* m_labelTimeProgress = nullptr;
    QPushButton* m_pBtnVolume = nullptr;
    QSlider* m_sliderVolume = nullptr;
    QPushButton* m_pBtnChgResolution = nullptr;
    QPushButton* m_pBtnChgSpeed = nullptr;
    QPushButton* m_pBtnFull = nullptr;

    WgtPopup<WgtSelectVideoSpeed>* m_speedPopup = nullptr;
    WgtPopup<WgtSelectVideoQuality>* m_qualityPopup = nullptr;
    WgtVideoItem* m_cell = nullptr;
    QPoint m_pressPoint;
    bool m_dragging = false;
    QString m_deviceId;
    QDateTime m_start;
    QDateTime m_end;
    int m_totalSecs = 0;
    qint64 m_startMs = 0;
    qint64 m_endMs = 0;
    bool m_startValid = false;
    int m_speedIndex = VIDEO_SPEED_NORMAL;
    bool m_backFromFullScreen = false;
    int m_lastVolume = 0;
    int m_factoryType = -1;
    QString m_cloudUrl;
};
