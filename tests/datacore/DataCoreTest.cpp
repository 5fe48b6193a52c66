// The data core against the demo cloud: login follow-up, device lists of
// both platforms, pushed statuses, configuration answers and renaming.
#include "cloud/ZRHttpData.h"
#include "datacore/DeviceInfoCache.h"
#include "datacore/ModelHistory.h"
#include "datacore/ModelInspection.h"
#include "datacore/ModelStore.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "provider/database/FixedText.h"
#include "provider/database/VnDataBase.h"
#include "provider/user/IThirdUserApi.h"
#include "tests/cloud/DemoCloudTest.h"
#include "tests/support/LogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cstring>
#include <thread>

namespace {

const QString kStatistics = QStringLiteral("/api/event/statistic/addEvent");
const QString kSdkDevices = QStringLiteral("/sdk/v1/user/devices");
const QString kSdkLogin = QStringLiteral("/sdk/v1/user/login");

class DataCoreTest : public DemoCloudTest {
protected:
    // The data core is initialised once per suite, after the demo cloud has been set up by the
    // base class.
    static void SetUpTestSuite()
    {
        DemoCloudTest::SetUpTestSuite();
        core().Initialize();
    }
    void SetUp() override
    {
        DemoCloudTest::SetUp();
        // Every test starts with cameras mode 0, whatever an earlier test set.
        core().setCamerasMode(0);
    }
    void TearDown() override
    {
        // Logs out and drops play hooks that capture test locals. It then waits for any capability
        // run to finish, so no task from this test is still changing the cache when the next test
        // starts.
        core().Logout();
        core().setPlayRegistryHooks({});
        ASSERT_TRUE(QTest::qWaitFor([] { return !core().isFetchingCapabilities(); }, 10000));
        DemoCloudTest::TearDown();
    }

    static VnDataCore& core() { return Base::CSingleton<VnDataCore>::Instance(); }

    // Logs in and waits until this login's lists reached the store tree, every SDK
    // configuration answer was applied and the push stream is open.
    static void loginAndWait()
    {
        // Counts the list arrivals and the SDK configuration answers. The stack QObject owns both
        // connections, so the lambdas capturing these locals are disconnected when the function
        // returns.
        int appended = 0;
        int configured = 0;
        QObject receiver;
        QObject::connect(&core(), &VnDataCore::signalAppendDevLists, &receiver, [&] { ++appended; });
        QObject::connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalGotIdNow, &receiver,
            [&](QString id) { configured += id.startsWith("sdk-") ? 1 : 0; });
        // Called directly, as the login window would on success; the waits below cover everything
        // it starts in the background.
        core().slotLoginSuccess();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return appended > 0 && configured >= 4 && core().IsConnected() && !core().isFetchingCapabilities()
                    && core().storeModel()->findDevice("zr-demo-0001").isValid();
            },
            // A whole login: under a sanitizer on a loaded machine it can take more than 15 s.
            30000));
    }
    // Asks the demo cloud to push a message and returns how many clients it was delivered to, or
    // -1 when the reply has no count.
    static int push(const QJsonObject& message)
    {
        return cloud()
            .send("POST", "/control/sdkpush", QJsonDocument(message).toJson())
            .json()
            .value("delivered")
            .toInt(-1);
    }
    // A missing id fails the test through EXPECT and still returns a default CameraInfo, so
    // callers can go on reading fields.
    static CameraInfo cached(const QString& id)
    {
        CameraInfo info;
        EXPECT_TRUE(FindCameraInfo(id, &info)) << id.toStdString();
        return info;
    }
    static bool inHistory(const QString& id)
    {
        // Matches on device id only, across every history entry the model holds.
        for (const HISTORY_ITEM_INFO& entry : core().historyModel()->entries()) {
            if (entry.deviceId == id)
                return true;
        }
        return false;
    }
};

