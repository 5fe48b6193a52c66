// The store tree's delegates on a real tree view: what each row shows, and
// how presses, double clicks, right presses and moves become signals.
#include "FixtureTree.h"

#include "datacore/ModelStore.h"
#include "devicelist/DelegateStore.h"
#include "devicelist/ZROrgDelegateStore.h"
#include "devicerecords/CameraInfoCache.h"
#include "media/VideoLiveInfo.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Each picture is one flat colour, so sampling a single pixel tells which picture the delegate
// drew there.
const QColor kDownArrow(255, 0, 0);
const QColor kRightArrow(0, 160, 0);
const QColor kCamera(0, 0, 255);
const QColor kCameraOffline(255, 0, 255);
const QColor kShare(255, 200, 0);
const QColor kType1(0, 200, 200);
const QColor kType1Offline(100, 100, 100);
const QColor kType2(200, 100, 0);
const QColor kType2Offline(60, 60, 60);

// The pixmap is square, with sides of the given length, and every pixel is the given colour.
QPixmap filled(const QColor& colour, int side)
{
    QPixmap picture(side, side);
    picture.fill(colour);
    return picture;
}

// The aggregate's order must follow StorePictures' members. The two arrows are 12 px and the other
// pictures 16 px, which the pixel offsets in the tests assume.
StorePictures fixturePictures()
{
    return { filled(kDownArrow, 12), filled(kRightArrow, 12), filled(kCamera, 16), filled(kCameraOffline, 16),
        filled(kShare, 16), filled(kType1, 16), filled(kType1Offline, 16), filled(kType2, 16),
        filled(kType2Offline, 16) };
}

CameraInfo device(const QString& id, const QString& name, int factoryType, int status, int deviceType = 0)
{
    CameraInfo info;
    info.deviceId = id;
    info.name = name;
    info.factoryType = factoryType;
    info.status = status;
    info.deviceType = deviceType;
    return info;
}

// The tree as the organisation page sets it up, over a store model of its own.
template <typename Delegate> class StoreTreeView {
public:
    // The delegate is constructed with the view. This works because members start in declaration
    // order and view is declared before delegate.
    StoreTreeView()
        : delegate(new Delegate(&view))
    {
        delegate->setPictures(fixturePictures());
        // With no indentation and no root decoration, the delegate draws every arrow and indent
        // itself, so the offsets below are measured from the row's left edge.
        view.setIndentation(0);
        view.setRootIsDecorated(false);
        view.setHeaderHidden(true);
        // With expand-on-double-click turned off, a double click reaches only the delegate and
        // doesn't also toggle the row.
        view.setExpandsOnDoubleClick(false);
        view.setModel(&model);
        view.setItemDelegate(delegate);
        // Mouse tracking sends button-less moves to the delegate, which the cursor test needs.
        view.viewport()->setMouseTracking(true);
        view.resize(320, 400);
        view.show();
    }
    // Each device goes into the camera cache before the rows are appended, so the cache holds
    // every device the rows point to.
    void fill(const std::vector<CameraInfo>& devices)
    {
        for (const CameraInfo& info : devices)
            SetCameraInfo(info.deviceId, info);
        model.AppendItems(QModelIndex(), devices, 0);
        view.expandAll();
    }
    // The first top-level row is the store row that AppendItems builds over the devices.
    QModelIndex store() const { return model.index(0, 0); }
    QModelIndex row(const QString& deviceId) const { return model.findDevice(deviceId); }
    QPoint middleOf(const QModelIndex& index) const { return view.visualRect(index).center(); }
    QImage shot() { return view.viewport()->grab().toImage(); }

    ModelStore model;
    QTreeView view;
    Delegate* delegate;
};

