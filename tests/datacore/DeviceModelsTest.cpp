/*
 * Unit tests for three Qt tree models built from CameraInfo lists. One is a store model with a
 * group row over device rows. One is an inspection model that reorders devices by a package-order
 * lookup and reports a current device. One is a follow model whose default group can expand and
 * collapse. Each fixture attaches a vntest::ModelCheck to its model and ends with EXPECT_MODEL_OK,
 * so every case also checks that the model stayed consistent through its changes. Helpers build
 * devices whose displayId is "mac-" plus the id, the key the inspection lookup receives, and read
 * items back through each model's itemAt.
 */
#include "ModelCheck.h"
#include "datacore/ModelFollow.h"
#include "datacore/ModelInspection.h"
#include "datacore/ModelStore.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Builds a device whose name defaults to "Camera " plus the id when none is given. For example,
// device("c", 0) has displayId "mac-c" and name "Camera c", which the tooltip check later reads
// back.
CameraInfo device(const QString& id, int status, int factoryType = 0, const QString& name = QString())
{
    CameraInfo info;
    info.deviceId = id;
    info.displayId = QStringLiteral("mac-") + id;
    info.name = name.isEmpty() ? QStringLiteral("Camera ") + id : name;
    info.status = status;
    info.factoryType = factoryType;
    return info;
}

// Shorthand for the model's static itemAt, so tests reach the item behind an index without
// repeating a cast.
template <typename Model> auto* item(const QModelIndex& index)
{
    return Model::itemAt(index);
}

// Casts internalPointer to InspectionTreeItem, so it is only meaningful for a model whose row-0
// children hold that type; here it is used only with ModelInspection.
QStringList deviceIdsUnderRow0(const QAbstractItemModel& model)
{
    const QModelIndex group = model.index(0, 0);
    QStringList ids;
    for (int row = 0; row < model.rowCount(group); ++row)
        ids << static_cast<InspectionTreeItem*>(model.index(row, 0, group).internalPointer())->info.node.deviceId;
    return ids;
}

class ModelStoreTest : public ::testing::Test {
protected:
    // Fills top-level row 0 with the given devices and kind. Each call replaces the group's
    // children rather than adding to them, as the later counts in these tests show.
    void build(const std::vector<CameraInfo>& devices, int kind = 0)
    {
        store.AppendItems(store.index(0, 0), devices, kind);
    }
    const _STORE_ITEM_INFO& group() { return item<ModelStore>(store.index(0, 0))->info; }
    QModelIndex groupIndex() { return store.index(0, 0); }

    ModelStore store;
    // Declared after store, so it is built after the model and watches it from the start of each
    // test.
    vntest::ModelCheck check { &store };
};

TEST_F(ModelStoreTest, AppendItemsCountsDevicesAndOnlineOnes)
{
    // A view sees the whole tree when the reset ends, not rows slipped in afterwards.
    int rowsSeenAtReset = -1;
    QObject::connect(&store, &QAbstractItemModel::modelReset,
        [this, &rowsSeenAtReset] { rowsSeenAtReset = store.rowCount(store.index(0, 0)); });
    build({ device("a", 1), device("b", 6), device("c", 0) });
    EXPECT_EQ(rowsSeenAtReset, 3);
    ASSERT_EQ(store.rowCount(), 1);
    EXPECT_EQ(group().deviceCount, 3);
    // Statuses 1 and 6 count as online and 0 does not, giving 2 online of 3 devices.
    EXPECT_EQ(group().onlineCount, 2);
    EXPECT_EQ(group().childCount, 3);
    EXPECT_EQ(group().kind, TreeItemGroup);
    EXPECT_EQ(group().name, QStringLiteral("my device"));
    ASSERT_EQ(store.rowCount(groupIndex()), 3);
    for (int row = 0; row < 3; ++row) {
        const StoreTreeItem* rowItem = item<ModelStore>(store.index(row, 0, groupIndex()));
        EXPECT_EQ(rowItem->row, row);
        EXPECT_EQ(rowItem->level, 1);
        EXPECT_EQ(rowItem->info.kind, TreeItemDevice);
        EXPECT_EQ(rowItem->info.node.nodeType, 0);
        EXPECT_EQ(rowItem->info.node.sourceId, rowItem->info.node.deviceId);
    }
    EXPECT_EQ(store.data(store.index(2, 0, groupIndex()), Qt::ToolTipRole).toString(), QStringLiteral("Camera c"));
    EXPECT_EQ(store.data(groupIndex(), Qt::ToolTipRole).toString(), QStringLiteral("my device"));
    // Device rows give no DisplayRole value; their text comes through ToolTipRole, as row 2 shows
    // with its default name.
    EXPECT_FALSE(store.data(store.index(0, 0, groupIndex()), Qt::DisplayRole).isValid());

    // Kind 1 renames the group and replaces its children. An empty list leaves the group row in
    // place with zero children.
    build({ device("x", 1) }, 1);
    EXPECT_EQ(group().name, QString::fromUtf8("人脸客流设备"));
    EXPECT_EQ(store.rowCount(groupIndex()), 1);
    build({}, 0);
    EXPECT_EQ(group().childCount, 0);
    EXPECT_EQ(store.rowCount(groupIndex()), 0);
    EXPECT_MODEL_OK(check);
}

