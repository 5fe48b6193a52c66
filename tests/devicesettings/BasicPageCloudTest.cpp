// The basic settings page over the real data core logged in to the demo
// cloud: what it shows for each kind of device, and renames that reach the
// cloud, the lists and the page, or fail visibly, as does a failed read of its details.
#include "tests/devicelist/LoggedInTest.h"

#include "cloud/ZRNetManager.h"
#include "datacore/ModelStore.h"
#include "datacore/TreeItemRecords.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "devicesettings/MgrPcSetting.h"
#include "devicesettings/WgtSettingsMain.h"
#include "devicesettings/pages/WgtBaseSettingNew.h"
#include "foundation/CSignalCtrlMsg.h"
#include "tests/support/LeaveWays.h"
#include "tests/support/TipWatcher.h"
#include "uikit/WgtModalBase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <set>

namespace {

// Request paths the demo cloud logs and can queue replies for: the details read, and the rename
// paths used for the zr- and sdk- devices.
const QString kFullInfo = QStringLiteral("/api/dcs/device/fullInfo");
const QString kZrRename = QStringLiteral("/api/camera/tessaline/v3/camerashot/reset");
const QString kSdkRename = QStringLiteral("/sdk/v1/devcenter/name");
// This id exists only as the cache entry SetUp writes before each test.
const QString kSmoke = QStringLiteral("smoke-demo-0001");

// The settings window in its frame on a shown main window, as the client opens it.
struct SettingsOnOwner {
    // A plain widget that sizes and shows itself when constructed, so the settings frame opens
    // over a visible owner.
    struct ShownOwner : QWidget {
        ShownOwner()
        {
            resize(1200, 800);
            show();
        }
    };
    // Members are built in declaration order: owner first, then the frame parented to it, then
    // window from the frame's content. The constructor body hands the owner to the window last.
    SettingsOnOwner() { window->setMainWindow(&owner); }
    ShownOwner owner;
    WgtModalBase<WgtSettingsMain> frame { &owner };
    WgtSettingsMain* window = frame.content();
};

class BasicPageCloudTest : public LoggedInTest {
protected:
    // Runs once for the whole suite: it logs in through LoggedInTest, then starts the MgrPcSetting
    // singleton's thread.
    static void SetUpTestSuite()
    {
        LoggedInTest::SetUpTestSuite();
        Base::CSingleton<MgrPcSetting>::Instance().startThread();
    }

    void SetUp() override
    {
        // The demo cloud's control state is reset for every test, and the ASSERT stops the test if
        // that fails.
        ASSERT_TRUE(cloud().resetControl());
        // A smoke detector in the cache, as the fire-alarm lists know it; a list refresh drops it.
        CameraInfo smoke;
        // Only factory type, id and name are set; the cloud's device lists do not contain this id.
        smoke.factoryType = 4;
        smoke.deviceId = kSmoke;
        smoke.name = QStringLiteral("Kitchen smoke detector");
        SetCameraInfo(kSmoke, smoke);
    }

