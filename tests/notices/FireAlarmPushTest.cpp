// The demo cloud's fire alarms of both record forms, read by the real record
// list and shown by the toast.
#include "FireAlarmTestSupport.h"

#include "notices/CPopMsgTipsDlg.h"
#include "tests/support/DemoCloudFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace vntest;

namespace {

// One demo cloud serves the whole suite. Each test resets its control state, so pushes queued by
// an earlier test are gone before it runs.
class FireAlarmPushTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_cloud = std::make_unique<DemoCloudFixture>();
        QString error;
        ASSERT_TRUE(s_cloud->start(&error)) << error.toStdString();
    }
    static void TearDownTestSuite() { s_cloud.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(s_cloud->resetControl());
        FireAlarmInfos::Instance().Clear();
    }
    void TearDown() override { FireAlarmInfos::Instance().Clear(); }

    static std::unique_ptr<DemoCloudFixture> s_cloud;
};

std::unique_ptr<DemoCloudFixture> FireAlarmPushTest::s_cloud;

TEST_F(FireAlarmPushTest, BothFormsReachTheToastAsTheirDetectorsAndTexts)
{
    // 2023-11-14 22:13:20 UTC, shown at the platform's UTC+8 in form A.
    const double eventTime = 1700000000000.0;
    // pushFireAlarm returns the owner's phone and the push it queued. Pushes queue per phone in
    // push order, so pending[0] is the form-A push made first.
    const QJsonObject a
        = s_cloud->pushFireAlarm({ { "macId", "smoke-demo-0001" }, { "form", "A" }, { "eventTime", eventTime } });
    const QJsonObject b = s_cloud->pushFireAlarm(
        { { "macId", "smoke-demo-0003" }, { "form", "B" }, { "eventTime", eventTime }, { "content", "烟雾浓度过高" } });
    EXPECT_EQ(a.value("phone").toString(), "13800000000");
    const QJsonArray pending = s_cloud->pendingPushes("13800000000");
    ASSERT_EQ(pending.size(), 2);
    EXPECT_EQ(pending[0].toObject(), a.value("push").toObject());
    for (const QJsonValue& push : pending)
        EXPECT_EQ(push.toObject().value("type").toString(), "grpc_device_alarm");
    // The other owner's queue stays empty: a push goes only to the detector's owner.
    EXPECT_TRUE(s_cloud->pendingPushes("13800000002").isEmpty());

    CPopMsgTipsDlg toast;
    // A no-op sound player keeps the toast silent.
    toast.setSoundPlayer([](const QString&) {});
    const auto field = [&toast](const char* name) { return toast.findChild<QLineEdit*>(name)->text(); };

    // The toast is fed the push's "content" object. It reads the record into the shared list as
    // well as into its own fields, so the list's current row becomes this detector.
    toast.slotSetAlarmInfos(pending[0].toObject().value("content").toObject());
    EXPECT_EQ(field("deviceName"), "Kitchen smoke detector");
    EXPECT_EQ(field("alarmTime"), "2023-11-15 06:13:20");
    EXPECT_EQ(field("alarmContent"), "检测到烟雾，请立即处理");
    EXPECT_EQ(FireAlarmInfos::Instance().currentAlarmType(), 0);
    EXPECT_EQ(FireAlarmInfos::Instance().currentColumnText(FireAlarmInfos::ColDeviceKey), "smoke-demo-0001");

    // The form-B push comes second, so it sits on top of the list with kind 1, and its millisecond
    // text is kept as sent.
    toast.slotSetAlarmInfos(pending[1].toObject().value("content").toObject());
    EXPECT_EQ(field("deviceName"), "Demo Shop Office smoke detector");
    EXPECT_EQ(field("alarmContent"), "烟雾浓度过高");
    EXPECT_EQ(FireAlarmInfos::Instance().currentAlarmType(), 1);
    EXPECT_EQ(FireAlarmInfos::Instance().currentColumnText(FireAlarmInfos::ColTimeMs), "1700000000000");
    EXPECT_EQ(alarmKeys(), QStringList({ "smoke-demo-0003", "smoke-demo-0001" }));
}

TEST_F(FireAlarmPushTest, AlarmsGoToTheDetectorsOwnerAndBadRequestsQueueNothing)
{
    // A detector of the second owner routes its alarm to that owner's queue only.
    EXPECT_EQ(s_cloud->pushFireAlarm({ { "macId", "smoke-second-0001" } }).value("phone").toString(), "13800000002");
    ASSERT_EQ(s_cloud->pendingPushes("13800000002").size(), 1);
    EXPECT_TRUE(s_cloud->pendingPushes("13800000000").isEmpty());

    // Posts the request body as raw JSON to the control endpoint and returns only the HTTP status.
    const auto status = [](const QJsonObject& request) {
        return s_cloud
            ->send("POST", "control/firealarm", QJsonDocument(request).toJson(),
                { { "Content-Type", "application/json" } })
            .httpStatus;
    };
    // An unknown detector and an unknown form are both refused with 400, and neither queues a
    // push.
    EXPECT_EQ(status({ { "macId", "zr-demo-0001" } }), 400);
    EXPECT_EQ(status({ { "macId", "smoke-demo-0001" }, { "form", "C" } }), 400);
    EXPECT_TRUE(s_cloud->pendingPushes("13800000000").isEmpty());

    // resetControl drops pending pushes too, so the second owner's queue is empty again.
    ASSERT_TRUE(s_cloud->resetControl());
    EXPECT_TRUE(s_cloud->pendingPushes("13800000002").isEmpty());
}

} // namespace