TEST_F(ModelStoreTest, OnlineCountFollowsStatusReportsAndTellsTheViews)
{
    build({ device("a", 1), device("b", 1), device("c", 1) });
    QSignalSpy changed(&store, &QAbstractItemModel::dataChanged);
    store.updateOnlineCount("a", 0);
    store.updateOnlineCount("b", 0);
    EXPECT_EQ(group().onlineCount, 1);
    bool groupTold = false;
    // Any dataChanged whose top-left is the group index counts, since the group need not be the
    // only index reported.
    for (const auto& args : changed)
        groupTold = groupTold || args.at(0).value<QModelIndex>() == groupIndex();
    EXPECT_TRUE(groupTold);
    EXPECT_FALSE(item<ModelStore>(store.index(0, 0, groupIndex()))->info.node.isOnline);

    // Status 6 brings "a" back online, so the count rises from 1 to 2. An id not in the tree
    // leaves the count unchanged.
    store.updateOnlineCount("a", 6);
    EXPECT_EQ(group().onlineCount, 2);
    store.updateOnlineCount("unknown", 1);
    EXPECT_EQ(group().onlineCount, 2);
    EXPECT_MODEL_OK(check);
}

TEST_F(ModelStoreTest, RemovingADeviceRowKeepsCountsAndRowsRight)
{
    build({ device("a", 1), device("b", 0), device("c", 1), device("d", 0) });
    // Removing online "a" lowers both counts. Removing offline "b" then lowers only deviceCount,
    // leaving 2 devices with 1 online.
    store.removeDeviceRow(store.findDevice("a"));
    EXPECT_EQ(group().deviceCount, 3);
    EXPECT_EQ(group().onlineCount, 1);
    store.removeDeviceRow(store.findDevice("b"));
    EXPECT_EQ(group().deviceCount, 2);
    EXPECT_EQ(group().onlineCount, 1);
    // The rows after a removed one are renumbered, so their parent() stays right.
    const QModelIndex last = store.findDevice("d");
    ASSERT_TRUE(last.isValid());
    EXPECT_EQ(last.row(), 1);
    EXPECT_EQ(item<ModelStore>(last)->row, 1);
    // An invalid index is ignored and changes no counts.
    store.removeDeviceRow(QModelIndex());
    EXPECT_EQ(group().deviceCount, 2);
    EXPECT_MODEL_OK(check);
}

TEST_F(ModelStoreTest, RenameAndSearch)
{
    // Twenty characters, used to check that the store model keeps long names whole, both when
    // built and when renamed.
    const QString longName = QStringLiteral("Twenty characters!!!");
    ASSERT_EQ(longName.size(), 20);
    build({ device("a", 1, 0, longName), device("b", 1) });
    QSignalSpy changed(&store, &QAbstractItemModel::dataChanged);
    store.renameDevice("b", longName + "+");
    // A rename emits exactly one dataChanged, whose top-left is the renamed device's row. Renaming
    // a missing id emits nothing.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), store.findDevice("b"));
    EXPECT_EQ(item<ModelStore>(store.findDevice("b"))->info.node.name, longName + "+");
    EXPECT_EQ(item<ModelStore>(store.findDevice("a"))->info.node.name, longName);
    store.renameDevice("missing", "x");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(store.findDevice("missing").isValid());
    EXPECT_FALSE(store.findGroup("nope").isValid());

    // removeChildren empties the group but keeps it. clear then removes the top-level rows, after
    // which no device can be found.
    store.removeChildren(groupIndex());
    EXPECT_EQ(store.rowCount(groupIndex()), 0);
    store.clear();
    EXPECT_EQ(store.rowCount(), 0);
    EXPECT_FALSE(store.findDevice("a").isValid());
    EXPECT_MODEL_OK(check);
}

class ModelInspectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Records every mac id it is asked about. It returns nullopt for ids in unknown, meaning
        // no answer could be had, and otherwise reports whether the id is in ordered.
        model.setPackageOrderLookup([this](const QString& macId) -> std::optional<bool> {
            asked << macId;
            if (unknown.contains(macId))
                return std::nullopt;
            return ordered.contains(macId);
        });
    }

    ModelInspection model;
    vntest::ModelCheck check { &model };
    QStringList ordered;
    QStringList unknown;
    QStringList asked;
};

