// What a double click on a device in the device panel starts, by page, menu and device kind.
#include "MainWindowFixture.h"

#include "datacore/ModelStore.h"
#include "devicelist/WgtSelectOrganization.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ZREventName.h"
#include "media/VnPlaybackVideoMgr.h"

#include "playback/AlarmVediosSubPage.h"
#include "playback/WgtPlayBack.h"

#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

namespace {

const QString kCamera = QStringLiteral("zr-cam-1");
const QString kSmoke = QStringLiteral("smoke-1");
// kUnknown is kept in the tree but left out of the cache, so the lookup by kind finds no record
// for it.
const QString kUnknown = QStringLiteral("gone-1"); // in the tree, not in the camera cache

// Builds a device record with id, name and factoryType set, and status 1.
CameraInfo device(const QString& id, const QString& name, int factoryType)
{
    CameraInfo info;
    info.deviceId = id;
    info.name = name;
    info.factoryType = factoryType;
    info.status = 1;
    return info;
}

class DeviceDoubleClickTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // factoryType 3 is used for the camera, 4 for the smoke sensor and 0 for the unknown
        // device.
        const std::vector<CameraInfo> devices { device(kCamera, QStringLiteral("前门"), 3),
            device(kSmoke, QStringLiteral("厨房烟感"), 4), device(kUnknown, QStringLiteral("旧设备"), 0) };
        model.AppendItems(QModelIndex(), devices, 0);
        // Only kCamera and kSmoke go into the cache, so kUnknown finds no record there.
        ClearCameraInfo();
        SetCameraInfo(kCamera, devices[0]);
        SetCameraInfo(kSmoke, devices[1]);
        // The selected window is 2. This value is the second argument in the expected calls, as in
        // attachDevice(zr-cam-1,2).
        services->selected = 2;
    }
    // Finds the device's model index in the tree.
    QModelIndex row(const QString& id) const { return model.findDevice(id); }

    ModelStore model;
};

// One double click: the page shown, the home menu id, the device, the recorded service calls,
// whether the fire-control panel and the calendar reset are signalled, and the alarm page's
// device.
struct ClickCase {
    int page;
    int menu;
    QString deviceId;
    QStringList cores;
    bool fireControl;
    bool calendarReset;
    QString alarmDevice; // the alarm page's device afterwards
};

} // namespace

TEST_F(DeviceDoubleClickTest, PageMenuAndKindDecideWhatStarts)
{
    const QStringList none;
    const QString noDevice;
    // On page 0, menu 0 attaches a camera or an unknown device to window 2 and sends a smoke
    // sensor to the fire-control panel. Menu 1 starts playback of any kind and resets the
    // calendar. Page 4 sets the alarm device whatever the menu is.
    const ClickCase cases[] = {
        { 0, 0, kCamera, { QStringLiteral("attachDevice(zr-cam-1,2)") }, false, false, noDevice },
        { 0, 0, kSmoke, none, true, false, noDevice },
        // A device the cache does not know is taken for a camera.
        { 0, 0, kUnknown, { QStringLiteral("attachDevice(gone-1,2)") }, false, false, noDevice },
        { 0, 1, kCamera, { QStringLiteral("startPlayback(zr-cam-1,前门)") }, false, true, noDevice },
        { 0, 1, kSmoke, { QStringLiteral("startPlayback(smoke-1,厨房烟感)") }, false, true, noDevice },
        { 0, 2, kCamera, none, false, false, noDevice },
        { 4, 2, kCamera, none, false, false, kCamera },
        { 4, 0, kSmoke, none, false, false, kSmoke },
        { 2, 3, kCamera, none, false, false, noDevice },
        { 3, 3, kCamera, none, false, false, noDevice },
    };
    auto& hub = Base::CSingleton<CSignalCtrlMsg>::Instance();
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("page %1 menu %2 %3").arg(c.page).arg(c.menu).arg(c.deviceId).toStdString());
        // Each case gets a fresh window, so the alarm page and the recorded calls do not carry
        // over between cases.
        auto window = makeWindow();
        recordAlarmQueries(window.get());
        showPage(window.get(), c.page);
        status().homeMenuId = c.menu;
        // The start time is reset to 0 so the check below sees only what this click set.
        ZREventName::getInstance().setEventStartTime(c.deviceId, 0);
        // The spies are made after the window is set up, so they count only the click's signals.
        QSignalSpy fireControl(&hub, &CSignalCtrlMsg::signal_showYanganWgt);
        QSignalSpy calendar(&hub, &CSignalCtrlMsg::signalResetCalenderDate);

        window->slotDeviceDoubleClick(row(c.deviceId));

        EXPECT_EQ(services->calls, c.cores);
        // ASSERT, not EXPECT, so that at(0) is only read when a signal exists.
        ASSERT_EQ(fireControl.count(), c.fireControl ? 1 : 0);
        if (c.fireControl) {
            EXPECT_EQ(fireControl.at(0), (QVariantList { kSmoke, QStringLiteral("厨房烟感") }));
        }
        ASSERT_EQ(calendar.count(), c.calendarReset ? 1 : 0);
        if (c.calendarReset) {
            // The devices' today, a day ahead of the local one for some hours of each day.
            EXPECT_EQ(calendar.at(0).at(0).toDate(),
                VnPlaybackVideoMgr::deviceTime(QDateTime::currentMSecsSinceEpoch()).date());
        }
        // The watch time starts with every live start.
        const bool live = !c.cores.isEmpty() && c.cores.first().startsWith(QStringLiteral("attachDevice"));
        // Only a live start, whose first call is attachDevice, sets the watch start time.
        EXPECT_EQ(ZREventName::getInstance().getEventStartTime(c.deviceId) != 0, live);
        EXPECT_EQ(alarmPage(window.get())->deviceId(), c.alarmDevice);
        // Only cameras of the second platform ask its alarm list.
        EXPECT_EQ(alarmQueries, c.alarmDevice == kCamera ? QStringList { kCamera } : QStringList());
        // The list is cleared so that the next case's check sees only its own queries.
        alarmQueries.clear();
    }
}