    // Children are looked up by their object names from the page form. isVisibleTo(&page) judges
    // visibility relative to the page, so these checks work while the page itself is hidden.
    QString text(const char* name) const { return page.findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    bool shown(const char* name) const
    {
        return page.findChild<QWidget*>(QString::fromLatin1(name))->isVisibleTo(&page);
    }
    QLineEdit* edit() const { return page.findChild<QLineEdit*>(QStringLiteral("lEdt_CameraName")); }
    QPushButton* renameButton() const { return page.findChild<QPushButton*>(QStringLiteral("pBtn_ChangeName")); }
    // Edit mode is read from the button's "save" property rather than from its text.
    bool editing() const { return renameButton()->property("save").toBool(); }

    // Counts logged details requests whose "target" contains the id. The check matches substrings,
    // so a longer id that begins with this one would also be counted.
    int fullInfoRequests(const QString& deviceId)
    {
        int count = 0;
        for (const QJsonValue& request : cloud().requests(kFullInfo))
            count += request.toObject().value(QStringLiteral("target")).toString().contains(deviceId) ? 1 : 0;
        return count;
    }

    // Opens the page for the device the way the window does.
    void open(const QString& deviceId)
    {
        // Follows the window's order: store the id on the MgrPcSetting singleton, load the
        // details, then reset the page.
        Base::CSingleton<MgrPcSetting>::Instance().setDeviceIds(deviceId.toStdString(), "", "");
        page.slotGetCameraDetail(deviceId.toStdString(), "");
        page.reset();
    }

    // Enters edit mode, puts the name into the field and saves.
    void saveAs(const QString& name)
    {
        // The first click enters edit mode and the click after the text is set saves. If the page
        // is already editing, only the saving click happens.
        if (!editing())
            renameButton()->click();
        edit()->setText(name);
        renameButton()->click();
    }

    WgtBaseSettingNew page;
};

// All cases reuse one page object in sequence, so each check also proves nothing shown for the
// previous device stays behind.
TEST_F(BasicPageCloudTest, EachKindOfDeviceFillsThePageAndLeavesNothingOfTheOneBefore)
{
    struct Case {
        QString deviceId;
        QString name, shownId, type, firmware, mac;
        bool hardwareRows;
        bool renameButton;
        int fullInfoRequests;
    };
    // The SDK model comes with the device configuration, after the lists.
    ASSERT_TRUE(
        QTest::qWaitFor([] { return !GetCameraInfo(QStringLiteral("sdk-demo-0001")).cameraType.isEmpty(); }, 15000));
    // In this order, so that each fill follows one with different rows.
    const std::vector<Case> cases = {
        { "zr-demo-0001", "Front door", "zr-demo-0001", "C6 Pro", "V5.2.1 build 231108", "3C:6A:2C:10:00:01", true,
            true, 1 },
        { kSmoke, "Kitchen smoke detector", kSmoke, "", "", "", false, true, 0 },
        { "sdk-demo-0001", "Lobby", "LB0001", "dome", "", "", false, true, 0 },
        // Shared to the user: no rename.
        { "sdk-demo-0004", "Neighbour Door", "ND0004", "", "", "", false, false, 0 },
        // The cloud never sends its hardware: all tries behind one mask, then the values it has.
        { "zr-demo-0002", "Stock room", "zr-demo-0002", "", "", "", true, true, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceId.toStdString());
        open(c.deviceId);
        EXPECT_EQ(text("lab_CameraName"), c.name);
        EXPECT_EQ(edit()->text(), c.name);
        EXPECT_EQ(text("lab_DeviceId"), c.shownId);
        EXPECT_EQ(text("lab_CameraType"), c.type);
        // "label", "label_7" and "label_3" are checked together with the type, firmware and MAC
        // values, so each caption must hide along with its value.
        EXPECT_EQ(shown("label"), !c.type.isEmpty()) << "no empty type row";
        EXPECT_EQ(shown("lab_CameraType"), !c.type.isEmpty());
        EXPECT_EQ(shown("lab_Firmware"), c.hardwareRows);
        EXPECT_EQ(shown("label_7"), c.hardwareRows);
        EXPECT_EQ(shown("lab_MacAddress"), c.hardwareRows);
        EXPECT_EQ(shown("label_3"), c.hardwareRows);
        if (c.hardwareRows) {
            EXPECT_EQ(text("lab_Firmware"), c.firmware);
            EXPECT_EQ(text("lab_MacAddress"), c.mac);
        }
        EXPECT_EQ(renameButton()->isVisibleTo(&page), c.renameButton);
        EXPECT_FALSE(editing());
        // The details are read once for zr-demo-0001 and five times for zr-demo-0002, whose
        // hardware never comes. They are never read for the smoke detector or the sdk devices.
        EXPECT_EQ(fullInfoRequests(c.deviceId), c.fullInfoRequests);
    }
}

TEST_F(BasicPageCloudTest, AFailedDetailsReadIsToldAndNotAskedAgain)
{
    const QString device = QStringLiteral("zr-demo-0001");
    // Three failing replies: HTTP status 500, code 3006, and a success code whose data is an array
    // instead of an object. Each is queued for one read only.
    const vntest::ReplyShape failures[] = {
        { "HTTP 500", { { "httpStatus", 500 } } },
        { "code 3006", { { "code", 3006 } } },
        { "data an array", { { "code", 0 }, { "data", QJsonArray { QJsonObject { { "mac_id", "zr-demo-0001" } } } } } },
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        ASSERT_TRUE(cloud().queueReply(kFullInfo, failure.reply));
        const int before = fullInfoRequests(device);
        vntest::TipWatcher tips;
        open(device);
        // Expects exactly one tip, whose text reads "Failed to get device info!".
        EXPECT_EQ(tips.texts, QStringList { QStringLiteral("获取设备信息失败！") });
        // One request per open, so a failed read is not retried within it.
        EXPECT_EQ(fullInfoRequests(device), before + 1);
        EXPECT_EQ(text("lab_CameraName"), QStringLiteral("Front door")) << "what the list knows still shows";
        EXPECT_EQ(text("lab_DeviceId"), device);
        // After a failure the firmware stays empty, while the name and id still come from the
        // list.
        EXPECT_EQ(text("lab_Firmware"), QString());
    }
    // With no failure queued, the next open reads successfully, shows no tip and fills in the
    // firmware.
    vntest::TipWatcher tips;
    open(device);
    EXPECT_TRUE(tips.texts.isEmpty());
    EXPECT_EQ(text("lab_Firmware"), QStringLiteral("V5.2.1 build 231108"));
}

TEST_F(BasicPageCloudTest, TheDetailValuesStartInOneColumn)
{
    open(QStringLiteral("zr-demo-0001"));
    // The page is given a size, shown and exposed so the layout has placed the labels before their
    // x positions are read. If all four share one left edge, the set holds a single value.
    page.resize(728, 422);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    std::set<int> lefts;
    for (const char* value : { "lab_DeviceId", "lab_CameraType", "lab_Firmware", "lab_MacAddress" })
        lefts.insert(page.findChild<QLabel*>(QLatin1String(value))->x());
    EXPECT_EQ(lefts.size(), 1u);
}

TEST_F(BasicPageCloudTest, ServerTextsShowAsPlainText)
{
    // The tagged name is put only into the cache. Every label on the page must be plain text, so
    // the tags show literally instead of as bold.
    CameraInfo marked = GetCameraInfo(QStringLiteral("sdk-demo-0002"));
    marked.name = QStringLiteral("<b>Garage</b>");
    SetCameraInfo(marked.deviceId, marked);
    open(marked.deviceId);
    for (QLabel* label : page.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    EXPECT_EQ(text("lab_CameraName"), QStringLiteral("<b>Garage</b>"));
}

TEST_F(BasicPageCloudTest, ARenameReachesTheCloudTheListsAndThePageOnce)
{
    struct Case {
        QString deviceId;
        QString newName;
        QString path;
    };
    for (const Case& c :
        { Case { "zr-demo-0001", "Porch", kZrRename }, Case { "sdk-demo-0001", "Hall", kSdkRename } }) {
        SCOPED_TRACE(c.deviceId.toStdString());
        vntest::TipWatcher tips;
        open(c.deviceId);
        // The spy is created after open, so it counts only the rename's signal.
        QSignalSpy renamed(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalUpdateDeviceName);
        renameButton()->click();
        EXPECT_TRUE(editing());
        // The button reads "保存" (save) while editing and goes back to "修改名称" (change name) after
        // saving.
        EXPECT_EQ(renameButton()->text(), QStringLiteral("保存"));
        saveAs(c.newName);

        ASSERT_EQ(renamed.count(), 1);
        // The signal carries the device id and the new name, in that order.
        EXPECT_EQ(renamed.first(), (QList<QVariant> { c.deviceId, c.newName }));
        EXPECT_FALSE(editing());
        EXPECT_EQ(renameButton()->text(), QStringLiteral("修改名称"));
        EXPECT_EQ(text("lab_CameraName"), c.newName);
        // Exactly one request on that device's own rename path.
        EXPECT_EQ(cloud().requests(c.path).size(), 1);
        const QModelIndex row = core().storeModel()->findDevice(c.deviceId);
        const StoreTreeItem* item = ModelStore::itemAt(row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->info.node.name, c.newName) << "the tree keeps the old name";
        // The 50 ms pause lets a late tip arrive before the check that no tip appeared.
        QTest::qWait(50);
        EXPECT_TRUE(tips.texts.isEmpty()) << tips.texts.join(',').toStdString();
    }
    // The cloud itself has the new names: a fresh list brings them back.
    QtConcurrent::run([] { core().GetDeviceInfo(); }).waitForFinished();
    EXPECT_EQ(GetCameraInfo(QStringLiteral("zr-demo-0001")).name, QStringLiteral("Porch"));
    EXPECT_EQ(GetCameraInfo(QStringLiteral("sdk-demo-0001")).name, QStringLiteral("Hall"));
}

TEST_F(BasicPageCloudTest, RefusedRenamesStayInEditModeWithATip)
{
    // The 40-character name lives only in the cache, so the "over the limit as filled" case saves
    // it without retyping.
    CameraInfo longName = GetCameraInfo(QStringLiteral("sdk-demo-0003"));
    longName.name = QString(40, QLatin1Char('x'));
    SetCameraInfo(longName.deviceId, longName);

    struct Case {
        const char* name;
        QString deviceId;
        QString typed; // null: the name as filled
        std::function<void()> prepare;
        QString tip;
        QString requestPath;
    };
    // The cloud refuses the zr rename with code 1002. The smoke detector's kind sends no rename at
    // all. Blank, empty and invisible-character names are refused as empty, and the 40-character
    // name as over 32. Only the refusal case sends a request.
    const std::vector<Case> cases = {
        { "cloud refusal", "zr-demo-0002", "Yard", [this] { ASSERT_TRUE(cloud().queueCode(kZrRename, 1002)); },
            QStringLiteral("设置失败，请稍后重试"), kZrRename },
        { "a kind without rename", kSmoke, "Hall smoke", {}, QStringLiteral("设置失败，请稍后重试"), QString() },
        { "blank", "zr-demo-0002", "   ", {}, QStringLiteral("设备名称为空！"), QString() },
        { "empty", "zr-demo-0002", "", {}, QStringLiteral("设备名称为空！"), QString() },
        { "only characters that show nothing", "zr-demo-0002", QStringLiteral("\u200B\u2060\uFEFF\u3164 \u200D"),
            {}, QStringLiteral("设备名称为空！"), QString() },
        { "over the limit as filled", longName.deviceId, QString(), {}, QStringLiteral("设备名称不能超过32个字符！"),
            QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so request counts and queued replies start fresh.
        ASSERT_TRUE(cloud().resetControl());
        if (c.prepare)
            c.prepare();
        vntest::TipWatcher tips;
        open(c.deviceId);
        QSignalSpy renamed(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalUpdateDeviceName);
        renameButton()->click();
        // A null typed value means saving whatever open put into the field.
        const QString typed = c.typed.isNull() ? edit()->text() : c.typed;
        saveAs(typed);
        // Waits up to 3 s for the first tip, then 50 ms more so a second tip would also be
        // counted.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !tips.texts.isEmpty(); }, 3000)) << "no tip";
        QTest::qWait(50);
        EXPECT_EQ(tips.texts, QStringList { c.tip });
        EXPECT_TRUE(editing());
        EXPECT_EQ(edit()->text(), typed) << "the typed name is kept";
        EXPECT_EQ(renamed.count(), 0);
        // No case may reach the sdk rename path, since none of them use an sdk- device.
        EXPECT_TRUE(cloud().requests(kSdkRename).isEmpty());
        if (c.requestPath.isEmpty()) {
            // Cases without a request path expect no zr rename request either.
            EXPECT_TRUE(cloud().requests(kZrRename).isEmpty());
        } else {
            EXPECT_EQ(cloud().requests(c.requestPath).size(), 1);
        }
    }
}

TEST_F(BasicPageCloudTest, TheNameFieldRefusesForbiddenCharactersAndA33rdOne)
{
    open(QStringLiteral("zr-demo-0002"));
    renameButton()->click();
    edit()->clear();
    // Typing with keyClicks goes through the field's input handling, so "/", "%", "(", ")" and ":"
    // are dropped, leaving "abcdef".
    QTest::keyClicks(edit(), QStringLiteral("a/b%c(d)e:f"));
    EXPECT_EQ(edit()->text(), QStringLiteral("abcdef"));
    // With 32 characters already in the field, a typed "z" is refused.
    edit()->setText(QString(32, QLatin1Char('y')));
    QTest::keyClicks(edit(), QStringLiteral("z"));
    EXPECT_EQ(edit()->text().size(), 32);

    CameraInfo longName = GetCameraInfo(QStringLiteral("sdk-demo-0003"));
    longName.name = QString(40, QLatin1Char('x'));
    SetCameraInfo(longName.deviceId, longName);
    open(longName.deviceId);
    // A 40-character name from the cache fills the field whole; the limit only blocks typing.
    // Eight backspaces from the end bring it to 32.
    EXPECT_EQ(edit()->text().size(), 40) << "a long name is never cut unseen";
    renameButton()->click();
    edit()->end(false);
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(edit(), Qt::Key_Backspace);
    EXPECT_EQ(edit()->text().size(), 32) << "a long name can be shortened";
}

TEST_F(BasicPageCloudTest, ALogoutWhileTheDetailsLoadKeepsTheWindowAway)
{
    // The next five details reads are held 800 ms each, and a logout fires at 100 ms while
    // setDeviceIds waits. It must return false, leave the frame hidden and clear the stored device
    // id.
    ASSERT_TRUE(cloud().queueReply({ { "path", kFullInfo }, { "delayMs", 800 }, { "times", 5 } }));
    SettingsOnOwner settings;
    WgtSettingsMain* window = settings.window;
    QTimer::singleShot(100, [] { emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalLogout(); });
    EXPECT_FALSE(window->setDeviceIds("zr-demo-0001", "", ""));
    EXPECT_FALSE(settings.frame.isVisible());
    EXPECT_EQ(Base::CSingleton<MgrPcSetting>::Instance().getDeviceId(), "");
}

// A held details read is only a read: Esc, the mask's close cross or a close
// request leaves it at once, and the window stays away.
TEST_F(BasicPageCloudTest, TheSettingsWindowCanBeLeftDuringAHeldDetailsRead)
{
    // Each way of leaving is applied to the active modal widget 300 ms in, while a 4 s details
    // reply holds setDeviceIds.
    const auto ways = vntest::leaveWays(true);
    SettingsOnOwner settings;
    WgtSettingsMain* window = settings.window;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        ASSERT_TRUE(cloud().resetControl());
        ASSERT_TRUE(cloud().queueReply({ { "path", kFullInfo }, { "delayMs", 4000 } }));
        QElapsedTimer held;
        held.start();
        QTimer::singleShot(300, [&] {
            QWidget* mask = QApplication::activeModalWidget();
            ASSERT_NE(mask, nullptr) << "no mask while the details are read";
            way.leave(mask);
        });
        EXPECT_FALSE(window->setDeviceIds("zr-demo-0001", "", ""));
        // Under 2000 ms shows setDeviceIds returned when the window was left, not after the 4 s
        // reply.
        EXPECT_LT(held.elapsed(), 2000) << "the wait ended with the read, not when left";
        EXPECT_FALSE(settings.frame.isVisible());
        EXPECT_EQ(Base::CSingleton<MgrPcSetting>::Instance().getDeviceId(), "");
        // The left read still ends on the pool; one slow to send its request would take the next case's held reply.
        EXPECT_TRUE(QTest::qWaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 15000));
    }
    // The next opening reads afresh and fills the window.
    ASSERT_TRUE(cloud().resetControl());
    // After a reset with nothing held, opening reads again and fills in the firmware.
    EXPECT_TRUE(window->setDeviceIds("zr-demo-0001", "", ""));
    EXPECT_EQ(window->basicPage()->findChild<QLabel*>(QStringLiteral("lab_Firmware"))->text(),
        QStringLiteral("V5.2.1 build 231108"));
}

// The mask of a held rename ignores Esc: closed, it would leave the GUI thread
// waiting for the request with nothing on screen.
TEST_F(BasicPageCloudTest, EscDuringAHeldRenameLeavesTheWindowAnswering)
{
    // The rename reply is held 1500 ms. At 300 ms Esc goes to the mask. A zero-delay timer
    // measures how soon the event loop runs again, and a 50 ms timer checks the mask is still
    // shown. The QPointer reads false if the mask was destroyed.
    ASSERT_TRUE(cloud().queueReply({ { "path", kZrRename }, { "code", 0 }, { "delayMs", 1500 } }));
    open(QStringLiteral("zr-demo-0002"));
    const QString name = edit()->text();
    page.show();
    QElapsedTimer sinceEsc;
    qint64 answeredAfterMs = -1;
    bool maskStayed = false;
    QTimer::singleShot(300, [&] {
        QPointer<QWidget> mask = QApplication::activeModalWidget();
        ASSERT_FALSE(mask.isNull()) << "no mask while the rename is held";
        QTest::keyClick(mask, Qt::Key_Escape);
        sinceEsc.start();
        QTimer::singleShot(0, [&] { answeredAfterMs = sinceEsc.elapsed(); });
        QTimer::singleShot(50, [&, mask] { maskStayed = mask && mask->isVisible(); });
    });
    // saveAs returns only when the rename ends. processEvents then runs any timers still pending,
    // so both values are set before the checks.
    saveAs(name);
    QCoreApplication::processEvents();
    ASSERT_GE(answeredAfterMs, 0) << "nothing ran after Esc until the rename ended";
    // Under 100 ms means events kept running while the rename was still held.
    EXPECT_LT(answeredAfterMs, 100);
    EXPECT_TRUE(maskStayed);
    EXPECT_EQ(cloud().requests(kZrRename).size(), 1);
    EXPECT_FALSE(editing()) << "the rename ended normally";
}

} // namespace