TEST_F(DataCoreTest, LoginFillsUserRowHistoryAnalyticsAndBothDeviceLists)
{
    auto& database = Base::CSingleton<VnDataBase>::Instance();
    StruHistoryInfo row;
    // A history row for sdk-demo-0002 is written before login into a history table emptied first,
    // so finding it afterwards shows that login loads this user's history from the database.
    vn::WriteFixedText(row.userId, demoPhone());
    vn::WriteFixedText(row.deviceId, QStringLiteral("sdk-demo-0002"));
    vn::WriteFixedText(row.name, QStringLiteral("Garage"));
    ASSERT_TRUE(database.DeleteAllHistoryData());
    ASSERT_TRUE(database.InsertHistorys({ row }));

    // Captures every log line written during login; the end of the test checks that no secret
    // reached the log.
    vntest::LogCapture log;
    loginAndWait();

    _StruUserInfo user;
    ASSERT_TRUE(database.QueryUserInfo(user));
    EXPECT_EQ(vn::ReadFixedText(user.userId), demoPhone());
    EXPECT_TRUE(inHistory("sdk-demo-0002"));

    // The SDK token the demo cloud hands out is read from its fixture, so the stored token can be
    // compared with it.
    const QString sdkToken = cloud().fixtureData().value("sdk").toObject().value("token").toString();
    EXPECT_EQ(Base::CSingleton<ZRHttpData>::Instance().sdkToken(), sdkToken);

    // The first statistics upload after login carries the login success event.
    ASSERT_TRUE(QTest::qWaitFor([] { return !cloud().requests(kStatistics).isEmpty(); }, 10000));
    EXPECT_TRUE(
        cloud().requests(kStatistics).first().toObject().value("body").toString().contains("pcpersonal_login_success"));

    // SDK devices: availability and status words, sharing.
    EXPECT_EQ(cached("sdk-demo-0001").status, 1);
    EXPECT_EQ(cached("sdk-demo-0002").status, 0);
    EXPECT_EQ(cached("sdk-demo-0003").status, 7);
    EXPECT_EQ(cached("sdk-demo-0004").shareId, "share-0004");
    EXPECT_EQ(cached("sdk-demo-0004").shareFlag, 1);
    EXPECT_EQ(cached("sdk-demo-0001").factoryType, 0);
    // Second platform.
    const CameraInfo front = cached("zr-demo-0001");
    EXPECT_EQ(front.factoryType, 3);
    EXPECT_EQ(front.status, 1);
    EXPECT_EQ(front.shareFlag, 0);
    EXPECT_FALSE(front.jwtoken.isEmpty());
    // The capability replies reach the records the control bar reads, without a reload.
    EXPECT_TRUE(front.supportsPtz);
    EXPECT_FALSE(cached("zr-demo-0002").supportsPtz);
    // All four other demo devices reached the store tree, not only the one loginAndWait waited
    // for.
    for (const char* id : { "sdk-demo-0002", "sdk-demo-0003", "sdk-demo-0004", "zr-demo-0002" })
        EXPECT_TRUE(core().storeModel()->findDevice(id).isValid()) << id;

    // The configuration answers follow on the device centre's thread.
    ASSERT_TRUE(QTest::qWaitFor([] { return cached("sdk-demo-0001").cameraType == "dome"; }, 10000));
    EXPECT_TRUE(core().deviceFlags()->isPtz("sdk-demo-0001"));
    EXPECT_EQ(core().deviceFlags()->cloudStatus("sdk-demo-0001"), 1);
    EXPECT_EQ(cached("sdk-demo-0001").status, 1);
    EXPECT_EQ(cached("sdk-demo-0003").status, 7);

    // The log must contain neither token nor the phone number, while "Login info is:" shows login
    // did write to the log.
    const std::string lines = log.text();
    EXPECT_EQ(lines.find(Base::CSingleton<ZRHttpData>::Instance().token().toStdString()), std::string::npos);
    EXPECT_EQ(lines.find(sdkToken.toStdString()), std::string::npos);
    EXPECT_EQ(lines.find(demoPhone().toStdString()), std::string::npos);
    EXPECT_NE(lines.find("Login info is:"), std::string::npos);
}

TEST_F(DataCoreTest, PushedStatusesChangeCacheTreeAndSignalsOnTheGuiThread)
{
    loginAndWait();
    QStringList online;
    QStringList offline;
    // The hooks only record ids; the third hook is left null.
    core().setPlayRegistryHooks(
        { [&](const QString& id) { online << id; }, [&](const QString& id) { offline << id; }, nullptr });
    QList<QPair<QString, int>> signalled;
    bool offGuiThread = false;
    QObject receiver;
    // DirectConnection runs the lambda on whichever thread emits, so offGuiThread becomes true if
    // any status signal came from a thread other than the GUI thread.
    QObject::connect(
        &Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalDeviceStatusChanged, &receiver,
        [&](QString id, ZR_DEV_STATUS_E status) {
            offGuiThread |= QThread::currentThread() != qApp->thread();
            signalled.append({ id, int(status) });
        },
        Qt::DirectConnection);
    // Each push must be delivered to exactly one client, and then exactly one more status signal
    // must arrive.
    const auto pushAndWait = [&](const char* id, int code) {
        const int before = signalled.size();
        EXPECT_EQ(push({ { "type", "status" }, { "deviceId", id }, { "code", code } }), 1);
        return QTest::qWaitFor([&] { return signalled.size() == before + 1; }, 10000);
    };

    ASSERT_TRUE(pushAndWait("sdk-demo-0002", 0));
    // Pushed code 0 is signalled and cached as status 1, and the online hook fires.
    EXPECT_EQ(signalled.last(), qMakePair(QString("sdk-demo-0002"), 1));
    EXPECT_EQ(cached("sdk-demo-0002").status, 1);
    EXPECT_EQ(online, QStringList { "sdk-demo-0002" });

    ASSERT_TRUE(pushAndWait("sdk-demo-0001", 1));
    // Pushed code 1 is signalled and cached as status 0, and the offline hook fires.
    EXPECT_EQ(signalled.last(), qMakePair(QString("sdk-demo-0001"), 0));
    EXPECT_EQ(cached("sdk-demo-0001").status, 0);
    EXPECT_EQ(offline, QStringList { "sdk-demo-0001" });

    ASSERT_TRUE(pushAndWait("sdk-demo-0001", 7));
    EXPECT_EQ(signalled.last(), qMakePair(QString("sdk-demo-0001"), 7));
    EXPECT_EQ(cached("sdk-demo-0001").status, 7);

    ASSERT_TRUE(pushAndWait("sdk-demo-0001", 9));
    // Pushed code 9 is signalled as 1, but the cache keeps the 7 it already held.
    EXPECT_EQ(signalled.last(), qMakePair(QString("sdk-demo-0001"), 1));
    EXPECT_EQ(cached("sdk-demo-0001").status, 7);

    core().slotAddHistoryRecord("sdk-demo-0004");
    ASSERT_TRUE(inHistory("sdk-demo-0004"));
    ASSERT_TRUE(pushAndWait("sdk-demo-0004", 3));
    // Pushed code 3 is signalled as 4 and removes the device from the cache, the store tree and
    // the history, which is why a history record is added first.
    EXPECT_EQ(signalled.last(), qMakePair(QString("sdk-demo-0004"), 4));
    CameraInfo gone;
    EXPECT_FALSE(FindCameraInfo("sdk-demo-0004", &gone));
    EXPECT_FALSE(core().storeModel()->findDevice("sdk-demo-0004").isValid());
    EXPECT_FALSE(inHistory("sdk-demo-0004"));

    ASSERT_TRUE(pushAndWait("sdk-demo-0003", 5));
    // Pushed code 5 is signalled as 5 and removes the device from the store tree.
    EXPECT_EQ(signalled.last(), qMakePair(QString("sdk-demo-0003"), 5));
    EXPECT_FALSE(core().storeModel()->findDevice("sdk-demo-0003").isValid());
    EXPECT_FALSE(offGuiThread);

    // Codes 2 and 4 fetch the list again instead of signalling.
    const int listsBefore = cloud().requests(kSdkDevices).size();
    const int signalsBefore = signalled.size();
    EXPECT_EQ(push({ { "type", "status" }, { "deviceId", "sdk-demo-0003" }, { "code", 2 } }), 1);
    // The device removed by code 5 comes back through exactly one new SDK list fetch.
    ASSERT_TRUE(QTest::qWaitFor([&] { return core().storeModel()->findDevice("sdk-demo-0003").isValid(); }, 10000));
    EXPECT_EQ(cloud().requests(kSdkDevices).size(), listsBefore + 1);
    EXPECT_EQ(signalled.size(), signalsBefore);
}

