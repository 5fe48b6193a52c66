#pragma once

#include "foundation/MediaTypes.h"
#include "provider/logbase/VnTypes.h"
#include "videocell/CellOverlayBar.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>

class TimelineCore;
class WgtTimelineTip;

// The timeline strip laid over the bottom 70 pixels of the playback cell: a
// day ruler with a fixed centre line at the time being played, the day's
// recorded sections and events around it, steps of one tick, five zoom spans
// and a calendar popup for another day. Dragging the ruler seeks. The video
// area places it and shows it while the mouse is over the video, once the
// day's data has allowed it to appear. GUI thread only.
class WgtPlaybackControl : public QWidget, public CellOverlayBar {
    Q_OBJECT
public:
    static constexpr int kHeight = 70;

    explicit WgtPlaybackControl(QWidget* parent = nullptr);
    ~WgtPlaybackControl() override;

    QWidget* barWidget() override { return this; }
    int barHeight() const override { return kHeight; }
    // 12:00:00.000 of today on the devices' clock.
    void SetCurrentTimeToLocal() override;
    // Selects today, on the devices' clock, in the date popup.
    void resetCalendarDate() override;
    void setShowEnabled(bool enabled) override;
    bool isShowEnabled() const;
    void showIfEnabled() override;
    void setShowAllowedHandler(std::function<void()> handler) override;

    VnInt64 currentTime() const;
    // The shown day, as a day index at the strip's UTC offset.
    VnInt64 currentDate() const;
    // The same day as a date, as the strip shows it beside its centre line.
    QDate shownDay() const;
    int utcOffset() const;
    int timeSpan() const;
    // What the strip says beside its centre line when something could not be loaded; empty otherwise.
    QString notice() const;
    WgtTimelineTip* timelineTip() const;
    QWidget* datePopup() const;

    // The eventType of an event holding `time`, or 0; starts from and updates `index`.
    static int FindCurrentRegion(const SpecificRegionList& events, VnInt64 time, int* index);

public: // for tests
    void setCore(TimelineCore* core);
    // Where "now" comes from; tests pin it.
    void setClock(std::function<qint64()> nowMs);

signals:
    // The user asks to play from aTime.
    void signalChangePlaybackTime(VnInt64 aTime, bool forward);

public slots:
    void slotBackwardTime();
    void slotForwardTime();
    void slotChangeTimeSpan(int aTimeSpan);
    void slotPickDate();
    void slotSetDate(QDateTime aDate);
    void slotGetSectionAndEventListFinish(
        const SpecificRegionList& aRegionSection, const SpecificRegionList& aRegionEvent);
    // The day's sections could not be listed: the strip shows that day empty and says so.
    void slotSectionListFailed(VnInt64 dayStart);
    // The day's events could not be listed: the sections stay, and the strip says the marks are missing.
    void slotEventMarksFailed();
    void slotSetCalenderDate(QDate date);
    void slotClearSectionAndEventList();
    void slotUIChangeTimelineTime(VnInt64 time);
    void slotUIChangeTimelineData(VnInt64 time);
    void slotLogout();
    void slotUtcOffsetChange(int utcOffset);
    void onDeviceStatusChanged(QString deviceId, ZR_DEV_STATUS_E devStatus);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Private;

    void _InitializeUi();
    void _InitializeConnect();
    void setCurrentTime(VnInt64 time);
    void paintSeparators(QPainter& painter);
    void paintTimeEvent(QPainter& painter);
    void paintTimeAsix(QPainter& painter);
    void paintShownDay(QPainter& painter);
    void paintNotice(QPainter& painter);
    void adjustTipPosition();
    int findCurrentRegion();
    QDate deviceToday() const;

    const std::unique_ptr<Private> d;
};
