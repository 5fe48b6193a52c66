#pragma once

#include <QWidget>

// The alarm-video page when the chosen device has no alarm videos.
class NoAlarmVideoSubPage : public QWidget {
    Q_OBJECT
public:
    explicit NoAlarmVideoSubPage(QWidget* parent = nullptr);
    ~NoAlarmVideoSubPage() override;
};
