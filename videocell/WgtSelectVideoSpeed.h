#pragma once

#include "OptionChooser.h"
#include "foundation/MediaTypes.h"
#include "provider/logbase/VnTypes.h"

// Chooser of the playback speed, 0.25x to 4x. It answers the press of a
// button: a press on another speed chooses it, a press on the current one
// only closes the popup.
class WgtSelectVideoSpeed : public OptionChooser {
    Q_OBJECT
public:
    explicit WgtSelectVideoSpeed(QWidget* parent);

    // Shows 4x (non-zero) or leaves it out, with the height to match.
    void SetFastestSpeedVisible(VnBoolean visible);

public slots:
    // Marks a speed as current without announcing it.
    void SetVideoSpeed(int id);

signals:
    void signalSwitchVideoSpeed(VIDEO_SPEED aVideoSpeed);
};
