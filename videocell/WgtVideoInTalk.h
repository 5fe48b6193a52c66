#pragma once

#include <QFrame>
#include <QTime>

class QLabel;
class QPushButton;
class QTimer;

// The call badge over a video cell: a hang-up button, "In the call" and the
// time the call has lasted, counted by the badge itself once a second. Its
// button only asks; the cell hangs up and hides the badge once the player
// confirms. GUI thread only.
class WgtVideoInTalk : public QFrame {
    Q_OBJECT
public:
    explicit WgtVideoInTalk(QWidget* parent = nullptr);

    // Starts counting from 00:00:00 (again, if it counts already) and shows the badge.
    void startTalkUi(bool duplex);
    void stopTalkUi();

signals:
    void signalStopTalk();

private:
    void tick();

    QPushButton* m_hangUp;
    QLabel* m_time;
    QTimer* m_timer;
    QTime m_elapsed { 0, 0 };
};
