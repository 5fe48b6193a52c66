#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The recording badge over a video cell: a red dot, the time the running
// recording has lasted and a stop button. It has no clock: the cell pushes
// the seconds the player reports. Its button only asks; the cell stops the
// recording and hides the badge once the player confirms. GUI thread only.
class WgtVideoInRecording : public QWidget {
    Q_OBJECT
public:
    explicit WgtVideoInRecording(QWidget* parent = nullptr);

    // Shows the badge at "00:00:00".
    void startRecordUi();
    // Hours wrap after 23; does not show the badge.
    void setRecordTime(qint64 seconds);
    void stopRecordUi();

    static QString timeText(qint64 seconds);

signals:
    void signalStopRecord();

private:
    QLabel* m_time;
    QPushButton* m_stop;
};
