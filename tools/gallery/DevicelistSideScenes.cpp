// The device lists that no tab shows yet: the follow page with a group in
// list mode and one in card mode, each with its mode switch, and the
// local-network list as one-line rows and as rows of cards.
#include "Gallery.h"

#include "datacore/ModelTree.h"
#include "datacore/TreeItemRecords.h"
#include "devicelist/DelegateLanPlay.h"
#include "devicelist/WgtFollow.h"

#include <QListView>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <deque>

namespace {

// "我的关注" with a group of cameras shown as a list and one shown as cards.
class FollowGroups : public ModelTree<FollowTreeItem> {
public:
    // Builds a fixed tree: one top item of kind 1 appended under m_root with no parent, holding
    // two groups of kind 1, each with its device rows.
    explicit FollowGroups(QObject* parent)
        : ModelTree(parent)
    {
        FollowTreeItem top;
        top.info.kind = 1;
        top.info.name = QStringLiteral("我的关注");
        // appendItem returns a reference to the stored item, so the groups are attached through it
        // and point at the stored root rather than at the local copy top.
        FollowTreeItem& root = appendItem(m_root, nullptr, top);
        addGroup(root, QStringLiteral("门店"), 0, { QStringLiteral("大厅"), QStringLiteral("收银台") });
        addGroup(root, QStringLiteral("仓库"), 1, { QStringLiteral("仓库入口") });
    }

private:
    // The first group gets viewMode 0 and the second viewMode 1, which gives the two modes the
    // follow page switches between; every device becomes a child row left with its default kind.
    void addGroup(FollowTreeItem& root, const QString& name, std::uint32_t viewMode, const QStringList& devices)
    {
        FollowTreeItem group;
        group.info.kind = 1;
        group.info.name = name;
        group.info.viewMode = viewMode;
        // Rows are appended through the stored group, so their parent pointer is &added and not
        // the local group.
        FollowTreeItem& added = appendItem(root.children, &root, group);
        for (const QString& device : devices) {
            FollowTreeItem row;
            row.info.name = device;
            appendItem(added.children, &added, row);
        }
    }
};

// A local-network list over its own items, which the rows point at.
class LanPlayList : public QWidget {
public:
    // The rows hold raw pointers to elements of m_items, so the items must outlive the model's
    // rows; std::deque never relocates its elements on push_back, so each pointer stays valid
    // while the widget lives.
    explicit LanPlayList(bool cards)
    {
        setStyleSheet(QStringLiteral("background:#FFFFFF;"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new QListView(this);
        view->setFrameShape(QFrame::NoFrame);
        view->setItemDelegate(new DelegateLanPlay(this));
        view->setModel(&m_model);
        layout->addWidget(view);
        const std::pair<const char*, const char*> devices[] = { { "门口摄像机", "VCM" }, { "可视门铃", "VDB" },
            { "云台摄像机", "VPT" }, { "新型号设备", "X01" }, { "户外摄像机", "VOD" } };
        for (const auto& [name, model] : devices)
            m_items.push_back({ false, QString::fromUtf8(name), QString::fromLatin1(model) });
        // Card mode puts two items on each row: with five items i takes 0, 2 and 4, giving three
        // rows, and the last row has only a left card because 4 + 1 is not below 5.
        if (cards) {
            for (std::size_t i = 0; i < m_items.size(); i += 2) {
                auto* row = new QStandardItem;
                row->setData(true, DelegateLanPlay::kCardRowRole);
                row->setData(QVariant::fromValue(&m_items[i]), DelegateLanPlay::kLeftCardRole);
                if (i + 1 < m_items.size())
                    row->setData(QVariant::fromValue(&m_items[i + 1]), DelegateLanPlay::kRightCardRole);
                m_model.appendRow(row);
            }
        } else {
            // Row mode stores one item pointer per row under Qt::UserRole, for the delegate to
            // read.
            for (LAN_PLAY_ITEM& item : m_items) {
                auto* row = new QStandardItem;
                row->setData(QVariant::fromValue(&item), Qt::UserRole);
                m_model.appendRow(row);
            }
            // Makes the second row current, so the picture also shows how a current row is drawn.
            view->setCurrentIndex(m_model.index(1, 0));
        }
    }

private:
    std::deque<LAN_PLAY_ITEM> m_items;
    QStandardItemModel m_model;
};

} // namespace

// Registers three scenes under "devicelist": the follow page, then the local-network list in row
// mode and in card mode.
void addDevicelistSideScenes(Gallery& gallery)
{
    const QString folder = QStringLiteral("devicelist");
    gallery.add(folder, QStringLiteral("WgtFollow-mode-switch"), [](const GalleryContext&) {
        auto page = std::make_unique<WgtFollow>();
        // The model is given the page as its parent, and the tree view shows it.
        auto* model = new FollowGroups(page.get());
        page->treeView()->setModel(model);
        // Expands every item, so both groups and all their device rows are visible in the picture.
        page->treeView()->expandAll();
        page->resize(281, 420);
        page->move(0, 0);
        return Shot::of(std::move(page));
    });
    // cards is captured by value because the scene runs later, when the gallery renders it, after
    // the loop has ended.
    for (const bool cards : { false, true }) {
        gallery.add(folder, cards ? QStringLiteral("DelegateLanPlay-cards") : QStringLiteral("DelegateLanPlay-rows"),
            [cards](const GalleryContext&) {
                auto list = std::make_unique<LanPlayList>(cards);
                list->resize(280, 330);
                list->move(0, 0);
                return Shot::of(std::move(list));
            });
    }
}
