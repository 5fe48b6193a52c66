#include "WgtSplitScreenMode.h"

#include "foundation/CSignalCtrlMsg.h"
#include "media/VnCore.h"
#include "uikit/GlobalObj.h"
#include "videocell/ChoiceGroup.h"

#include <QHBoxLayout>
#include <QPushButton>

WgtSplitScreenMode::WgtSplitScreenMode(QWidget* parent)
    : QWidget(parent)
    , m_group(new ChoiceGroup(this))
{
    setObjectName(QStringLiteral("WgtSplitScreenMode"));
    setWindowTitle(QStringLiteral("WgtSplitScreenMode"));
    resize(308, 50);
    setMinimumHeight(50);
    setMaximumSize(308, 50);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("hLayout_Main"));
    layout->setSpacing(5);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int mode = SPLIT_SCREEN_1; mode <= SPLIT_SCREEN_16; ++mode) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("pBtn_Split%1").arg(mode));
        button->setCheckable(true);
        button->setFixedSize(32, 25);
        button->setStyleSheet(GlobalObj::instance().GetSplitButtonStyle(mode)
            + QStringLiteral("QPushButton:hover{background-color:rgba(0, 0, 0, 26);}"));
        m_group->addButton(button, mode);
        layout->addWidget(button);
    }
    layout->addSpacerItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Up to 188 px; in a narrow window the room after the last button goes first.
    setMinimumWidth(layout->minimumSize().width());
    setMaximumWidth(188);

    VnCore& core = Base::CSingleton<VnCore>::Instance();
    m_group->checkQuietly(core.getSplitScreenMode());
    connect(m_group, &QButtonGroup::idToggled, this, [this, &core](int mode, bool checked) {
        if (checked && m_group->isUserChoice())
            core.SetCurrentSplitScreenMode(mode);
    });
    // A layout restored at login or raised by the grid is the core's already:
    // sending it back would store it and count it a second time.
    CSignalCtrlMsg& hub = Base::CSingleton<CSignalCtrlMsg>::Instance();
    connect(&hub, &CSignalCtrlMsg::signalSplitScreenModeChange, this,
        [this](SPLIT_SCREEN_MODE mode) { m_group->checkQuietly(mode); });
    // Log-out brings the grid back to one cell; with nobody logged in the core
    // neither stores nor counts it.
    connect(&hub, &CSignalCtrlMsg::signalLogout, this, [this, &core] {
        if (!m_group->button(SPLIT_SCREEN_1)->isChecked())
            core.SetCurrentSplitScreenMode(SPLIT_SCREEN_1);
    });
}
