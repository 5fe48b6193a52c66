// The passenger-flow, storage-card and sensitivity pages: what each sends to
// the settings manager, what it refuses, and what it shows of the answers.
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "devicesettings/MgrPcSetting.h"
#include "devicesettings/pages/QDrawRegionWgt.h"
#include "devicesettings/pages/WgtPassengerFlowSetting.h"
#include "devicesettings/pages/WgtSensitivitySetting.h"
#include "devicesettings/pages/WgtStorageSetting.h"
#include "media/MgrDevThumbnail.h"
#include "tests/support/BoxAnswerer.h"
#include "tests/support/TipWatcher.h"
#include "tests/support/Wait.h"
#include "uikit/QCalendarTimeEdit.h"
#include "uikit/SensitivitySlider.h"
#include "uikit/VnDlgWaiting.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Every spy and connection in this file goes through this one MgrPcSetting singleton, so a page's
// requests reach the spies of whichever fixture is alive at the time.
MgrPcSetting& manager()
{
    return Base::CSingleton<MgrPcSetting>::Instance();
}

// A 64 x 36 pixmap filled with one colour gives a non-null thumbnail. The tests only ask whether
// the region holds a picture, never which colour it has.
QPixmap picture(const QColor& colour)
{
    QPixmap pixmap(64, 36);
    pixmap.fill(colour);
    return pixmap;
}

// The page is built as a member before the constructor body runs, so it exists before the data
// core is pointed at this fixture's thumbnail manager.
class PassengerFlowTest : public ::testing::Test {
protected:
    PassengerFlowTest()
    {
        Base::CSingleton<VnDataCore>::Instance().setThumbnailManager(&thumbnails);
        // The thumbnail test matches incoming pictures against this id, and against
        // "sdk-demo-0001" as the other device.
        page.setDeviceId(QStringLiteral("zr-demo-0001"));
    }
    // Clears the data core's pointer before the member thumbnail manager is destroyed, so the
    // singleton is not left holding it for the next test.
    ~PassengerFlowTest() override { Base::CSingleton<VnDataCore>::Instance().setThumbnailManager(nullptr); }

    // Writes the raw text into both editors. The "8 am" case relies on the editor taking text as
    // typed, so that the page's own check refuses it when confirm is pressed.
    void setTimes(const QString& start, const QString& end)
    {
        page.findChild<QCalendarTimeEdit*>(QStringLiteral("editStartTime"))->setText(start);
        page.findChild<QCalendarTimeEdit*>(QStringLiteral("editEndTime"))->setText(end);
    }
    // Each press of the save button asks exactly one question box, which BoxAnswerer answers from
    // its script.
    void confirm() { page.findChild<QPushButton*>(QStringLiteral("pBtnSure"))->click(); }
    QDrawRegionWgt* region() { return page.findChild<QDrawRegionWgt*>(QStringLiteral("wgtDrawRegion")); }

    MgrDevThumbnail thumbnails;
    vntest::BoxAnswerer boxes;
    vntest::TipWatcher tips;
    WgtPassengerFlowSetting page;
    // The spies are members, so each test starts at zero. The table test below also clears them
    // before every case.
    QSignalSpy status { &manager(), &MgrPcSetting::signalSetPassengerFlowStatus };
    QSignalSpy schedules { &manager(), &MgrPcSetting::signalSetPassengerFlowSchedules };
    QSignalSpy regions { &manager(), &MgrPcSetting::signalSetPassengerFlowRegion };
};

