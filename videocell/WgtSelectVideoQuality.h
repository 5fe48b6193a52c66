#pragma once

#include "OptionChooser.h"
#include "foundation/MediaTypes.h"

// Chooser of the stream quality, offering only what the selected window's
// device can send, with that device's current quality checked. A click
// closes it; only a quality other than the current one is announced.
class WgtSelectVideoQuality : public OptionChooser {
    Q_OBJECT
public:
    explicit WgtSelectVideoQuality(QWidget* parent);

    // Shows the qualities of the selected device (top to bottom: super, high,
    // standard) and makes the chooser 60 px high per quality.
    void UpdateQualityOptions();
    // Marks a quality as current without announcing it; one without a button
    // (-1: not known) checks nothing.
    void SetVideoQuality(int id);

signals:
    void signalSwitchVideoQuality(ZR_VIDEO_QUALITY_E aVideoQuality);

private slots:
    void m_isSupport4K(bool isSupport);

private:
    int m_current = -1;
};
