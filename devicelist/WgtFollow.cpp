/*
 * Builds the follow page: an add-group button over a tree that VnDataCore fills with its follow
 * model and DelegateFollow draws. The delegate's signals drive the page. Expand toggles a row,
 * get-children only folds an open row, play starts a device, a mode switch flips a group between
 * cards and a list, and a right press opens the follow menu beside the page. The data core's own
 * expand signal opens rows directly, and the add-group button is only passed on as
 * signalShowAddGroup.
 */
#include "WgtFollow.h"

#include "DelegateFollow.h"
#include "PopupFollowFeature.h"
#include "WgtFollowMune.h"
#include "datacore/TreeItemRecords.h"
#include "datacore/VnDataCore.h"
#include "media/VnCore.h"
#include "playback/ProxyCheckDownloadStatus.h"
#include "uikit/WgtPopup.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The menu opens this far right of the page's edge.
constexpr int kMenuGap = 5;
// A group's view mode that shows its devices as cards.
constexpr std::uint32_t kCardMode = 1;

} // namespace

// All three are children of this page and are deleted with it.
WgtFollow::WgtFollow(QWidget* parent)
    : QWidget(parent)
    , m_addGroup(new QPushButton(this))
    , m_tree(new QTreeView(this))
    , m_delegate(new DelegateFollow(this))
{
    setObjectName(QStringLiteral("WgtFollow"));
    setWindowTitle(QStringLiteral("WgtFollow"));
    resize(281, 650);
    setStyleSheet(QStringLiteral("QWidget#WgtFollow{background-color:rgb(255,255,255);}"
                                 "QTreeView#treeView_Follow{border:0px;border-top-left-radius:15px;"
                                 "border-bottom-left-radius:15px;}"
                                 "QPushButton#m_pBtnAddGroup{background-color:#F5F5F5;border:2px;border-radius:8px;"
                                 "padding:2px 4px;}"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(6, 6, 0, 6);
    auto* header = new QHBoxLayout;
    header->setObjectName(QStringLiteral("horizontalLayout"));
    header->setSpacing(6);
    header->setContentsMargins(3, 3, 3, 3);
    m_addGroup->setObjectName(QStringLiteral("m_pBtnAddGroup"));
    m_addGroup->setText(tr("+ 创建分组"));
    header->addWidget(m_addGroup);
    layout->addLayout(header);
    m_tree->setObjectName(QStringLiteral("treeView_Follow"));
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tree->setIndentation(0);
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setHeaderHidden(true);
    m_tree->header()->setHighlightSections(false);
    layout->addWidget(m_tree);

    // Without tracking, the viewport gets mouse moves only while a button is held.
    m_tree->viewport()->setMouseTracking(true);
    VnDataCore& core = Base::CSingleton<VnDataCore>::Instance();
    // The data core sets the model on the tree; the delegate is set after it, on the same view.
    core.setFollowModelTo(m_tree);
    m_tree->setItemDelegate(m_delegate);
    m_groupMenu = new WgtPopup<PopupFollowFeature>(this, kShadowWidth);
    m_followMenu = new WgtPopup<WgtFollowMune>(this, kShadowWidth);

    connect(m_delegate, &DelegateFollow::signalExpand, m_tree, [this](const QModelIndex& index) { toggle(index); });
    // A closed row is not opened here; this signal only ever folds rows.
    connect(m_delegate, &DelegateFollow::signalGetChildren, this, [this](const QModelIndex& index) {
        if (m_tree->isExpanded(index))
            m_tree->collapse(index);
    });
    connect(m_delegate, &DelegateFollow::signalPlayDevice, this, &WgtFollow::playDevice);
    connect(m_delegate, &DelegateFollow::signalChangeViewMode, this, &WgtFollow::switchViewMode);
    connect(&core, &VnDataCore::signalExpandFollowNode, m_tree, &QTreeView::expand);
    connect(m_delegate, &DelegateFollow::signalShowRightBtnMune, this, &WgtFollow::showFollowMenu);
    connect(m_addGroup, &QPushButton::clicked, this, &WgtFollow::slotAddGroup);
}

void WgtFollow::slotAddGroup()
{
    emit signalShowAddGroup();
}

void WgtFollow::toggle(const QModelIndex& index)
{
    if (m_tree->isExpanded(index))
        m_tree->collapse(index);
    else
        m_tree->expand(index);
}

void WgtFollow::playDevice(const QModelIndex& index)
{
    // internalPointer is null for an invalid index, and the test below catches that case.
    const auto* item = static_cast<const FollowTreeItem*>(index.internalPointer());
    // When ProxyCheckDownloadStatus::Check() returns false, nothing is played.
    if (!item || !ProxyCheckDownloadStatus::Check())
        return;
    Base::CSingleton<VnCore>::Instance().AttachDeviceAsync(item->info.deviceId, -1);
}

void WgtFollow::switchViewMode(const QModelIndex& index)
{
    auto* group = static_cast<FollowTreeItem*>(index.internalPointer());
    if (!group)
        return;
    // Any mode other than kCardMode becomes cards, and cards become 0. Example: 1 becomes 0, 0
    // becomes 1, and 2 becomes 1.
    group->info.viewMode = group->info.viewMode == kCardMode ? 0 : kCardMode;
    // The devices' rows change height.
    m_tree->doItemsLayout();
    // doItemsLayout only recomputes the geometry; the repaint makes the new heights visible.
    m_tree->viewport()->update();
}

void WgtFollow::showFollowMenu(const QModelIndex& index, int nTop)
{
    // The anchor is the page's right edge at nTop, in global coordinates, pushed 5 px further
    // right. Example: with width 281 and nTop 100, page point (281,100) is mapped to the screen
    // and then shifted by 5 in x.
    m_followMenu->move(mapToGlobal(QPoint(width(), nTop)) + QPoint(kMenuGap, 0));
    // The index is set before show(), so the menu already knows its row when it appears.
    m_followMenu->content()->setIndex(index);
    m_followMenu->show();
}