TEST_F(ModelInspectionTest, AnOrderTheCloudCouldNotTellKeepsTheGivenOrder)
{
    ordered = QStringList { "mac-C" };
    unknown = QStringList { "mac-B" };
    QSignalSpy told(&model, &ModelInspection::signalOrdersUnknown);
    // X has factoryType 3 and is never looked up. A is asked and has no order, and B is asked and
    // gets no answer. After that C is not asked, so the list keeps its input order and the current
    // device is ("mac-A", 0).
    model.rebuild(model.index(0, 0), { device("X", 1, 3), device("A", 1), device("B", 1), device("C", 0) }, 0);
    EXPECT_EQ(deviceIdsUnderRow0(model), QStringList({ "X", "A", "B", "C" })) << "C is not put first";
    EXPECT_EQ(model.currentInspectionDevice(), std::make_tuple(QStringLiteral("mac-A"), 0));
    EXPECT_EQ(asked, QStringList({ "mac-A", "mac-B" })) << "nothing asked after the failure";
    // The one failed answer emits signalOrdersUnknown once.
    EXPECT_EQ(told.count(), 1);
    EXPECT_MODEL_OK(check);

    unknown.clear();
    // With every answer known, C moves first as the only ordered device, and X, never looked up,
    // goes after the looked-up ones. told stays at 1, so a fully answered rebuild emits nothing
    // new.
    model.rebuild(model.index(0, 0), { device("X", 1, 3), device("A", 1), device("B", 1), device("C", 0) }, 0);
    EXPECT_EQ(deviceIdsUnderRow0(model), QStringList({ "C", "A", "B", "X" }));
    EXPECT_EQ(told.count(), 1);
}

TEST_F(ModelInspectionTest, DevicesWithAPackageOrderComeFirst)
{
    ordered = QStringList { "mac-B", "mac-C" };
    int rowsSeenAtReset = -1;
    QObject::connect(&model, &QAbstractItemModel::modelReset,
        [this, &rowsSeenAtReset] { rowsSeenAtReset = model.rowCount(model.index(0, 0)); });
    model.rebuild(model.index(0, 0), { device("A", 1), device("B", 1), device("C", 0), device("D", 1, 3) }, 0);
    EXPECT_EQ(rowsSeenAtReset, 4);
    // Ordered B and C come first in input order, then A, then D with factoryType 3 last. The
    // current device is the first ordered one, mac-B.
    EXPECT_EQ(deviceIdsUnderRow0(model), QStringList({ "B", "C", "A", "D" }));
    EXPECT_EQ(model.currentInspectionDevice(), std::make_tuple(QStringLiteral("mac-B"), 0));
    // Only SDK devices are looked up.
    EXPECT_EQ(asked, QStringList({ "mac-A", "mac-B", "mac-C" }));

    // Besides the device group the model has two more top-level rows with fixed tooltips; row 1
    // has no children.
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::ToolTipRole).toString(), QString::fromUtf8("我的设备"));
    EXPECT_EQ(model.data(model.index(1, 0), Qt::ToolTipRole).toString(), QString::fromUtf8("告警查询"));
    EXPECT_EQ(model.data(model.index(2, 0), Qt::ToolTipRole).toString(), QString::fromUtf8("套餐订购"));
    const auto& group = item<ModelInspection>(model.index(0, 0))->info;
    EXPECT_EQ(group.deviceCount, 4);
    // Statuses 1, 1, 0 and 1 give 3 online of 4 devices.
    EXPECT_EQ(group.onlineCount, 3);
    EXPECT_EQ(group.childCount, 4);
    EXPECT_EQ(item<ModelInspection>(model.index(1, 0))->info.childCount, 0);
    const auto& nodeD = item<ModelInspection>(model.index(3, 0, model.index(0, 0)))->info.node;
    EXPECT_EQ(nodeD.factoryType, 3);
    EXPECT_EQ(nodeD.macId, QStringLiteral("mac-D"));
    EXPECT_MODEL_OK(check);
}