TEST_F(PassengerFlowTest, ThePeriodIsReadAsShownAndAStartAfterTheEndIsRefused)
{
    EXPECT_EQ(page.findChild<QCalendarTimeEdit*>(QStringLiteral("editStartTime"))->text(), QStringLiteral("00:00"));
    struct Case {
        const char* start;
        const char* end;
        bool confirmed;
        bool sent;
        const char* tip;
    };
    // Equal times (08:00-08:00) are accepted. "23:59"-"00:00" is refused, so a period cannot wrap
    // past midnight. A cancelled question sends nothing and shows no tip, and "8 am" is refused as
    // an invalid time rather than the wrong order.
    const std::vector<Case> cases = {
        { "08:00", "08:00", true, true, nullptr },
        { "08:30", "17:45", true, true, nullptr },
        { "09:00", "08:30", true, false, "开始时间不能大于结束时间！" },
        { "23:59", "00:00", true, false, "开始时间不能大于结束时间！" },
        { "08:00", "09:00", false, false, nullptr },
        { "8 am", "09:00", true, false, "统计时间不是有效的时间！" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "-" + c.end);
        status.clear();
        schedules.clear();
        regions.clear();
        tips.texts.clear();
        boxes.texts.clear();
        // One scripted answer per box: true accepts the save question, false cancels it.
        boxes.script({ c.confirmed });
        setTimes(QString::fromLatin1(c.start), QString::fromLatin1(c.end));
        confirm();
        // The save question is shown in every case, including those whose times are refused
        // afterwards.
        EXPECT_EQ(boxes.texts, QStringList({ QStringLiteral("确定要保存设置吗？") }));
        EXPECT_EQ(tips.texts, c.tip ? QStringList({ QString::fromUtf8(c.tip) }) : QStringList());
        // ASSERT stops the case before the at(0) reads below can touch an empty spy.
        ASSERT_EQ(schedules.count(), c.sent ? 1 : 0);
        // Status, schedules and region go out together or not at all.
        EXPECT_EQ(status.count(), schedules.count());
        EXPECT_EQ(regions.count(), schedules.count());
        if (c.sent) {
            const QTime start = QTime::fromString(QString::fromLatin1(c.start), QStringLiteral("HH:mm"));
            const QTime end = QTime::fromString(QString::fromLatin1(c.end), QStringLiteral("HH:mm"));
            // Times are sent as seconds since midnight. For example, 08:30 gives 30600 and 17:45
            // gives 63900.
            EXPECT_EQ(schedules.at(0).at(0).value<VnInt64>(), start.msecsSinceStartOfDay() / 1000);
            EXPECT_EQ(schedules.at(0).at(1).value<VnInt64>(), end.msecsSinceStartOfDay() / 1000);
        }
    }
}