class DelegateStoreTest : public ::testing::Test {
protected:
    // The camera cache and the live-info store are process-wide, so they are cleared before and
    // after each test.
    void SetUp() override
    {
        ClearCameraInfo();
        ClearVideoLiveInfos();
    }
    void TearDown() override
    {
        ClearCameraInfo();
        ClearVideoLiveInfos();
        // A test that fails part-way can leave override cursors stacked. All of them are popped
        // here.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    // Where a device row's status picture shows: indented one level, centred on the row's picture line.
    static QPoint pictureSpot(const QRect& row) { return { row.left() + 12 + 12 + 8, row.top() + 16 }; }
    // Pixels of the name area that are clearly blue, as the name of a playing device is.
    static int bluePixels(const QImage& image, const QRect& area)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                count += pixel.blue() - pixel.red() > 80 ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(DelegateStoreTest, DeviceRowsShowTheirStatusPictureShareBadgeAndPlayingName)
{
    StoreTreeView<DelegateStore> tree;
    CameraInfo shared = device("sdk-shared", "Neighbour Door", 0, 1);
    // shareStatus "3" marks this device as shared, and the row is expected to show the share
    // badge.
    shared.shareStatus = QStringLiteral("3");
    tree.fill(
        { device("sdk-online", "Lobby", 0, 1), device("sdk-offline", "Garage", 0, 0), device("sdk-off", "Office", 0, 7),
            device("zr-online", "Front door", 3, 1), device("zr-other", "Stock room", 3, 2), shared,
            // Device types 1 and 2 count only status 0 as offline.
            device("type1-off", "Gate", 0, 7, 1), device("type1-offline", "Back gate", 3, 0, 1),
            device("type2-other", "Safe", 3, 2, 2), device("type2-offline", "Cabinet", 0, 0, 2) });
    // Live slot 3 plays zr-online. Only that row is expected to show a blue name.
    SetLiveDeviceId(3, QStringLiteral("zr-online"));
    SetLivePlayState(3, true);

    const struct {
        const char* id;
        QColor picture;
        bool shared;
        bool playing;
    } rows[] = {
        { "sdk-online", kCamera, false, false },
        { "sdk-offline", kCameraOffline, false, false },
        { "sdk-off", kCameraOffline, false, false }, // switched off by hand
        { "zr-online", kCamera, false, true },
        { "zr-other", kCameraOffline, false, false },
        { "sdk-shared", kCamera, true, false },
        { "type1-off", kType1, false, false },
        { "type1-offline", kType1Offline, false, false },
        { "type2-other", kType2, false, false },
        { "type2-offline", kType2Offline, false, false },
    };
    const QImage image = tree.shot();
    for (const auto& expected : rows) {
        SCOPED_TRACE(expected.id);
        const QRect row = tree.view.visualRect(tree.row(expected.id));
        ASSERT_TRUE(row.isValid());
        EXPECT_EQ(image.pixelColor(pictureSpot(row)), expected.picture);
        // The badge is sampled 8 px into an area 50 px wide at the right end of the row.
        const QPoint badge(row.width() - 50 + 8, row.top() + 16);
        EXPECT_EQ(image.pixelColor(badge) == kShare, expected.shared);
        // The name area runs from 48 px past the row's left edge to the badge area: left 48, width
        // the row's width minus 98.
        const QRect name(row.left() + 24 + 16 + 8, row.top(), row.width() - 24 - 16 - 8 - 50, row.height());
        EXPECT_EQ(bluePixels(image, name) > 0, expected.playing);
    }

    // A stopped device goes back to the grey name on the next paint.
    SetLivePlayState(3, false);
    const QRect row = tree.view.visualRect(tree.row("zr-online"));
    // This is the same name area as above, written for a row whose left edge is 0.
    EXPECT_EQ(bluePixels(tree.shot(), QRect(48, row.top(), row.width() - 98, row.height())), 0);
}

TEST_F(DelegateStoreTest, StoreRowShowsItsArrowAndKeepsRoomForTheCounterAfterALongName)
{
    StoreTreeView<DelegateStore> tree;
    tree.fill({ device("a", "A", 0, 0), device("b", "B", 0, 0) });
    // The store item's name is set directly in the model to 200 characters, far more than the row
    // can show.
    tree.model.itemAt(tree.store())->info.name = QString(200, QChar(0x5E97)); // "店" × 200

    const QRect row = tree.view.visualRect(tree.store());
    const int middle = row.top() + 16;
    QImage image = tree.shot();
    // With the store expanded, the pixel 6 px into the arrow, which starts 12 px in, is expected
    // to be the down arrow.
    EXPECT_EQ(image.pixelColor(row.left() + 12 + 6, middle), kDownArrow);

    // The name is cut in its middle: the camera picture and the counter still fit in the row.
    int cameraX = -1;
    // The scan goes from right to left for the counter's camera picture, which sits after the
    // shortened name.
    for (int x = row.right(); x >= row.left(); --x) {
        if (image.pixelColor(x, middle) == kCamera) {
            cameraX = x;
            break;
        }
    }
    // The camera picture must lie past the arrow and indent, with at least 20 px left after it for
    // the count.
    ASSERT_GT(cameraX, row.left() + 12 + 12 + 4);
    EXPECT_LT(cameraX, row.right() - 20);
    // The online count "0" is drawn in the light blue of online counts.
    EXPECT_GT(bluePixels(image, QRect(cameraX + 1, row.top(), row.right() - cameraX - 1, row.height())), 0);

    // Collapsing the store switches the same pixel to the right arrow.
    tree.view.collapse(tree.store());
    image = tree.shot();
    EXPECT_EQ(image.pixelColor(row.left() + 12 + 6, middle), kRightArrow);
}

TEST_F(DelegateStoreTest, ASingleClickActsOnlyAfterTheTimerAndADoubleClickOnlyAsDoubleClick)
{
    StoreTreeView<DelegateStore> tree;
    tree.fill({ device("sdk-online", "Lobby", 0, 1) });
    QSignalSpy expand(tree.delegate, &DelegateStore::signalExpand);
    QSignalSpy select(tree.delegate, &DelegateStore::signalSelectThis);
    QSignalSpy deviceDouble(tree.delegate, &DelegateStore::signalDeviceNodeDoubleCllick);
    QSignalSpy storeDouble(tree.delegate, &DelegateStore::signalStoreNodeDoubleClick);
    QSignalSpy more(tree.delegate, &DelegateStore::signalMore);

    QTest::mouseClick(tree.view.viewport(), Qt::LeftButton, Qt::NoModifier, tree.middleOf(tree.store()));
    // A single press only starts the delegate's click timer. Nothing is emitted until the timer
    // fires.
    EXPECT_TRUE(tree.delegate->clickTimer()->isActive());
    EXPECT_EQ(expand.count(), 0);
    ASSERT_TRUE(expand.wait(2000));
    EXPECT_EQ(expand.first().first().toModelIndex(), tree.store());
    // Together with the expand, the single click also emits one select.
    EXPECT_EQ(select.count(), 1);

    select.clear();
    QTest::mouseDClick(tree.view.viewport(), Qt::LeftButton, Qt::NoModifier, tree.middleOf(tree.row("sdk-online")));
    // The double click stops the pending single-click timer.
    EXPECT_FALSE(tree.delegate->clickTimer()->isActive());
    ASSERT_EQ(deviceDouble.count(), 1);
    EXPECT_EQ(deviceDouble.first().first().toModelIndex(), tree.row("sdk-online"));
    // Waiting past kClickMs shows that no late single click fires after the double click.
    QTest::qWait(StoreTreeDelegateBase::kClickMs + 100);
    EXPECT_EQ(select.count(), 1); // the double click's own, no single click after it
    EXPECT_EQ(expand.count(), 1);

    // On the store row, a double click gives the store signal instead of the device signal.
    QTest::mouseDClick(tree.view.viewport(), Qt::LeftButton, Qt::NoModifier, tree.middleOf(tree.store()));
    EXPECT_EQ(storeDouble.count(), 1);

    // A right press asks for the menu at the press, and nothing else.
    select.clear();
    const QPoint at = tree.middleOf(tree.row("sdk-online"));
    // The right press is expected to emit signalMore with the row and the press point, to start no
    // timer, and to select nothing.
    QTest::mousePress(tree.view.viewport(), Qt::RightButton, Qt::NoModifier, at);
    ASSERT_EQ(more.count(), 1);
    EXPECT_EQ(more.first().at(0).toModelIndex(), tree.row("sdk-online"));
    EXPECT_EQ(more.first().at(1).toPoint(), at);
    EXPECT_FALSE(tree.delegate->clickTimer()->isActive());
    EXPECT_EQ(select.count(), 0);
}

TEST_F(DelegateStoreTest, SingleClicksOnNodesAskForWhatTheNodeLacks)
{
    // Here no view is used. Presses go straight to editorEvent on a hand-built model with three
    // top-level rows.
    FixtureTree<StoreTreeItem> model;
    StoreTreeItem& empty = model.add(nullptr, storeRow(TreeItemGroup, "empty store"));
    StoreTreeItem& loaded = model.add(nullptr, storeRow(TreeItemGroupAlt, "loaded group"));
    // Giving the group a flag of 1 plus a child marks it as loaded, so a click only expands it.
    loaded.info.flag = 1;
    model.add(&loaded, storeDeviceRow("x"));
    model.add(nullptr, storeRow(TreeItemGroupAlt, "unloaded group"));
    DelegateStore delegate;
    QSignalSpy expand(&delegate, &DelegateStore::signalExpand);
    QSignalSpy children(&delegate, &DelegateStore::signalGetChildren);
    QSignalSpy deviceList(&delegate, &DelegateStore::signalGetDeviceList);
    QSignalSpy select(&delegate, &DelegateStore::signalSelectThis);

    const auto clickRow = [&](int row) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QStyleOptionViewItem option;
        delegate.editorEvent(&press, &model, option, model.index(row, 0));
        // Waiting for each timer to fire keeps every press a single click rather than half of a
        // double click.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !delegate.clickTimer()->isActive(); }, 2000));
    };
    clickRow(0);
    clickRow(1);
    clickRow(2);
    // The store row with no children asks for children, the loaded group expands, and the unloaded
    // group (row 2) asks for its device list.
    ASSERT_EQ(children.count(), 1);
    EXPECT_EQ(children.first().first().toModelIndex(), model.indexOf(empty));
    ASSERT_EQ(expand.count(), 1);
    EXPECT_EQ(expand.first().first().toModelIndex(), model.indexOf(loaded));
    ASSERT_EQ(deviceList.count(), 1);
    EXPECT_EQ(deviceList.first().first().toModelIndex().row(), 2);
    // Each of the three clicks also selects its row.
    EXPECT_EQ(select.count(), 3);
}

TEST_F(DelegateStoreTest, APressedRowRebuiltAwayBeforeTheTimerDoesNothing)
{
    StoreTreeView<DelegateStore> tree;
    tree.fill({ device("sdk-online", "Lobby", 0, 1), device("sdk-offline", "Garage", 0, 0) });
    QSignalSpy select(tree.delegate, &DelegateStore::signalSelectThis);
    QSignalSpy expand(tree.delegate, &DelegateStore::signalExpand);

    QTest::mouseClick(tree.view.viewport(), Qt::LeftButton, Qt::NoModifier, tree.middleOf(tree.store()));
    // The lists are refreshed meanwhile: every row is a new item.
    tree.fill({ device("zr-online", "Front door", 3, 1) });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree.delegate->clickTimer()->isActive(); }, 2000));
    // The extra 50 ms lets any signal queued by the timer arrive before the counts are checked.
    QTest::qWait(50);
    EXPECT_EQ(select.count(), 0);
    EXPECT_EQ(expand.count(), 0);
}

