#pragma once

#include <QCoreApplication>
#include <QString>

#include <vector>

class QWidget;

// Starts the devices of a group in the live grid. The grid plays each device
// in the selected window and then selects the next free window after it, so
// devices beyond the free windows would replace one another in the last one.
// Such devices are not started, and the user is told. GUI thread only.
class GroupPlayback {
    Q_DECLARE_TR_FUNCTIONS(GroupPlayback)
public:
    GroupPlayback() = delete;

    // The windows the grid can fill without replacing a device it starts:
    // the selected one and the free ones after it in the current layout.
    static int freeWindowCount();
    // Starts, in order, the devices that do not play yet, as many as fit;
    // answers how many were left out for want of a window.
    static int play(const std::vector<QString>& deviceIds);
    // A tip over the window telling that count devices were not started.
    static void tellNotStarted(int count, QWidget* window);
};
