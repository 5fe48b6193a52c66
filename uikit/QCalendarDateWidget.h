#pragma once

#include "QCalendarWidgetBase.h"

// A date picker with year and month navigation above the days and "Now" and
// "Sure" below them. "Sure" emits the picked day with the current time of day
// at the devices' time zone. It lives in a popup frame and never closes itself.
class QCalendarDateWidget : public QCalendarWidgetBase {
    Q_OBJECT
public:
    explicit QCalendarDateWidget(QWidget* parent = nullptr);

signals:
    void signalSetCalendarTime(QDateTime data);

private slots:
    void onbtnClicked();

private:
    void addBottomBar();
    void onSure();
};
