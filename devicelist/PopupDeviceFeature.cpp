/*
 * Implements the device-row menu with a single settings entry. setIndex records the row's device
 * id and animates the menu to that entry's measured size. A click closes the popup, asks for the
 * settings window through CSignalCtrlMsg, and pushes a usage event.
 */
#include "PopupDeviceFeature.h"

#include "datacore/TreeItemRecords.h"
#include "datacore/VnDataCore.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ZREventName.h"

#include <QPropertyAnimation>
#include <QPushButton>

namespace {

constexpr int kTextMargin = 73;
constexpr int kGrowMs = 20;

} // namespace

PopupDeviceFeature::PopupDeviceFeature(QWidget* parent)
    : PopupMenu(QStringLiteral("PopupDeviceFeature"), QMargins(), parent)
    , m_settingEntry(addEntry(
          QStringLiteral("pBtn_Setting"), QStringLiteral(":/Oravin/Assets/Image/Video/video_feature_setting.png")))
{
    setWindowTitle(QStringLiteral("PopupDeviceSetting"));
    m_settingEntry->setText(tr("设置"));
    SwitchDevMenu();
    connect(m_settingEntry, &QPushButton::clicked, this, &PopupDeviceFeature::slotShowSettingDev);
}

void PopupDeviceFeature::setIndex(const QModelIndex& index)
{
    // Shrinks to nothing first, so each setIndex grows the menu from zero to its full size.
    resize(0, 0);
    const auto* item = static_cast<const StoreTreeItem*>(index.internalPointer());
    // An index without an item pointer leaves the id empty.
    m_deviceId = item ? item->info.node.deviceId.toStdString() : std::string();
    adjustMenuSize();
}

QSize PopupDeviceFeature::menuSize() const
{
    // Only the settings entry is measured, with a 73-px text margin.
    return measuredSize({ m_settingEntry }, kTextMargin);
}

void PopupDeviceFeature::SwitchDevMenu()
{
    m_settingEntry->show();
    m_settingEntry->setEnabled(true);
    adjustMenuSize();
}

void PopupDeviceFeature::slotShowSettingDev()
{
    closePopup();
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalShowSettings(m_deviceId, std::string(), std::string());
    Base::CSingleton<VnDataCore>::Instance().PushUsageEvent(ZREventName::getInstance().pcpersonal_live_right_click_set);
}

void PopupDeviceFeature::adjustMenuSize()
{
    // Each call starts a new 20 ms size animation from the current size, which deletes itself when
    // it stops.
    auto* grow = new QPropertyAnimation(this, "size", this);
    grow->setDuration(kGrowMs);
    grow->setStartValue(size());
    grow->setEndValue(menuSize());
    grow->start(QAbstractAnimation::DeleteWhenStopped);
}