TEST_F(PassengerFlowTest, TheSwitchAndANormalisedRegionGoOutInOrder)
{
    std::vector<std::string> order;
    // note() returns a slot that appends its label, so the vector records the order in which the
    // three signals arrive.
    const auto note = [&order](const char* what) { return [&order, what] { order.push_back(what); }; };
    // Using a local receiver disconnects the three lambdas when it goes out of scope. Without it,
    // the singleton manager would keep slots that capture this test's stack.
    QObject context;
    QObject::connect(&manager(), &MgrPcSetting::signalSetPassengerFlowStatus, &context, note("status"));
    QObject::connect(&manager(), &MgrPcSetting::signalSetPassengerFlowSchedules, &context, note("schedules"));
    QObject::connect(&manager(), &MgrPcSetting::signalSetPassengerFlowRegion, &context, note("region"));

    setTimes(QStringLiteral("08:00"), QStringLiteral("20:00"));
    confirm();
    EXPECT_EQ(order, (std::vector<std::string> { "status", "schedules", "region" }));
    // With no region drawn, the page sends the list 0, 0, 1, 1.
    EXPECT_EQ(regions.at(0), (QList<QVariant> { 0, 0, 1, 1 })) << "nothing drawn";

    // Turning the switch on unchecks Off, so the two boxes act as one exclusive pair.
    QTest::mouseClick(page.findChild<QCheckBox*>(QStringLiteral("checkBoxOn")), Qt::LeftButton);
    EXPECT_FALSE(page.findChild<QCheckBox*>(QStringLiteral("checkBoxOff"))->isChecked());
    page.findChild<QPushButton*>(QStringLiteral("pBtnDraw"))->click();
    // The region widget is shown so that it has a geometry to receive the drag.
    region()->show();
    QTest::mousePress(region(), Qt::LeftButton, Qt::NoModifier, { 200, 150 });
    // The move event is built by hand so that it carries the held left button in buttons() while
    // the drag is in progress.
    QMouseEvent move(QEvent::MouseMove, QPoint(50, 40), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(region(), &move);
    QTest::mouseRelease(region(), Qt::LeftButton, Qt::NoModifier, { 50, 40 });
    confirm();
    EXPECT_TRUE(status.last().at(0).toBool());
    EXPECT_EQ(regions.last(), (QList<QVariant> { 128, 163, 387, 452 })) << "a drag up and left, corners ordered";

    QTest::mouseClick(page.findChild<QCheckBox*>(QStringLiteral("checkBoxOff")), Qt::LeftButton);
    EXPECT_FALSE(page.findChild<QCheckBox*>(QStringLiteral("checkBoxOn"))->isChecked());
    // Delete drops the drawn region, so the next save sends the same 0, 0, 1, 1 as when nothing is
    // drawn.
    page.findChild<QPushButton*>(QStringLiteral("pBtnDelete"))->click();
    confirm();
    EXPECT_FALSE(status.last().at(0).toBool());
    EXPECT_EQ(regions.last(), (QList<QVariant> { 0, 0, 1, 1 }));
}

TEST_F(PassengerFlowTest, OnlyThisDevicesPictureLandsAndAFailureIsNotAskedAgainAtOnce)
{
    // Counts the page's requests for a thumbnail of its device.
    QSignalSpy asked(&manager(), &MgrPcSetting::signalGetThumbnail);
    page.show();
    EXPECT_EQ(asked.count(), 1);
    // A picture for another id is ignored even though it arrives successfully.
    emit thumbnails.signalAddThumbnail(QStringLiteral("sdk-demo-0001"), picture(Qt::red), true);
    EXPECT_FALSE(region()->hasPicture()) << "another device's picture";
    // Two failed answers for this device leave the count at one, so a failure does not trigger a
    // new request straight away.
    emit thumbnails.signalAddThumbnail(QStringLiteral("zr-demo-0001"), QPixmap(), false);
    emit thumbnails.signalAddThumbnail(QStringLiteral("zr-demo-0001"), QPixmap(), false);
    EXPECT_EQ(asked.count(), 1) << "a failure does not loop";
    page.hide();
    page.show();
    EXPECT_EQ(asked.count(), 2) << "the next showing asks again";
    emit thumbnails.signalAddThumbnail(QStringLiteral("zr-demo-0001"), picture(Qt::green), true);
    EXPECT_TRUE(region()->hasPicture());

    // Switching devices clears the region's picture before any picture for the new device arrives.
    page.setDeviceId(QStringLiteral("sdk-demo-0001"));
    EXPECT_FALSE(region()->hasPicture()) << "the next device starts without the last one's picture";
}

TEST(StoragePage, CapacityTextAndColourFollowTheUsedShare)
{
    // Sizes are in bytes with GiB = 1024^3. The text shows at most two decimals with trailing
    // zeros dropped: 29.723 shows as 29.72, 12.5 stays 12.5 and 64 shows as 64.
    constexpr double GiB = 1024.0 * 1024 * 1024;
    struct Case {
        double freeBytes, totalBytes;
        int percent;
        QColor chunk;
        const char* text;
    };
    const QColor green(0, 200, 9);
    const QColor red(255, 81, 38, 230);
    // Used share is truncated: 17.223 of 29.723 is 57.9% and gives 57, while 28.896 of 28.9 gives
    // 99. 70% stays green and 71% turns red. A zero total gives 0 rather than dividing, even with
    // 5 GiB free.
    const std::vector<Case> cases = {
        { 12.5 * GiB, 29.723 * GiB, 57, green, "总量：29.72GB  剩余：12.5GB" },
        { 0, 0, 0, green, "总量：0GB  剩余：0GB" },
        { 64 * GiB, 64 * GiB, 0, green, "总量：64GB  剩余：64GB" },
        { 30 * GiB, 100 * GiB, 70, green, "总量：100GB  剩余：30GB" },
        { 29 * GiB, 100 * GiB, 71, red, "总量：100GB  剩余：29GB" },
        { 0.004 * GiB, 28.9 * GiB, 99, red, "总量：28.9GB  剩余：0GB" },
        { 5 * GiB, 0, 0, green, "总量：0GB  剩余：5GB" },
    };
    WgtStorageSetting page;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        page.updateCapacity(c.freeBytes, c.totalBytes);
        EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("labVolume"))->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(page.findChild<QProgressBar*>(QStringLiteral("progressBar"))->value(), c.percent);
        // capacityOf is static, so the chunk colour is compared directly instead of being read
        // back from the bar's style.
        EXPECT_EQ(WgtStorageSetting::capacityOf(c.freeBytes, c.totalBytes).chunk, c.chunk);
    }
}

class StorageFormatTest : public ::testing::Test {
protected:
    // Puts two cameras in the cache, identical except for id and status: 0001 has status 1 and
    // counts as online, 0002 has status 0 and counts as offline.
    StorageFormatTest()
    {
        CameraInfo camera;
        camera.deviceId = QStringLiteral("sdk-demo-0001");
        camera.factoryType = 0;
        camera.status = 1;
        SetCameraInfo(camera.deviceId, camera);
        CameraInfo off = camera;
        off.deviceId = QStringLiteral("sdk-demo-0002");
        off.status = 0;
        SetCameraInfo(off.deviceId, off);
    }
    // Clears the manager's ids so the next test does not start with this one's device.
    ~StorageFormatTest() override { manager().setDeviceIds("", "", ""); }

    vntest::BoxAnswerer boxes;
    vntest::TipWatcher tips;
    WgtStorageSetting page;
    QSignalSpy formats { &manager(), &MgrPcSetting::signalFormatSDCard };
};

