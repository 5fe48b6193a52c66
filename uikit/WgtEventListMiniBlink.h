#pragma once

#include "WgtMiniBlink.h"

// The platform's event-list page in a web widget. While the widget is shown,
// the page's request to play an event arrives as signalEventListPlay.
class WgtEventListMiniBlink : public WgtMiniBlink {
    Q_OBJECT
public:
    explicit WgtEventListMiniBlink(QWidget* parent = nullptr, int loadTimeoutMs = kLoadTimeoutMs);

signals:
    void signalEventListPlay(
        QString startTimeStr, QString endTimeStr, QString strDeviceId, QString strDeviceName, int alarmType);
};
