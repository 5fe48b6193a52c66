/*
 * Builds the store tree's group-row menu on top of GroupPlayMenu, adding a refresh entry beside
 * the base's play entry and sizing the frame from the measured entries. Play goes to the base's
 * playGroup, which asks playableDevices for the device ids under the row. Refresh only closes the
 * popup.
 */
#include "PopupGroupFeature.h"

#include "datacore/TreeItemRecords.h"

#include <QPushButton>

namespace {

constexpr int kTextMargin = 73;

} // namespace

PopupGroupFeature::PopupGroupFeature(QWidget* parent)
    : GroupPlayMenu(QStringLiteral("PopupGroupFeature"), QStringLiteral("pBtn_PlayAll"), kTextMargin, parent)
{
    // The refresh entry is added before endEntries, so the spacer stays after the last entry.
    QPushButton* refresh
        = addEntry(QStringLiteral("pBtn_Refresh"), QStringLiteral(":/Oravin/Assets/Image/HomeMenu/ico_sx.png"));
    endEntries();
    playEntry()->setText(tr("Play the packet"));
    refresh->setText(tr("Refresh"));
    addMeasuredEntry(refresh);
    adjustMenuSize();
    connect(playEntry(), &QPushButton::clicked, this, &PopupGroupFeature::slotPlayAllDevice);
    connect(refresh, &QPushButton::clicked, this, &PopupGroupFeature::closePopup);
}

void PopupGroupFeature::slotPlayAllDevice()
{
    playGroup();
}

// Keeps the children whose node type is 0 or 2 and answers their device ids.
std::vector<QString> PopupGroupFeature::playableDevices(const QModelIndex& row) const
{
    // The device class, not the row kind: the store model writes 0 on every device row.
    return childDevices<StoreTreeItem>(
        row, [](const StoreTreeItem& child) { return child.info.node.nodeType == 0 || child.info.node.nodeType == 2; },
        [](const StoreTreeItem& child) { return child.info.node.deviceId; });
}