TEST_F(DataCoreTest, FailingUserServiceIsRetriedThreeTimesThenGivenUp)
{
    loginAndWait();
    ASSERT_TRUE(cloud().resetControl());
    // The SDK list answers token expired three times in a row.
    ASSERT_TRUE(cloud().queueCode(kSdkDevices, pel::SDK_CODE_TOKEN_EXPIRED, 3));
    core().GetDeviceInfo();
    // Right after GetDeviceInfo returns there are three list requests and three SDK logins, so the
    // call returns only after every retry, each signing in again.
    EXPECT_EQ(cloud().requests(kSdkDevices).size(), 3);
    EXPECT_EQ(cloud().requests(kSdkLogin).size(), 3);
    CameraInfo info;
    // After the retries are given up, the cameras of both platforms stay in the cache.
    EXPECT_TRUE(FindCameraInfo("sdk-demo-0001", &info)) << "the cameras shown before stay";
    EXPECT_TRUE(FindCameraInfo("zr-demo-0001", &info));
    // A retry signs in again but starts no list fetch of its own.
    ASSERT_TRUE(QTest::qWaitFor([] { return !core().isFetchingCapabilities(); }, 10000));
    QTest::qWait(200);
    EXPECT_EQ(cloud().requests(kSdkDevices).size(), 3);
}

