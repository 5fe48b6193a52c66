#pragma once

#include "OptionChooser.h"
#include "foundation/MediaTypes.h"

// Chooser of the stream quality, offering only what the selected window's
// device can send.
class WgtSelectVideoQuality : public OptionChooser {
    Q_OBJECT
public:
    explicit WgtSelectVideoQuality(QWidget* parent);

    // Shows the qualities of the selected device (top to bottom: super, high,
    // standard) and makes the chooser 60 px high per quality.
    void UpdateQualityOptions();
    // Marks a quality as current without announcing it.
    void SetVideoQuality(int id);

signals:
    void signalSwitchVideoQuality(ZR_VIDEO_QUALITY_E aVideoQuality);

private slots:
    void m_isSupport4K(bool isSupport);
};