TEST_F(StorageFormatTest, AnOfflineCameraIsWarnedAndAConfirmedFormatEndsWithItsRealAnswer)
{
    struct Case {
        const char* device;
        bool answer;
        const char* question;
        int formats;
    };
    // An offline device and a device absent from the cache get the same warning and no format.
    // Cancelling the question sends nothing. Only a confirmed format on the online camera sends
    // one request.
    const std::vector<Case> cases = {
        { "sdk-demo-0002", true, "设备离线时无法使用格式化功能", 0 },
        { "unknown-device", true, "设备离线时无法使用格式化功能", 0 },
        { "sdk-demo-0001", false, "确定要格式化存储卡吗？", 0 },
        { "sdk-demo-0001", true, "确定要格式化存储卡吗？", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + (c.answer ? " confirmed" : " cancelled"));
        // Only the manager's ids change between cases, so the page takes its device from the
        // manager when the button is clicked.
        manager().setDeviceIds(c.device, "", "token-1");
        formats.clear();
        boxes.texts.clear();
        tips.texts.clear();
        boxes.script({ c.answer });
        page.findChild<QPushButton*>(QStringLiteral("pBtnFormat"))->click();
        // The 10 s limit lies far below the manager's two-minute time-out, so passing shows that
        // the wait ended on the answer itself.
        if (c.formats)
            ASSERT_TRUE(vntest::waitUntil([&] { return !tips.texts.isEmpty(); }, 10000))
                << "the wait ends with the manager's answer, not at its two-minute time-out";
        EXPECT_EQ(boxes.texts, QStringList({ QString::fromUtf8(c.question) }));
        EXPECT_EQ(formats.count(), c.formats);
        EXPECT_EQ(tips.texts, c.formats ? QStringList({ QStringLiteral("格式化SD卡失败！") }) : QStringList());
    }
}

TEST_F(StorageFormatTest, CardStateAndRecordMode)
{
    // The page is never shown, so isVisibleTo(&page) is used because plain isVisible() would be
    // false for every child.
    page.setCardAvailable(false);
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("labStatus"))->text(), QStringLiteral("不可用"));
    EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("pBtnFormat"))->isVisibleTo(&page));
    EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("textEditTip"))->isVisibleTo(&page));
    page.setCardAvailable(true);
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("labStatus"))->text(), QStringLiteral("可用"));
    EXPECT_TRUE(page.findChild<QWidget*>(QStringLiteral("pBtnFormat"))->isVisibleTo(&page));
    EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("textEditTip"))->isVisibleTo(&page));

    QSignalSpy modes(&manager(), &MgrPcSetting::signalChangeRecordModel);
    page.setRecordModel(3);
    // The first save is cancelled and sends nothing. The second is confirmed and sends mode 3.
    boxes.script({ false, true });
    page.findChild<QPushButton*>(QStringLiteral("pBtnSave"))->click();
    EXPECT_EQ(modes.count(), 0);
    page.findChild<QPushButton*>(QStringLiteral("pBtnSave"))->click();
    ASSERT_EQ(modes.count(), 1);
    EXPECT_EQ(modes.at(0).at(0).toInt(), 3);
    // Both saves ask this question, and only the first text is checked.
    EXPECT_EQ(boxes.texts.value(0), QStringLiteral("确定要修改录制模式吗？"));
}

TEST(SensitivityPage, EachNewPositionSendsItsValueOnce)
{
    QSignalSpy sound(&manager(), &MgrPcSetting::signalModifySoundSensitivity);
    QSignalSpy motion(&manager(), &MgrPcSetting::signalModifyMotionSensitivity);
    WgtSensitivitySetting page;
    EXPECT_EQ(sound.count() + motion.count(), 0) << "construction sends nothing";
    auto* soundSlider = page.findChild<SensitivitySlider*>(QStringLiteral("sld_Sound"));
    auto* motionSlider = page.findChild<SensitivitySlider*>(QStringLiteral("sld_Motion"));
    // Five positions, 0 to 4. The table maps each position to the values it sends: position 2
    // sends sound 90 and motion 80.
    EXPECT_EQ(soundSlider->maximum(), 4);
    const std::vector<std::pair<VnUInt32, VnUInt32>> values = { { 80, 30 }, { 85, 50 }, { 90, 80 }, { 95, 90 },
        { 100, 100 } };
    // Each position differs from the one before it, so every setValue is a real change that has to
    // send exactly once.
    for (int position : { 4, 2, 1, 3, 0 }) {
        SCOPED_TRACE(position);
        sound.clear();
        motion.clear();
        soundSlider->setValue(position);
        motionSlider->setValue(position);
        ASSERT_EQ(sound.count(), 1);
        ASSERT_EQ(motion.count(), 1);
        EXPECT_EQ(sound.at(0).at(0).value<VnUInt32>(), values[position].first);
        EXPECT_EQ(motion.at(0).at(0).value<VnUInt32>(), values[position].second);
        soundSlider->setValue(position);
        EXPECT_EQ(sound.count(), 1) << "the same position sends nothing";
    }
}

} // namespace