TEST_F(ModelInspectionTest, CurrentDeviceWithoutOrders)
{
    model.rebuild(model.index(0, 0), { device("X", 1, 3), device("A", 0), device("B", 1) }, 0);
    // With no orders, looked-up devices keep input order and X with factoryType 3 goes last,
    // giving A, B, X. A is offline yet still becomes the current device.
    EXPECT_EQ(deviceIdsUnderRow0(model), QStringList({ "A", "B", "X" }));
    EXPECT_EQ(model.currentInspectionDevice(), std::make_tuple(QStringLiteral("mac-A"), 0));

    model.rebuild(model.index(0, 0), { device("X", 1, 3) }, 0);
    // When only a device that is never looked up remains, there is no current device, and the
    // result is an empty id with -1.
    EXPECT_EQ(model.currentInspectionDevice(), std::make_tuple(QString(), -1));

    // Kind 1 with an empty list leaves row 0 with no children and an empty group name.
    model.rebuild(model.index(0, 0), {}, 1);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_EQ(item<ModelInspection>(model.index(0, 0))->info.name, QString());
    EXPECT_MODEL_OK(check);
}

TEST_F(ModelInspectionTest, NamesAreCutTo15CharactersButRenamesKeepTheirLength)
{
    const QString twenty = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    // A character outside the basic plane straddling the cut stays whole or goes.
    const QString surrogate = QString(14, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x98\x80") + "yz";
    model.rebuild(model.index(0, 0), { device("a", 1, 0, twenty), device("b", 1, 0, surrogate) }, 0);
    const QModelIndex group = model.index(0, 0);
    EXPECT_EQ(item<ModelInspection>(model.index(0, 0, group))->info.node.name, QStringLiteral("ABCDEFGHIJKLMNO"));
    EXPECT_EQ(item<ModelInspection>(model.index(1, 0, group))->info.node.name, QString(14, QLatin1Char('x')));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.renameDevice("a", twenty);
    // renameDevice stores the full 20-character name, so the 15-character cut applies only when
    // the tree is built.
    EXPECT_EQ(item<ModelInspection>(model.index(0, 0, group))->info.node.name, twenty);
    model.setDeviceOnline("b", false);
    EXPECT_FALSE(item<ModelInspection>(model.index(1, 0, group))->info.node.isOnline);
    // One dataChanged each for the rename and the online change.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_MODEL_OK(check);
}

// With no lookup installed, no device is ordered, so input order holds and the first device is
// current.
TEST(ModelInspection, WithoutALookupNoDeviceHasAnOrder)
{
    ModelInspection model;
    vntest::ModelCheck check(&model);
    model.rebuild(model.index(0, 0), { device("A", 1), device("B", 1) }, 0);
    EXPECT_EQ(deviceIdsUnderRow0(model), QStringList({ "A", "B" }));
    EXPECT_EQ(model.currentInspectionDevice(), std::make_tuple(QStringLiteral("mac-A"), 0));
    EXPECT_MODEL_OK(check);
}

TEST(ModelFollow, DefaultGroupToggleAndReset)
{
    ModelFollow model;
    vntest::ModelCheck check(&model);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.firstGroupId(), QString());
    // Renaming on an empty model must leave it consistent and add no rows.
    model.renameDevice("a", "b");

    // On an invalid parent, the default group becomes an expanded top-level row named "Default
    // group" with groupId "-1". firstGroupId stays empty until a group exists under row 0.
    model.addDefaultGroup(QModelIndex());
    ASSERT_EQ(model.rowCount(), 1);
    const auto* root = ModelFollow::itemAt(model.index(0, 0));
    EXPECT_EQ(root->info.name, QStringLiteral("Default group"));
    EXPECT_EQ(root->info.groupId, QStringLiteral("-1"));
    EXPECT_EQ(root->info.expanded, 1);
    EXPECT_EQ(model.firstGroupId(), QString());

    model.addDefaultGroup(model.index(0, 0));
    ASSERT_EQ(model.rowCount(model.index(0, 0)), 1);
    EXPECT_EQ(model.firstGroupId(), QStringLiteral("-1"));
    EXPECT_EQ(ModelFollow::itemAt(model.index(0, 0, model.index(0, 0)))->level, 1);
    // A second default group under the same parent is not added, and the child count stays at 1.
    model.addDefaultGroup(model.index(0, 0));
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 1);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
    // Each toggle flips expanded between 1 and 0 and emits one dataChanged and one layoutChanged.
    model.toggleExpanded(model.index(0, 0));
    EXPECT_EQ(ModelFollow::itemAt(model.index(0, 0))->info.expanded, 0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(layout.count(), 1);
    model.toggleExpanded(model.index(0, 0));
    EXPECT_EQ(ModelFollow::itemAt(model.index(0, 0))->info.expanded, 1);

    // Removing the child group empties firstGroupId again. Emitting signalResetModel then clears
    // the top-level rows.
    model.removeChildren(model.index(0, 0));
    EXPECT_EQ(model.firstGroupId(), QString());
    emit model.signalResetModel();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_MODEL_OK(check);
}

} // namespace