TEST_F(DelegateStoreTest, ThePointerIsAHandOnlyOverAnExpandableRowsArrow)
{
    StoreTreeView<DelegateStore> tree;
    tree.fill({ device("sdk-online", "Lobby", 0, 1) });
    const QRect store = tree.view.visualRect(tree.store());
    const auto moveTo = [&](const QPoint& at) {
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tree.view.viewport(), &move);
    };
    const auto cursorShape = [] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor ? cursor->shape() : Qt::ArrowCursor;
    };

    // Both points lie inside the store row's arrow, which starts 7 px in.
    moveTo(QPoint(store.left() + 7 + 5, store.top() + 10));
    EXPECT_EQ(cursorShape(), Qt::PointingHandCursor);
    moveTo(QPoint(store.left() + 7 + 8, store.top() + 12));
    EXPECT_EQ(cursorShape(), Qt::PointingHandCursor);
    // One override, whatever the number of moves over the arrow.
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The hand is set again so that the next move can show that leaving the arrow removes it.
    moveTo(QPoint(store.left() + 7 + 5, store.top() + 10));

    moveTo(QPoint(store.right() - 20, store.top() + 10));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Device rows have no arrow.
    const QRect device = tree.view.visualRect(tree.row("sdk-online"));
    // This spot would be the arrow on an expandable row, but device rows can't expand.
    moveTo(QPoint(device.left() + 7 + 12 + 5, device.top() + 10));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(DelegateStoreTest, ToolTipsShowNamesAsPlainText)
{
    StoreTreeView<DelegateStore> tree;
    // The name is markup that would be rendered as rich text, and it is meant to appear as literal
    // characters.
    tree.fill({ device("sdk-online", "<b>Lobby</b><img src=\"file:///etc/passwd\">", 0, 1) });
    const QPoint at = tree.middleOf(tree.row("sdk-online"));
    QHelpEvent help(QEvent::ToolTip, at, tree.view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree.view.viewport(), &help);
    ASSERT_TRUE(QToolTip::isVisible());
    // The angle brackets must be escaped as entities, so no tag or image in the name takes effect.
    EXPECT_TRUE(QToolTip::text().contains("&lt;b&gt;Lobby&lt;/b&gt;&lt;img")) << QToolTip::text().toStdString();
    EXPECT_FALSE(QToolTip::text().contains("<img"));
    QToolTip::hideText();
}

