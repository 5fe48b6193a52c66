/*
 * Adds one button per speed from VIDEO_SPEED_QUARTER to VIDEO_SPEED_QUADRUPLE, top to bottom, and
 * handles presses itself. A press on an unchecked speed checks it and emits
 * signalSwitchVideoSpeed, and every press closes the popup. The hub's playback-speed signal
 * reaches SetVideoSpeed, which checks the speed quietly.
 */
#include "WgtSelectVideoSpeed.h"

#include "ChoiceGroup.h"
#include "foundation/CSignalCtrlMsg.h"
#include "uikit/GlobalObj.h"

#include <QPushButton>
#include <QVBoxLayout>

WgtSelectVideoSpeed::WgtSelectVideoSpeed(QWidget* parent)
    : OptionChooser(parent, QStringLiteral("WgtSelectVideoSpeed"), QStringLiteral("verticalLayout_2"))
{
    resize(94, 164);
    setMinimumSize(84, 164);
    setMaximumSize(94, 164);
    // Ids run through every value between the two ends, and each value becomes one button in
    // layout order.
    for (int id = VIDEO_SPEED_QUARTER; id <= VIDEO_SPEED_QUADRUPLE; ++id)
        choiceLayout()->addWidget(makeChoice(id, GlobalObj::instance().GetSpeedText(id)));
    // Checking from code presses nothing, so only the user's choice is announced.
    connect(choices(), &QButtonGroup::idPressed, this, [this](int id) {
        QAbstractButton* button = choices()->button(id);
        // The button is checked here, before the group sees the click, so a press on the current
        // speed emits nothing.
        if (!button->isChecked()) {
            button->setChecked(true);
            emit signalSwitchVideoSpeed(static_cast<VIDEO_SPEED>(id));
        }
        closePopup();
    });
    connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signal_setPlaybackSpeed, this,
        [this](VIDEO_SPEED speed) { SetVideoSpeed(speed); });
}

void WgtSelectVideoSpeed::SetVideoSpeed(int id)
{
    choices()->checkQuietly(id);
}

void WgtSelectVideoSpeed::SetFastestSpeedVisible(VnBoolean visible)
{
    choices()->button(VIDEO_SPEED_QUADRUPLE)->setVisible(visible != 0);
    setFixedHeight(visible != 0 ? 165 : 132);
}
