// The device, group-list, store and inspection menus on their own: texts as
// shown, sizes, and what the device menu's entry does.
#include "FixtureTree.h"

#include "cloud/ZRHttpData.h"
#include "datacore/VnDataCore.h"
#include "devicelist/PopupDeviceFeature.h"
#include "devicelist/PopupDeviceListFeature.h"
#include "devicelist/PopupGroupFeature.h"
#include "devicelist/PopupInspectionFeature.h"
#include "devicelist/PopupStoreFeature.h"
#include "foundation/CSignalCtrlMsg.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QPushButton* entry(QWidget* menu, const char* name)
{
    // A missing entry records a non-fatal failure that names the entry and returns null.
    auto* button = menu->findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(button, nullptr) << name;
    return button;
}

// Stands in for the popup window around a menu.
struct Frame {
    // The window is shown as soon as the frame is constructed.
    Frame() { window.show(); }
    QWidget window;
};

// One-entry menus are 40 px high and the two-entry group menu is 70 px high; every entry is 30 px
// high and every menu at least 150 px wide.
TEST(PopupMenusTest, EntriesShowTheirChineseTextsAndMenusTheirHeight)
{
    Frame frame;
    auto* device = new PopupDeviceFeature(&frame.window);
    auto* groupList = new PopupDeviceListFeature(&frame.window);
    auto* store = new PopupStoreFeature(&frame.window);
    auto* inspection = new PopupInspectionFeature(&frame.window);
    auto* group = new PopupGroupFeature(&frame.window);

    const struct {
        QWidget* menu;
        const char* entry;
        const char* text;
        int height;
    } menus[] = {
        { device, "pBtn_Setting", "设置", 40 },
        { groupList, "pBtn_Videotape", "重新加载设备列表", 40 },
        { store, "pBtn_Videotape", "重新加载", 40 },
        { inspection, "pBtn_Videotape", "重新加载", 40 },
        { group, "pBtn_PlayAll", "播放该分组", 70 },
        { group, "pBtn_Refresh", "刷新", 70 },
    };
    // Setting an index, even an invalid one, starts the device menu's growth animation; the check
    // then waits for the final height.
    device->setIndex(QModelIndex());
    // The device menu grows over 20 ms; a loaded machine may take longer to run its animation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return device->height() == 40; }, 2000));
    for (const auto& expected : menus) {
        SCOPED_TRACE(expected.entry);
        EXPECT_EQ(entry(expected.menu, expected.entry)->text(), QString::fromUtf8(expected.text));
        EXPECT_EQ(entry(expected.menu, expected.entry)->height(), 30);
        EXPECT_EQ(expected.menu->height(), expected.height);
        EXPECT_GE(expected.menu->width(), 150);
    }
}

// When the widest enabled entry's text plus 73 px exceeds 150, that sum is the menu width; for a
// text advance of 200 the menu becomes 273x40.
TEST(PopupMenusTest, AWideEntryWidensItsMenuBeyondTheMinimum)
{
    Frame frame;
    auto* device = new PopupDeviceFeature(&frame.window);
    QPushButton* setting = entry(device, "pBtn_Setting");
    setting->setText(QStringLiteral("Open the settings window of this camera"));
    const int textWidth = QFontMetrics(setting->font()).horizontalAdvance(setting->text());
    // This ensures the long text really goes past the 150 px minimum, so the later sizes test
    // widening rather than the minimum.
    ASSERT_GT(textWidth + 73, 150);
    device->setIndex(QModelIndex());
    // The device menu starts at 0x0 and reaches its size by animation, while the store menu below
    // takes its size as soon as setIndex returns.
    EXPECT_EQ(device->size(), QSize(0, 0)); // grows from nothing
    ASSERT_TRUE(QTest::qWaitFor([&] { return device->size() == QSize(textWidth + 73, 40); }, 1000));

    auto* store = new PopupStoreFeature(&frame.window);
    QPushButton* reload = entry(store, "pBtn_Videotape");
    reload->setText(setting->text());
    store->setIndex(QModelIndex());
    EXPECT_EQ(store->size(), QSize(textWidth + 73, 40));
    // A disabled entry does not count.
    reload->setEnabled(false);
    store->setIndex(QModelIndex());
    // With its only entry disabled, the store menu falls back to the 150 px minimum width and a
    // height of 10.
    EXPECT_EQ(store->size(), QSize(150, 10));
}

// Only the index set last counts: settings open for sdk-demo-0002 with empty channel and did
// strings, and exactly one usage record is queued.
TEST(PopupMenusTest, SettingsOpenForTheLastRowTheMenuWasOpenedOnAndAreCounted)
{
    FixtureTree<StoreTreeItem> model;
    StoreTreeItem& store = model.add(nullptr, storeRow(TreeItemGroup, "my device"));
    model.add(&store, storeDeviceRow("sdk-demo-0001"));
    model.add(&store, storeDeviceRow("sdk-demo-0002"));
    const QModelIndex storeIndex = model.index(0, 0);
    // The phone set here comes back as the record's userId.
    Base::CSingleton<ZRHttpData>::Instance().setPhone(QStringLiteral("13800000000"));
    VnDataCore& core = Base::CSingleton<VnDataCore>::Instance();
    UsageRecord record;
    // Queued records are drained first, so the only record left afterwards comes from this click.
    while (core.PopContext(record)) { }

    Frame frame;
    auto* menu = new PopupDeviceFeature(&frame.window);
    std::vector<std::string> opened;
    QObject::connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalShowSettings, menu,
        [&](std::string id, std::string channel, std::string did) {
            // The popup is gone before the settings window opens.
            EXPECT_FALSE(frame.window.isVisible());
            opened.push_back(id + "|" + channel + "|" + did);
        });
    menu->setIndex(model.index(0, 0, storeIndex));
    // The second setIndex replaces the first, so the click opens settings for row 1.
    menu->setIndex(model.index(1, 0, storeIndex));
    entry(menu, "pBtn_Setting")->click();

    EXPECT_EQ(opened, std::vector<std::string> { "sdk-demo-0002||" });
    ASSERT_TRUE(core.PopContext(record));
    EXPECT_EQ(record.value("type").toString(), "recordEvent");
    EXPECT_EQ(record.value("eventId").toString(), "pcpersonal_live_right_click_set");
    EXPECT_EQ(record.value("userId").toString(), "13800000000");
    // A second pop fails, so the click queued one record only.
    EXPECT_FALSE(core.PopContext(record));
}

} // namespace