TEST_F(DelegateStoreTest, TheOrganisationDelegateReportsEveryClickAndOpensOnlyExpandableRows)
{
    StoreTreeView<ZROrgDelegateStore> tree;
    tree.fill({ device("sdk-online", "Lobby", 0, 1) });
    QSignalSpy clicked(tree.delegate, &ZROrgDelegateStore::signal_didClickedNode);
    QSignalSpy expand(tree.delegate, &ZROrgDelegateStore::signalExpand);
    QSignalSpy storeDouble(tree.delegate, &ZROrgDelegateStore::signalStoreNodeDoubleClick);

    QTest::mouseClick(tree.view.viewport(), Qt::LeftButton, Qt::NoModifier, tree.middleOf(tree.row("sdk-online")));
    // This delegate reports a click on a device row without expanding anything.
    ASSERT_TRUE(clicked.wait(2000));
    EXPECT_EQ(expand.count(), 0);
    QTest::mouseClick(tree.view.viewport(), Qt::LeftButton, Qt::NoModifier, tree.middleOf(tree.store()));
    ASSERT_TRUE(expand.wait(2000));
    // Both clicks are reported, and only the expandable store row expanded.
    EXPECT_EQ(clicked.count(), 2);

    // Every double click is a store double click here, device rows included.
    QTest::mouseDClick(tree.view.viewport(), Qt::LeftButton, Qt::NoModifier, tree.middleOf(tree.row("sdk-online")));
    ASSERT_EQ(storeDouble.count(), 1);
    EXPECT_EQ(storeDouble.first().first().toModelIndex(), tree.row("sdk-online"));

    // Only the store row is painted by it: the name, with no counter picture.
    const QRect store = tree.view.visualRect(tree.store());
    const QImage image = tree.shot();
    // In this delegate the arrow sits 24 px in, not 12 px as in DelegateStore.
    EXPECT_EQ(image.pixelColor(store.left() + 24 + 6, store.top() + 16), kDownArrow);
    // No pixel on the store row's middle line has the camera colour, so this delegate draws no
    // counter picture.
    for (int x = store.left(); x < store.right(); ++x)
        ASSERT_NE(image.pixelColor(x, store.top() + 16), kCamera) << x;
}

} // namespace
