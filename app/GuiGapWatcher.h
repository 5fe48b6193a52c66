#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Measures how long the GUI thread goes without running its event loop: a
// short timer that fires late tells of the stall before it. Idle until started.
class GuiGapWatcher : public QObject {
    Q_OBJECT
public:
    explicit GuiGapWatcher(QObject* parent = nullptr);

    // Starts watching, or starts over with no gap seen.
    void restart();
    void stop() { m_timer.stop(); }
    bool isWatching() const { return m_timer.isActive(); }
    // The longest time between two ticks since the start, in ms.
    qint64 longestGapMs() const;

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};