TEST_F(DataCoreTest, AFailedDeviceListIsReportedAndKeepsThatPlatformsCameras)
{
    loginAndWait();
    const QString zrList = api(QStringLiteral("camera/tessaline/v3/cam/list_new"));
    const struct {
        const char* name;
        QJsonObject reply;
    } failures[] = {
        { "HTTP 500", { { "httpStatus", 500 }, { "body", "busy" } } },
        { "not JSON", { { "body", "<html>" } } },
        { "no envelope", { { "body", "{}" } } },
        { "truncated", { { "body", R"({"code":0,"data":[{"mac_id":"zr-)" } } },
        { "data not a list", { { "body", R"({"code":0,"data":"nope"})" } } },
        { "no list in data", { { "body", R"({"code":0,"data":{}})" } } },
    };
    QObject receiver;
    int told = 0;
    QObject::connect(&core(), &VnDataCore::signalDeviceListFailed, &receiver, [&] { ++told; });
    for (const auto& failure : failures) {
        for (const QString& path : { zrList, kSdkDevices }) {
            SCOPED_TRACE(std::string(failure.name) + " " + path.toStdString());
            ASSERT_TRUE(cloud().resetControl());
            // Each failure shape is queued once for each platform's list path.
            QJsonObject queued = failure.reply;
            queued.insert(QStringLiteral("path"), path);
            // The SDK list is tried three times.
            queued.insert(QStringLiteral("times"), 3);
            ASSERT_TRUE(cloud().queueReply(queued));
            const int before = told;
            core().GetDeviceInfo();
            // One processEvents pass is enough for the failure signal to be counted.
            QCoreApplication::processEvents();
            EXPECT_EQ(told, before + 1) << "the user is told";
            CameraInfo info;
            EXPECT_TRUE(FindCameraInfo("zr-demo-0001", &info)) << "never shown as no cameras";
            EXPECT_TRUE(FindCameraInfo("sdk-demo-0001", &info));
        }
    }
    ASSERT_TRUE(cloud().resetControl());
    // A well-formed empty list with code 0 does clear that platform's cameras, unlike the failures
    // above.
    ASSERT_TRUE(cloud().queueReply({ { "path", zrList }, { "body", R"({"code":0,"data":[]})" } }));
    core().GetDeviceInfo();
    CameraInfo info;
    EXPECT_FALSE(FindCameraInfo("zr-demo-0001", &info)) << "an empty list is empty";
    EXPECT_TRUE(FindCameraInfo("sdk-demo-0001", &info));
}

TEST_F(DataCoreTest, DeviceListRunsFollowEachOther)
{
    loginAndWait();
    const QString zrList = api(QStringLiteral("camera/tessaline/v3/cam/list_new"));
    ASSERT_TRUE(cloud().resetControl());
    // The first run waits on its second list while it holds the cache.
    ASSERT_TRUE(cloud().queueReply({ { "path", zrList }, { "code", 0 }, { "delayMs", 600 } }));
    QFuture<void> first = QtConcurrent::run([] { core().GetDeviceInfo(); });
    // A request on the second platform's list means the first run has already fetched its SDK
    // list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cloud().requests(zrList).size() == 1; }, 5000));

    // Started 200 ms later; if it still has not asked for the SDK list by then, it is waiting for
    // the first run to end.
    QFuture<void> second = QtConcurrent::run([] { core().GetDeviceInfo(); });
    QTest::qWait(200);
    EXPECT_EQ(cloud().requests(kSdkDevices).size(), 1) << "the second run started inside the first";

    first.waitForFinished();
    second.waitForFinished();
    // Both runs complete, and each fetches the SDK list once.
    EXPECT_EQ(cloud().requests(kSdkDevices).size(), 2);
    CameraInfo info;
    EXPECT_TRUE(FindCameraInfo("zr-demo-0001", &info)) << "the second run rebuilt the whole cache";
}

// A camera played while the lists are fetched again keeps its name in the
// history, and a row is never written without one.
TEST_F(DataCoreTest, HistoryRowsWrittenWhileTheListsComeKeepTheirNames)
{
    loginAndWait();
    const QString name = cached("zr-demo-0001").name;
    ASSERT_FALSE(name.isEmpty());
    const QString zrList = api(QStringLiteral("camera/tessaline/v3/cam/list_new"));
    ASSERT_TRUE(cloud().resetControl());
    // The delay keeps the refetch running while history records are added.
    ASSERT_TRUE(cloud().queueReply({ { "path", zrList }, { "code", 0 }, { "delayMs", 600 } }));
    QFuture<void> fetch = QtConcurrent::run([] { core().GetDeviceInfo(); });
    // The SDK list has come; the second platform's is on its way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cloud().requests(zrList).size() == 1; }, 5000));

    // One id is in the cache and one is unknown; only the first may produce a history row.
    core().slotAddHistoryRecord("zr-demo-0001");
    core().slotAddHistoryRecord("no-such-camera");
    fetch.waitForFinished();

    ASSERT_FALSE(core().historyModel()->entries().isEmpty());
    const HISTORY_ITEM_INFO newest = core().historyModel()->entries().first();
    EXPECT_EQ(newest.deviceId, "zr-demo-0001");
    // The newest entry keeps the camera's name although the lists were being rebuilt when it was
    // added.
    EXPECT_EQ(newest.name, name);
    EXPECT_FALSE(inHistory("no-such-camera"));
    std::vector<StruHistoryInfo> stored;
    Base::CSingleton<VnDataBase>::Instance().QueryAllHistory(demoPhone(), stored);
    ASSERT_FALSE(stored.empty());
    // Every stored row for the user has a non-empty name.
    for (const StruHistoryInfo& row : stored)
        EXPECT_STRNE(row.name, "") << row.deviceId;
    CameraInfo unknown;
    EXPECT_FALSE(FindCameraInfo("no-such-camera", &unknown)) << "asking left a record behind";
}

// A log-out while the lists are on their way: neither the lists that come nor
// the cameras kept for a failed list may fill the next session's cache.
TEST_F(DataCoreTest, ListsOfASessionThatEndedMeanwhileAreDropped)
{
    const QString zrList = api(QStringLiteral("camera/tessaline/v3/cam/list_new"));
    // Code 0 delivers a list and 1002 fails it; both must be dropped once the session has ended.
    for (const int code : { 0, 1002 }) {
        SCOPED_TRACE(code);
        loginAndWait();
        ASSERT_TRUE(cloud().resetControl());
        ASSERT_TRUE(cloud().queueReply({ { "path", zrList }, { "code", code }, { "delayMs", 600 } }));
        int listed = 0;
        QObject receiver;
        QObject::connect(&core(), &VnDataCore::signalAppendDevLists, &receiver, [&] { ++listed; });
        const int requestsBefore = cloud().requests(zrList).size();
        // Starts the refetch; the wait that follows lets the delayed request reach the demo cloud
        // before the session ends.
        core().slotRefreshCameraList();
        ASSERT_TRUE(QTest::qWaitFor([&] { return cloud().requests(zrList).size() > requestsBefore; }, 5000));

        // Ends the session while the list is still delayed.
        core().clearSessionDevices();
        // Waits for every task of the global pool and then handles queued events, so anything the
        // late list would have done has already happened.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();

        // Neither the late list nor cameras kept for a failed list reach the cleared cache, and no
        // list signal was emitted.
        EXPECT_TRUE(GetAllCameraInfo().empty());
        EXPECT_EQ(listed, 0);
    }
}

// A list that failed just before a log-out is not told after it, where the
// next account would take it for its own.
TEST_F(DataCoreTest, AFailureNotYetToldWhenTheSessionEndsIsDropped)
{
    const QString zrList = api(QStringLiteral("camera/tessaline/v3/cam/list_new"));
    QObject receiver;
    int told = 0;
    QObject::connect(&core(), &VnDataCore::signalDeviceListFailed, &receiver, [&] { ++told; });
    for (const bool logOut : { false, true }) {
        SCOPED_TRACE(logOut ? "logged out before it was told" : "still logged in");
        loginAndWait();
        ASSERT_TRUE(cloud().resetControl());
        // The second platform's list fails with 1002 in both rounds.
        ASSERT_TRUE(cloud().queueCode(zrList, 1002));
        told = 0;
        // A thread of its own: a pool's future may run a task that has not started on the waiting thread.
        std::thread([] { core().GetDeviceInfo(); }).join();
        // The session ends after GetDeviceInfo has returned but before the event loop runs, while
        // the failure is still waiting to be told.
        if (logOut)
            core().clearSessionDevices();
        QCoreApplication::processEvents();
        EXPECT_EQ(told, logOut ? 0 : 1);
    }
}

TEST_F(DataCoreTest, RenameReachesTheDevicesPlatformAndRefusalsShow)
{
    loginAndWait();
    QList<int> finished;
    QObject receiver;
    QObject::connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalFinishChangeSetting,
        &receiver, [&](VnStatus status) { finished << status; });

    // A cached SDK camera is renamed on the SDK service, and its request body carries the new
    // name.
    EXPECT_EQ(core().ChangeDeviceName("sdk-demo-0001", "Hall"), 0);
    const QJsonObject sdkRename = QJsonDocument::fromJson(
        cloud().requests("/sdk/v1/devcenter/name").last().toObject().value("body").toString().toUtf8())
                                      .object();
    EXPECT_EQ(sdkRename.value("name").toString(), "Hall");
    // For sdk-demo-0004, whose share flag is 1, the demo cloud refuses, and ChangeDeviceName
    // returns the refusal code 40300.
    EXPECT_EQ(core().ChangeDeviceName("sdk-demo-0004", "Not mine"), 40300);

    // A second platform camera is renamed through the camerashot reset path; the SDK rename count
    // stays at the two requests made above.
    EXPECT_EQ(core().ChangeDeviceName("zr-demo-0001", "Porch"), 0);
    EXPECT_EQ(cloud().requests("/api/camera/tessaline/v3/camerashot/reset").size(), 1);
    EXPECT_TRUE(cloud().requests("/sdk/v1/devcenter/name").size() == 2);
    ASSERT_TRUE(cloud().queueCode("/api/camera/tessaline/v3/camerashot/reset", 1002));
    // A refusal from the second platform comes back as the function's result.
    EXPECT_EQ(core().ChangeDeviceName("zr-demo-0001", "Porch"), 1002);

    // A kind with no rename of its own fails instead of renaming the lists alone.
    CameraInfo smoke;
    // Factory type 4 has no rename of its own, so neither platform is asked.
    smoke.factoryType = 4;
    smoke.deviceId = "smoke-demo-0001";
    SetCameraInfo(smoke.deviceId, smoke);
    EXPECT_EQ(core().ChangeDeviceName("smoke-demo-0001", "Hall"), VnDataCore::kRenameUnsupported);
    EXPECT_EQ(cloud().requests("/api/camera/tessaline/v3/camerashot/reset").size(), 2);
    EXPECT_EQ(cloud().requests("/sdk/v1/devcenter/name").size(), 2);
    // Each call emits one finished signal carrying its own result, in call order.
    EXPECT_EQ(finished, (QList<int> { 0, 40300, 0, 1002, VnDataCore::kRenameUnsupported }));

    // The settings window follows a success with the hub's rename signal.
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalUpdateDeviceName("zr-demo-0001", "Porch");
    // The hub's rename signal updates the cached name.
    EXPECT_EQ(cached("zr-demo-0001").name, "Porch");
}

// The first four fields are fed into DeviceConfig; the last three are the cache values expected
// afterwards.
struct ConfigCase {
    bool statusValid;
    int statusCode;
    bool cloudPresent;
    int cloudValue;
    int status;
    int cloudValueOut;
    int cloudStatus;
};

TEST_F(DataCoreTest, ConfigurationAnswersAreAppliedOnTheGuiThreadAndOnlyWithoutError)
{
    // A zero-filled 128-byte buffer with the id copied in; at most 127 bytes are copied, so the id
    // is always terminated.
    const auto buffer = [](const char* id) {
        char* data = new char[128]();
        std::strncpy(data, id, 127);
        return static_cast<void*>(data);
    };
    CameraInfo device;
    device.deviceId = "cfg-1";
    device.name = "Config";
    device.status = 1;
    SetCameraInfo(device.deviceId, device);

    // Row one traced: a valid status code 4 becomes status 7, and cloud value 3 is kept and gives
    // cloud status 1. Row two: an invalid status sets 0. Row three: with no cloud value, the raw 5
    // is stored, the applied value stays 0 and the status becomes 1. Row four: code 0 gives status
    // 0, and cloud value -2 passes through with cloud status 0.
    const std::vector<ConfigCase> cases { { true, 4, true, 3, 7, 3, 1 }, { false, 4, true, 0, 0, 0, 0 },
        { true, 1, false, 5, 1, 0, 0 }, { true, 0, true, -2, 0, -2, 0 } };
    for (const ConfigCase& c : cases) {
        auto config = std::make_shared<pel::DeviceConfig>();
        config->statusValid = c.statusValid;
        config->statusCode = c.statusCode;
        config->cloudPresent = c.cloudPresent;
        config->cloudValue = c.cloudValue;
        config->supportsTalk = true;
        // The answer arrives on a thread of its own, as it would from the SDK.
        std::thread provider([&] { core().OnGetDeviceConfig(0, config, buffer("cfg-1")); });
        provider.join();
        // Nothing changes before the GUI thread takes the answer.
        EXPECT_EQ(cached("cfg-1").supportsTalk, false);
        QCoreApplication::processEvents();
        const CameraInfo info = cached("cfg-1");
        EXPECT_EQ(info.status, c.status) << c.statusCode << c.statusValid;
        EXPECT_EQ(info.cloudValue, c.cloudValueOut);
        EXPECT_EQ(info.cloudRawValue, c.cloudValue);
        EXPECT_EQ(info.cloudStatus, c.cloudStatus);
        EXPECT_TRUE(info.supportsTalk);
        EXPECT_TRUE(core().deviceFlags()->isTalk("cfg-1"));
        // Resets the record to status 1 with talk unsupported before the next case, so each case
        // starts from the same state.
        device.supportsTalk = false;
        SetCameraInfo(device.deviceId, device);
    }

    auto failed = std::make_shared<pel::DeviceConfig>();
    failed->supportsPtz = true;
    // A non-zero result 40400 drops the answer: neither PTZ nor the status changes.
    core().OnGetDeviceConfig(40400, failed, buffer("cfg-1"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(cached("cfg-1").supportsPtz);
    EXPECT_EQ(cached("cfg-1").status, 1);

    // An answer for an id the cache does not hold creates no record.
    core().OnGetDeviceConfig(0, std::make_shared<pel::DeviceConfig>(), buffer("left-the-cache"));
    QCoreApplication::processEvents();
    CameraInfo gone;
    EXPECT_FALSE(FindCameraInfo("left-the-cache", &gone));
}

TEST_F(DataCoreTest, CapabilityTaskKeepsNewerStateAndRemovals)
{
    loginAndWait();
    ASSERT_TRUE(cloud().resetControl());
    const QJsonObject caps { { "video_quality", "sd,uhd,ld" }, { "face", true }, { "ptz", true } };
    ASSERT_TRUE(cloud().queueReply(QJsonObject {
        { "path", "/api/dcs/device/macCap" }, { "code", 0 }, { "data", caps }, { "delayMs", 400 }, { "times", 4 } }));
    core().getCapabilitySet4Devices();
    ASSERT_TRUE(core().isFetchingCapabilities());
    vntest::LogCapture log;
    // Both calls made during the run log the note and together add just one more run.
    core().getCapabilitySet4Devices();
    core().getCapabilitySet4Devices();
    EXPECT_NE(log.text().find("It is getting Capability Set; once more after it"), std::string::npos);

    // The removal, the status and the name set during the run must survive the run's write-back.
    RemoveCameraInfo("zr-demo-0002");
    SetCameraStatus("zr-demo-0001", 0);
    SetCameraName("zr-demo-0001", "Renamed");
    ASSERT_TRUE(QTest::qWaitFor([] { return !core().isFetchingCapabilities(); }, 10000));
    int frontFetches = 0;
    // Counts capability requests for zr-demo-0001: one for the first run and one for the run added
    // after it.
    for (const QJsonValue& request : cloud().requests("/api/dcs/device/macCap"))
        frontFetches += request.toObject().value("target").toString().contains("macId=zr-demo-0001") ? 1 : 0;
    EXPECT_EQ(frontFetches, 2) << "the calls during the run got one more run after it, not one each";

    CameraInfo removed;
    EXPECT_FALSE(FindCameraInfo("zr-demo-0002", &removed));
    const CameraInfo front = cached("zr-demo-0001");
    EXPECT_EQ(front.status, 0);
    EXPECT_EQ(front.name, "Renamed");
    EXPECT_EQ(front.videoQualities, (QList<ZR_VIDEO_QUALITY_E> { ZR_VIDEO_QUALITY_E(0), ZR_VIDEO_QUALITY_E(2) }));
    EXPECT_TRUE(core().deviceFlags()->isFaceDetect("zr-demo-0001"));
    EXPECT_TRUE(core().deviceFlags()->isPtz("zr-demo-0001"));
}

// A list fetched while the capabilities of the list before are asked for gets
// a run of its own: the answers of the run under way find their devices
// cleared by the new list and are dropped.
TEST_F(DataCoreTest, AListFetchedDuringACapabilityRunGetsARunOfItsOwn)
{
    loginAndWait();
    ASSERT_TRUE(cloud().resetControl());
    const QString config = QStringLiteral("/sdk/v1/devcenter/config");
    // Counts the SDK devices, factory type 0, each of which asks for its configuration once per
    // list.
    int sdkDevices = 0;
    for (const CameraInfo& info : GetAllCameraInfo())
        sdkDevices += info.factoryType == 0 ? 1 : 0;
    ASSERT_GT(sdkDevices, 0);
    ASSERT_TRUE(cloud().queueReply(
        QJsonObject { { "path", "/api/dcs/device/macCap" }, { "code", 0 }, { "delayMs", 400 }, { "times", 2 } }));
    core().getCapabilitySet4Devices();
    ASSERT_TRUE(core().isFetchingCapabilities());
    // A new list arrives while the capability run is under way.
    std::thread([] { core().GetDeviceInfo(); }).join();

    ASSERT_TRUE(QTest::qWaitFor([] { return !core().isFetchingCapabilities(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return cloud().requests(config).size() >= 2 * sdkDevices; }, 5000));
    // Exactly twice per SDK device: once for the first list and once for the new one, not a third
    // time from the older run's answers.
    EXPECT_EQ(cloud().requests(config).size(), 2 * sdkDevices) << "each SDK device asked once for each list";
}

// A capability read that fails says nothing about PTZ: what an earlier read
// found stays, and a camera never read keeps its PTZ button.
TEST_F(DataCoreTest, AFailedCapabilityReadNeverTakesThePtzButtonAway)
{
    loginAndWait();
    ASSERT_TRUE(QTest::qWaitFor([] { return !core().isFetchingCapabilities(); }, 10000));
    // Queues the failure for two requests and expects exactly two capability requests, one per
    // second platform camera.
    const auto runFailing = [](const QJsonObject& failure) {
        ASSERT_TRUE(cloud().resetControl());
        QJsonObject twice = failure;
        twice.insert(QStringLiteral("times"), 2);
        ASSERT_TRUE(cloud().queueReply(QStringLiteral("/api/dcs/device/macCap"), twice));
        core().getCapabilitySet4Devices();
        ASSERT_TRUE(QTest::qWaitFor([] { return !core().isFetchingCapabilities(); }, 10000));
        ASSERT_EQ(cloud().requests(QStringLiteral("/api/dcs/device/macCap")).size(), 2);
    };
    // An HTTP error, an error code, and a successful reply whose data is an array instead of an
    // object.
    const QJsonObject failures[] = {
        { { "httpStatus", 500 } },
        { { "code", 3006 } },
        { { "code", 0 }, { "data", QJsonArray { QJsonObject { { "ptz", false } } } } },
    };
    for (const QJsonObject& failure : failures) {
        SCOPED_TRACE(QJsonDocument(failure).toJson(QJsonDocument::Compact).toStdString());
        // Read before: the front door turns, the stock room does not.
        core().getCapabilitySet4Devices();
        ASSERT_TRUE(QTest::qWaitFor([] { return !core().isFetchingCapabilities(); }, 10000));
        ASSERT_TRUE(cached("zr-demo-0001").supportsPtz);
        ASSERT_FALSE(cached("zr-demo-0002").supportsPtz);
        runFailing(failure);
        EXPECT_TRUE(cached("zr-demo-0001").supportsPtz);
        EXPECT_FALSE(cached("zr-demo-0002").supportsPtz) << "a known answer stays";

        // Never read, as after a fresh start.
        core().deviceFlags()->clear();
        SetCameraCapabilities(QStringLiteral("zr-demo-0001"), false, false);
        QSignalSpy refreshed(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalGotIdNow);
        runFailing(failure);
        EXPECT_TRUE(cached("zr-demo-0001").supportsPtz) << "unknown is no \"no PTZ\"";
        // After the failed run the control bars are told at least twice to look again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return refreshed.count() >= 2; }, 5000)) << "the bars look again";
        EXPECT_TRUE(core().deviceFlags()->isPtz(QStringLiteral("zr-demo-0001")));
        ASSERT_TRUE(cloud().resetControl());
    }
}

} // namespace

namespace {

// The demo cloud's package orders decide the inspection list: SDK devices with an order
// first, then the other SDK devices, then the second platform's; the first ordered one is current.
TEST_F(DataCoreTest, InspectionListFollowsTheCloudsPackageOrders)
{
    loginAndWait();
    // Questions asked before this refresh, so only this refresh's questions are counted.
    const int asked = cloud().requests(api(QStringLiteral("ai/package/order/deviceList"))).size();
    core().RefreshDevices();
    ModelInspection* model = core().inspectionModel();
    const QModelIndex group = model->index(0, 0);
    QStringList listed;
    // Reads the device names shown under the first group, in the order they are listed.
    for (int row = 0; row < model->rowCount(group); ++row)
        listed << model->data(model->index(row, 0, group), Qt::ToolTipRole).toString();
    EXPECT_EQ(listed, QStringList({ "Garage", "Neighbour Door", "Lobby", "Office", "Front door", "Stock room" }));
    // The current device is given by its display id, with 0 as the second value.
    EXPECT_EQ(model->currentInspectionDevice(), std::make_tuple(QStringLiteral("GR0002"), 0));
    // One question per SDK device, each naming the device by its display id and the user.
    const QJsonArray sent = cloud().requests(api(QStringLiteral("ai/package/order/deviceList")));
    // Four new questions, one per SDK device; the last body names the demo user's phone.
    ASSERT_EQ(sent.size() - asked, 4);
    EXPECT_TRUE(sent.last().toObject().value("body").toString().contains(demoPhone()));
}

// Orders the cloud could not tell are no "no order": the list keeps the
// device tree's order, the model says so, and nothing more is asked.
TEST_F(DataCoreTest, AFailedOrderLookUpKeepsTheTreesOrderAndIsTold)
{
    loginAndWait();
    const QString orders = api(QStringLiteral("ai/package/order/deviceList"));
    ModelInspection* model = core().inspectionModel();
    const auto listed = [model] {
        const QModelIndex group = model->index(0, 0);
        QStringList names;
        for (int row = 0; row < model->rowCount(group); ++row)
            names << model->data(model->index(row, 0, group), Qt::ToolTipRole).toString();
        return names;
    };
    core().RefreshDevices();
    QStringList treeOrder;
    QString firstSdk;
    // The cache order is the device tree's order; the first SDK device's display id is the
    // expected current device once orders are unknown.
    for (const CameraInfo& device : GetAllCameraInfo()) {
        treeOrder << device.name;
        if (device.factoryType == 0 && firstSdk.isEmpty())
            firstSdk = device.displayId;
    }
    // With orders known the listing differs from the tree's order, so the failure cases below can
    // tell the two apart.
    ASSERT_NE(listed(), treeOrder) << "the orders put Garage first";
    QSignalSpy told(model, &ModelInspection::signalOrdersUnknown);
    EXPECT_EQ(told.count(), 0);

    const vntest::ReplyShape failures[] = {
        { "HTTP 500", { { "httpStatus", 500 } } },
        { "deviceOrderList an object",
            { { "code", 0 }, { "data", QJsonObject { { "deviceOrderList", QJsonObject { { "0", 1 } } } } } } },
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        ASSERT_TRUE(cloud().resetControl());
        ASSERT_TRUE(cloud().queueReply(orders, failure.reply));
        told.clear();
        core().RefreshDevices();
        EXPECT_EQ(listed(), treeOrder);
        EXPECT_EQ(told.count(), 1);
        // One question per refresh: the first failure stops the questions for the remaining
        // devices.
        EXPECT_EQ(cloud().requests(orders).size(), 1) << "the first failure ends the asking";
        EXPECT_EQ(model->currentInspectionDevice(), std::make_tuple(firstSdk, 0)) << "the first SDK device of the tree";
    }
    told.clear();
    // The queued failure has been used up, so the next refresh gets normal answers: Garage comes
    // first again and no unknown-orders signal is sent.
    core().RefreshDevices();
    EXPECT_EQ(listed().first(), QStringLiteral("Garage"));
    EXPECT_EQ(told.count(), 0);
}

// The client's re-login notice runs inside the order question that was
// refused, and logs out there: the ended session's devices stay out of the
// inspection tree, and its remaining devices are asked about no more.
TEST_F(DataCoreTest, ALogOutWhileTheOrdersAreAskedForLeavesTheInspectionTreeEmpty)
{
    loginAndWait();
    core().RefreshDevices();
    ASSERT_FALSE(std::get<0>(core().ChangeInspectionDevice()).isEmpty()) << "a device of the session is current";
    const QString orders = api(QStringLiteral("ai/package/order/deviceList"));
    ASSERT_TRUE(cloud().resetControl());
    // Every order question is answered with 1011, and the handler below ends the session as soon
    // as the network result code is signalled.
    ASSERT_TRUE(cloud().queueCode(orders, 1011));
    QObject receiver;
    QObject::connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalNetworkResultCode, &receiver,
        [](int) { core().clearSessionDevices(); });
    const int asked = cloud().requests(orders).size();

    core().RefreshDevices();
    // Only the refused question was asked; the remaining devices are not asked about.
    EXPECT_EQ(cloud().requests(orders).size(), asked + 1);
    EXPECT_EQ(core().inspectionModel()->rowCount(), 0);
    // No current device: an empty id and -1.
    EXPECT_EQ(core().ChangeInspectionDevice(), std::make_tuple(QString(), -1)) << "no device of the ended session";
}

} // namespace

namespace {

// A usage event pushed by any part (the update window's among them) reaches the cloud.
TEST_F(DataCoreTest, PushedUsageEventsAreSentForTheLoggedInUser)
{
    const int before = cloud().requests(kStatistics).size();
    // The event goes through the usage queue and its sender thread, hence the wait of up to 5 s
    // for a new statistics request.
    core().PushUsageEvent(QStringLiteral("pcpersonal_set_update"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cloud().requests(kStatistics).size() > before; }, 5000));
    const QJsonObject body
        = QJsonDocument::fromJson(cloud().requests(kStatistics).last().toObject().value("body").toString().toUtf8())
              .object();
    EXPECT_EQ(body.value("eventId").toString(), QStringLiteral("pcpersonal_set_update"));
    // The user id is present and not empty, although the body never shows it in plain.
    EXPECT_FALSE(body.value("userId").toString().isEmpty()) << "the logged-in user's id travels encrypted";
}

} // namespace
