/*
 * Builds a popup chooser with two buttons: the cloud's recordings and the memory card, labelled
 * from the global text table. A user's pick is announced once through signalTimeLine and closes
 * the popup, while SetTimeLine only marks a button. Each show re-reads the selected device's
 * factory type, and only type 0 gets a memory-card button that can be checked.
 */
#include "WgtSelectTimeLine.h"

#include "devicerecords/CameraInfoCache.h"
#include "media/VnCore.h"
#include "uikit/GlobalObj.h"
#include "videocell/ChoiceGroup.h"

#include <QPushButton>
#include <QVBoxLayout>

WgtSelectTimeLine::WgtSelectTimeLine(QWidget* parent)
    : OptionChooser(parent, QStringLiteral("WgtSelectTimeLine"), QStringLiteral("verticalLayout"))
{
    resize(94, 104);
    setMinimumSize(80, 104);
    setMaximumSize(94, 104);
    for (int id : { VIEW_TIMELINE_CLOUD, VIEW_TIMELINE_SD_CARD })
        choiceLayout()->addWidget(makeChoice(id, GlobalObj::instance().GetPlaybackTypeText(id)));
    connect(choices(), &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Only a check the group counts as the user's passes; the uncheck of the button left
        // behind, and quiet checks, are dropped.
        if (!checked || !choices()->isUserChoice())
            return;
        emit signalTimeLine(static_cast<VIEW_TIMELINE_TYPE_E>(id));
        closePopup();
    });
}

void WgtSelectTimeLine::SetTimeLine(int id)
{
    choices()->checkQuietly(id);
}

void WgtSelectTimeLine::showEvent(QShowEvent* event)
{
    // Only devices of the provider's SDK keep recordings on a memory card.
    const int factoryType = GetCameraFactoryType(Base::CSingleton<VnCore>::Instance().getSelectedDeviceId());
    QAbstractButton* memoryCard = choices()->button(VIEW_TIMELINE_SD_CARD);
    // A button that cannot be checked never toggles, so for other factory types a click changes
    // nothing.
    memoryCard->setCheckable(factoryType == 0);
    memoryCard->setStyleSheet(factoryType == 0 ? QString() : QStringLiteral("background-color:#f2f2f2;"));
    OptionChooser::showEvent(event);
}
