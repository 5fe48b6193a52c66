#pragma once

#include "provider/logbase/VnTypes.h"

#include <QWidget>

class SensitivitySlider;

// Two five-step sliders, the device's sound and motion sensitivity; each new
// position is sent to the settings manager at once. GUI thread only.
class WgtSensitivitySetting : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSteps = 5;
    // The value a slider position (0 low to 4 high) stands for; positions outside clamp.
    static VnUInt32 soundValue(int position);
    static VnUInt32 motionValue(int position);

    explicit WgtSensitivitySetting(QWidget* parent = nullptr);

public slots:
    void slotSoundChange(int aValue);
    void slotMotionChange(int aValue);

private:
    SensitivitySlider* m_sound;
    SensitivitySlider* m_motion;
};
