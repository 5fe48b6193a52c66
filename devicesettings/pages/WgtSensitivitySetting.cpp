/*
 * Maps each of two five-position sliders to a device value through fixed tables, and sends the
 * mapped value to the settings manager singleton as soon as a slider moves. The constructor builds
 * a grid with a caption row above each slider: sound sits on row 1 and motion on row 4, with
 * spacers between them. The slider maximum is derived from kSteps, so the slider range and the
 * value tables always have the same count. This page never reads a value back from the device.
 */
#include "WgtSensitivitySetting.h"

#include "devicesettings/MgrPcSetting.h"
#include "uikit/SensitivitySlider.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// Indexed by slider position. For example, position 2 (under the middle caption) gives 90 for
// sound and 80 for motion.
constexpr VnUInt32 kSoundValues[WgtSensitivitySetting::kSteps] = { 80, 85, 90, 95, 100 };
constexpr VnUInt32 kMotionValues[WgtSensitivitySetting::kSteps] = { 30, 50, 80, 90, 100 };

const char* const kStyle = R"(
QLabel { font-size: 14px; color: #333333; }
QLabel#label_3, QLabel#label_4, QLabel#label_5, QLabel#label_6, QLabel#label_7, QLabel#label_8 {
    font-size: 14px; color: #666666; }
)";

MgrPcSetting& manager()
{
    return Base::CSingleton<MgrPcSetting>::Instance();
}

QLabel* makeLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// "Low", "Default" and "High" spread over a slider's width.
QHBoxLayout* scaleCaptions(const char* low, const char* middle, const char* high, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->addWidget(makeLabel(low, WgtSensitivitySetting::tr("Low"), parent));
    row->addStretch(1);
    row->addWidget(makeLabel(middle, WgtSensitivitySetting::tr("Default"), parent));
    row->addStretch(1);
    row->addWidget(makeLabel(high, WgtSensitivitySetting::tr("High"), parent));
    return row;
}

SensitivitySlider* makeSlider(const char* name, QWidget* parent)
{
    auto* slider = new SensitivitySlider(parent);
    slider->setObjectName(QString::fromLatin1(name));
    slider->setOrientation(Qt::Horizontal);
    slider->setFixedWidth(380);
    // With kSteps 5 the maximum is 4, so every position the slider can report is a valid index
    // into both value tables.
    slider->setMaximum(WgtSensitivitySetting::kSteps - 1);
    return slider;
}

} // namespace

VnUInt32 WgtSensitivitySetting::soundValue(int position)
{
    // qBound keeps the index inside the table. Position 7 reads index 4 (100) and position -1
    // reads index 0 (80).
    return kSoundValues[qBound(0, position, kSteps - 1)];
}

VnUInt32 WgtSensitivitySetting::motionValue(int position)
{
    return kMotionValues[qBound(0, position, kSteps - 1)];
}

WgtSensitivitySetting::WgtSensitivitySetting(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WgtSensitivitySetting"));
    resize(651, 332);
    setMaximumSize(728, 520);
    setStyleSheet(QString::fromLatin1(kStyle));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(53);
    grid->setVerticalSpacing(10);
    const QMargins margins = grid->contentsMargins();
    // Only the left and top margins become 30; the right and bottom margins keep the layout's
    // defaults.
    grid->setContentsMargins(30, 30, margins.right(), margins.bottom());
    grid->addLayout(scaleCaptions("label_3", "label_4", "label_5", this), 0, 1);
    grid->addWidget(makeLabel("label", tr("Sound Sensitivity"), this), 1, 0);
    m_sound = makeSlider("sld_Sound", this);
    grid->addWidget(m_sound, 1, 1);
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 1);
    grid->addLayout(scaleCaptions("label_6", "label_7", "label_8", this), 3, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 2);
    grid->addWidget(makeLabel("label_2", tr("Motion Sensitivity"), this), 4, 0);
    m_motion = makeSlider("sld_Motion", this);
    grid->addWidget(m_motion, 4, 1);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 1);

    // Every valueChanged sends a request straight away; nothing is batched or delayed in this
    // class.
    connect(m_motion, &QSlider::valueChanged, this, &WgtSensitivitySetting::slotMotionChange);
    connect(m_sound, &QSlider::valueChanged, this, &WgtSensitivitySetting::slotSoundChange);
}

void WgtSensitivitySetting::slotSoundChange(int aValue)
{
    // The slider position is translated before it is sent. Position 3 sends 95 here, and the same
    // position sends 90 for motion.
    emit manager().signalModifySoundSensitivity(soundValue(aValue));
}

void WgtSensitivitySetting::slotMotionChange(int aValue)
{
    emit manager().signalModifyMotionSensitivity(motionValue(aValue));
}
