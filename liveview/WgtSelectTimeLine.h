#pragma once

#include "foundation/MediaTypes.h"
#include "videocell/OptionChooser.h"

// Chooser of the playback source: the cloud's recordings or the device's
// memory card, which only devices of the provider's SDK offer.
class WgtSelectTimeLine : public OptionChooser {
    Q_OBJECT
public:
    explicit WgtSelectTimeLine(QWidget* parent);

    // Marks the source of that id (1 or 2) as current without announcing it.
    void SetTimeLine(int id);

signals:
    void signalTimeLine(VIEW_TIMELINE_TYPE_E aVideoQuality);

protected:
    void showEvent(QShowEvent* event) override;
};
