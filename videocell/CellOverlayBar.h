#pragma once

#include <functional>

class QWidget;

// A bar laid over the bottom of a cell, such as the playback page's timeline
// strip: whoever hosts the cell places it, shows it while the pointer is over
// the video once the bar allows it, and hides it otherwise. The host knows the
// bar only through this, so the cell's host and the bar's folder stay apart.
class CellOverlayBar {
public:
    virtual ~CellOverlayBar() = default;

    virtual QWidget* barWidget() = 0;
    virtual int barHeight() const = 0;
    // Today's noon on the devices' clock, with today selected in the bar's date popup.
    virtual void resetCalendarDate() = 0;
    virtual void SetCurrentTimeToLocal() = 0;
    virtual void setShowEnabled(bool enabled) = 0;
    virtual void showIfEnabled() = 0;
    // Called by the bar each time what it shows becomes known and it may show: the host
    // shows it then if the pointer already rests on the video.
    virtual void setShowAllowedHandler(std::function<void()> handler) = 0;
};
