/*
 * Follow-tree group menu built on GroupPlayMenu. Its one play entry calls playGroup, and the
 * playable children are those of kinds 0 and 2. After a play it asks the main window for the live
 * page.
 */
#include "PopupFollowFeature.h"

#include "datacore/TreeItemRecords.h"
#include "foundation/CSignalCtrlMsg.h"

#include <QPushButton>

namespace {

constexpr int kTextMargin = 30;
constexpr int kLivePage = 0;

} // namespace

PopupFollowFeature::PopupFollowFeature(QWidget* parent)
    : GroupPlayMenu(QStringLiteral("PopupFollowFeature"), QStringLiteral("pBtn_PlayGroup"), kTextMargin, parent)
{
    endEntries();
    playEntry()->setText(tr("Play Group"));
    adjustMenuSize();
    connect(playEntry(), &QPushButton::clicked, this, &PopupFollowFeature::slotPlayGroup);
}

void PopupFollowFeature::slotPlayGroup()
{
    playGroup();
}

std::vector<QString> PopupFollowFeature::playableDevices(const QModelIndex& row) const
{
    // Kinds 0 and 2 are device rows that play; 3 is a row that does not.
    return childDevices<FollowTreeItem>(
        row, [](const FollowTreeItem& child) { return child.info.kind == 0 || child.info.kind == 2; },
        [](const FollowTreeItem& child) { return child.info.deviceId; });
}

void PopupFollowFeature::afterPlay()
{
    // Switching to page 0 shows the live grid that the devices were just attached to.
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalSwitchHomeMenu(kLivePage);
}