// On the alarm page, the same device again only re-queries its alarms. Another device replaces the
// page's device and hides the player.
TEST_F(DeviceDoubleClickTest, OnTheAlarmPageAnotherDeviceClosesTheOpenPlayer)
{
    auto window = makeWindow();
    recordAlarmQueries(window.get());
    showPage(window.get(), 4);
    AlarmVedioPage* alarms = alarmPage(window.get());
    WgtPlayBack* player = alarms->list()->player();

    window->slotDeviceDoubleClick(row(kCamera));
    // The player is shown by hand, so the following clicks can show whether they hide it.
    player->show();
    window->slotDeviceDoubleClick(row(kCamera));
    // Each click on the camera queries again, even for the same device.
    EXPECT_EQ(alarmQueries, (QStringList { kCamera, kCamera }));
    EXPECT_TRUE(player->isVisible());

    window->slotDeviceDoubleClick(row(kSmoke));
    EXPECT_EQ(alarms->deviceId(), kSmoke);
    EXPECT_FALSE(player->isVisible());
}

// A group row or an invalid index leaves the calls, the queries and the player as they were. The
// last device stays the camera.
TEST_F(DeviceDoubleClickTest, ARowThatIsNoDeviceStartsNothing)
{
    auto window = makeWindow();
    recordAlarmQueries(window.get());
    showPage(window.get(), 4);
    window->slotDeviceDoubleClick(row(kCamera));
    WgtPlayBack* player = alarmPage(window.get())->list()->player();
    player->show();
    alarmQueries.clear();

    // Row 0 at the top of the model is the group the devices were appended under.
    window->slotDeviceDoubleClick(model.index(0, 0)); // the group row
    window->slotDeviceDoubleClick(QModelIndex());
    showPage(window.get(), 0);
    window->slotDeviceDoubleClick(model.index(0, 0));

    EXPECT_TRUE(services->calls.isEmpty());
    EXPECT_TRUE(alarmQueries.isEmpty());
    EXPECT_TRUE(player->isVisible());
    // The last device is still the camera: another device closes its player.
    showPage(window.get(), 4);
    window->slotDeviceDoubleClick(row(kSmoke));
    EXPECT_FALSE(player->isVisible());
}

// A real mouse double-click on the side panel's tree gives the same live start as calling the
// slot.
TEST_F(DeviceDoubleClickTest, ADoubleClickInTheSidePanelsTreeStartsTheDevice)
{
    auto window = makeWindow();
    // The window is sized and shown so the tree is laid out and the row has an on-screen rectangle
    // to click.
    window->resize(1200, 800);
    window->show();
    auto* page = child<WgtSelectOrganization>(placeholder(window.get(), "m_pHomeMenuWidget"), "m_pOriganizationWidget");
    ASSERT_TRUE(page->isVisible());
    page->treeView()->setModel(&model);
    page->treeView()->expandAll();
    // visualRect is invalid for a row that is not laid out, so the ASSERT stops a click on
    // nothing.
    const QRect row = page->treeView()->visualRect(this->row(kCamera));
    ASSERT_TRUE(row.isValid());

    QTest::mouseDClick(page->treeView()->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(services->calls, QStringList { QStringLiteral("attachDevice(zr-cam-1,2)") });
}
