// The user, device-centre and message stand-ins against the demo cloud.
#include "provider/devcenter/DeviceCenter.h"
#include "provider/message/IMessage.h"
#include "provider/sdkrest/SdkRest.h"
#include "provider/user/IThirdUserApi.h"
#include "tests/support/DemoCloudFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Both the login body and currentToken() use this phone, so the cloud's current token for it is
// the one a login accepts.
const char* const kPhone = "13800000000";
// The user API passes on whatever version its caller names.
const char* const kClientVersion = "2.3.4";

// One demo cloud serves the whole suite. Whatever IThirdUserApi::Instance() remembers is not reset
// between tests, so each test that needs a login logs in itself.
class SdkServicesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_cloud = std::make_unique<vntest::DemoCloudFixture>();
        QString error;
        ASSERT_TRUE(s_cloud->start(&error)) << error.toStdString();
        // The app id given here is the one the login test later expects to find in the body the
        // API sent.
        ASSERT_EQ(pel::IBaseUserApi::Init("demoAppId000", "demoAppKey0000000000", "etc"), 0);
    }
    static void TearDownTestSuite() { s_cloud.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(s_cloud) << "demo cloud not started";
        // Clearing the control state means a reply queued with queueCode or queueReply in one test
        // cannot answer a request in the next.
        s_cloud->resetControl();
    }

    // The token the fixture data lists under sdk.token. The cloud returns it on login and accepts
    // it as a Bearer token, so tests can hand it straight to the device centre and the message
    // service.
    static std::string sdkToken()
    {
        return s_cloud->fixtureData().value("sdk").toObject().value("token").toString().toStdString();
    }
    // Only the token varies, so a test can send an unknown one and get SDK_CODE_TOKEN_EXPIRED.
    static std::string loginJson(const QString& token)
    {
        const QJsonObject login { { "phone", kPhone }, { "appName", "vornVms" }, { "deviceId", "pc-1" },
            { "version", kClientVersion }, { "deviceType", "PC" }, { "token", token } };
        return QJsonDocument(login).toJson().toStdString();
    }
    // Returns how many open streams the cloud delivered the message to, or -1 when its answer has
    // no integer "delivered" field.
    static int push(const QJsonObject& message)
    {
        return s_cloud->send("POST", "/control/sdkpush", QJsonDocument(message).toJson())
            .json()
            .value("delivered")
            .toInt(-1);
    }

    static std::unique_ptr<vntest::DemoCloudFixture> s_cloud;
};

std::unique_ptr<vntest::DemoCloudFixture> SdkServicesTest::s_cloud;

TEST_F(SdkServicesTest, UserLoginYieldsSdkTokenAndDeviceList)
{
    pel::IThirdUserApi* api = pel::IThirdUserApi::Instance();
    // Logging out first means the list call meets no token, whatever earlier tests did.
    api->Logout();
    // The list starts with one entry, so the test shows that a failed call empties it.
    std::vector<pel::_DeviceInfo> devices { pel::_DeviceInfo {} };
    EXPECT_EQ(api->GetDeviceList(devices), pel::SDK_CODE_TOKEN_NOT_EXIST);
    EXPECT_TRUE(devices.empty());

    // A token the cloud does not know fails as expired and leaves Token() empty.
    EXPECT_EQ(api->Login(loginJson("not-the-login-token")), pel::SDK_CODE_TOKEN_EXPIRED);
    EXPECT_TRUE(api->Token().empty());
    EXPECT_EQ(api->Login("not json"), pel::SDK_CODE_PARAM_ERROR);

    ASSERT_EQ(api->Login(loginJson(s_cloud->currentToken(kPhone))), 0);
    EXPECT_EQ(api->Token(), sdkToken());
    // The cloud records the body as a JSON string, which is parsed again to check the app id from
    // Init and the version from the caller.
    const QJsonObject sent = QJsonDocument::fromJson(
        s_cloud->requests("/sdk/v1/user/login").last().toObject().value("body").toString().toUtf8())
                                 .object();
    EXPECT_EQ(sent.value("appId").toString(), "demoAppId000");
    EXPECT_EQ(sent.value("version").toString(), kClientVersion);

    ASSERT_EQ(api->GetDeviceList(devices), 0);
    // The fixture holds four devices. These checks cover how status, availability, display id and
    // the share fields of the fourth device are read.
    ASSERT_EQ(devices.size(), 4u);
    EXPECT_EQ(devices[0].deviceId, "sdk-demo-0001");
    EXPECT_EQ(devices[0].statusWord, "On");
    EXPECT_EQ(devices[0].availability, "available");
    EXPECT_EQ(devices[0].displayId, "LB0001");
    EXPECT_EQ(devices[1].availability, "offline");
    EXPECT_EQ(devices[2].statusWord, "OffByManual");
    EXPECT_EQ(devices[3].shareId, "share-0004");
    EXPECT_EQ(devices[3].shareStatus, "3");
    const QJsonObject listRequest = s_cloud->requests("/sdk/v1/user/devices").last().toObject();
    EXPECT_EQ(listRequest.value("headers").toObject().value("Authorization").toString().toStdString(),
        "Bearer " + sdkToken());
}

TEST_F(SdkServicesTest, UserErrorsReachTheCaller)
{
    pel::IThirdUserApi* api = pel::IThirdUserApi::Instance();
    ASSERT_EQ(api->Login(loginJson(s_cloud->currentToken(kPhone))), 0);
    // The next devices reply carries this code. The API passes it through and leaves the list
    // empty.
    ASSERT_TRUE(s_cloud->queueCode("/sdk/v1/user/devices", pel::SDK_CODE_TOKEN_EXPIRED));
    std::vector<pel::_DeviceInfo> devices;
    EXPECT_EQ(api->GetDeviceList(devices), pel::SDK_CODE_TOKEN_EXPIRED);
    EXPECT_TRUE(devices.empty());
    // A body that is not JSON maps to kSdkRequestFailed, not to any cloud code.
    ASSERT_TRUE(s_cloud->queueReply(QJsonObject { { "path", "/sdk/v1/user/devices" }, { "body", "<html>" } }));
    EXPECT_EQ(api->GetDeviceList(devices), pel::kSdkRequestFailed);
    EXPECT_EQ(api->RefreshToken(), 0);
    EXPECT_EQ(api->Token(), sdkToken());
}

// Records the centre's answers and the thread they came on.
class RecordingCenter : public pel::DeviceCenter {
public:
    // StopDeviceCenter is called while mutex and answers still exist. The base destructor runs
    // only after these members are destroyed.
    ~RecordingCenter() override { StopDeviceCenter(); }
    struct Answer {
        int code = 0;
        std::shared_ptr<pel::DeviceConfig> config;
        void* userData = nullptr;
        QThread* thread = nullptr;
    };
    // Runs on the centre's thread. The mutex keeps this push_back apart from count() on the test
    // thread.
    void OnGetDeviceConfig(int code, std::shared_ptr<pel::DeviceConfig> config, void* userData) override
    {
        QMutexLocker lock(&mutex);
        answers.push_back({ code, std::move(config), userData, QThread::currentThread() });
    }
    int count()
    {
        QMutexLocker lock(&mutex);
        return int(answers.size());
    }
    QMutex mutex;
    std::vector<Answer> answers;
};

TEST_F(SdkServicesTest, DeviceConfigurationArrivesLaterOnTheCentresThread)
{
    RecordingCenter center;
    int tagA = 0;
    int tagB = 0;
    // Each request returns 0 at once, even for an unknown device or a wrong token. The real result
    // comes later through OnGetDeviceConfig.
    ASSERT_EQ(center.GetDeviceConfig({ "sdk-demo-0001", sdkToken(), "" }, &tagA, false), 0);
    ASSERT_EQ(center.GetDeviceConfig({ "sdk-demo-0003", sdkToken(), "" }, &tagB, false), 0);
    ASSERT_EQ(center.GetDeviceConfig({ "no-such-device", sdkToken(), "" }, nullptr, false), 0);
    ASSERT_EQ(center.GetDeviceConfig({ "sdk-demo-0001", "wrong", "" }, nullptr, false), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return center.count() == 4; }, 10000));

    // The answers are read by index, so the test relies on them arriving in request order.
    const auto& lobby = center.answers[0];
    EXPECT_EQ(lobby.code, 0);
    EXPECT_EQ(lobby.userData, &tagA);
    EXPECT_NE(lobby.thread, QThread::currentThread());
    ASSERT_TRUE(lobby.config);
    EXPECT_TRUE(lobby.config->supportsPtz);
    EXPECT_TRUE(lobby.config->supportsTalk);
    EXPECT_TRUE(lobby.config->supportsFaceDetection);
    EXPECT_TRUE(lobby.config->cloudPresent);
    EXPECT_EQ(lobby.config->cloudValue, 3);
    EXPECT_TRUE(lobby.config->statusValid);
    EXPECT_EQ(lobby.config->statusCode, 1);
    EXPECT_EQ(lobby.config->cameraType, "dome");

    ASSERT_TRUE(center.answers[1].config);
    EXPECT_EQ(center.answers[1].userData, &tagB);
    EXPECT_EQ(center.answers[1].config->statusCode, 4);
    EXPECT_FALSE(center.answers[1].config->cloudPresent);

    // An unknown device gets the cloud's code 40400 and no config. A wrong token gets
    // SDK_CODE_TOKEN_EXPIRED.
    EXPECT_EQ(center.answers[2].code, 40400);
    EXPECT_FALSE(center.answers[2].config);
    EXPECT_EQ(center.answers[3].code, pel::SDK_CODE_TOKEN_EXPIRED);
    EXPECT_FALSE(center.answers[3].config);
}

TEST_F(SdkServicesTest, RenameAndQualityAnswerWithTheCloudsCode)
{
    RecordingCenter center;
    // Renaming with a share id gets the cloud's code 40300. An empty name gets 36051.
    EXPECT_EQ(center.UpdateDeviceName({ "sdk-demo-0004", sdkToken(), "share-0004" }, "Mine now"), 40300);
    EXPECT_EQ(center.UpdateDeviceName({ "sdk-demo-0001", sdkToken(), "" }, ""), 36051);
    // The new name is read back through the device list to show that the same bytes reached the
    // cloud.
    ASSERT_EQ(center.UpdateDeviceName({ "sdk-demo-0001", sdkToken(), "" }, "Lobby \xe5\xa4\xa7\xe5\x8e\x85"), 0);

    pel::IThirdUserApi* api = pel::IThirdUserApi::Instance();
    ASSERT_EQ(api->Login(loginJson(s_cloud->currentToken(kPhone))), 0);
    std::vector<pel::_DeviceInfo> devices;
    ASSERT_EQ(api->GetDeviceList(devices), 0);
    EXPECT_EQ(devices[0].name, "Lobby \xe5\xa4\xa7\xe5\x8e\x85");
    // Puts the old name back, since the cloud lives for the whole suite.
    EXPECT_EQ(center.UpdateDeviceName({ "sdk-demo-0001", sdkToken(), "" }, "Lobby"), 0);

    EXPECT_EQ(center.UpdateVideoQuality({ "sdk-demo-0001", sdkToken(), "" }, 2), 0);
    // The request count stays the same across the refused quality value 3, so the refusal with
    // 36051 happens before any request is sent.
    const int sent = s_cloud->requests("/sdk/v1/devcenter/quality").size();
    EXPECT_EQ(center.UpdateVideoQuality({ "sdk-demo-0001", sdkToken(), "" }, 3), 36051);
    EXPECT_EQ(s_cloud->requests("/sdk/v1/devcenter/quality").size(), sent);
}

// A reply that is no 2xx envelope with an integer code is a failure, never
// the success its body may claim.
TEST_F(SdkServicesTest, UnusableRepliesAreFailuresOfEveryService)
{
    // Each reply is either a non-2xx status whose body claims code 0, or a 2xx body that is not an
    // object with an integer code.
    const QJsonObject unusable[] = {
        { { "httpStatus", 500 }, { "code", 0 } },
        { { "httpStatus", 404 }, { "code", 0 } },
        { { "httpStatus", 302 }, { "code", 0 } },
        { { "httpStatus", 503 }, { "code", 0 } },
        { { "body", "{}" } },
        { { "body", "[1,2]" } },
        { { "body", R"({"code":null})" } },
        { { "body", R"({"code":"abc"})" } },
    };
    RecordingCenter center;
    pel::IThirdUserApi* api = pel::IThirdUserApi::Instance();
    ASSERT_EQ(api->Login(loginJson(s_cloud->currentToken(kPhone))), 0);
    for (const QJsonObject& reply : unusable) {
        SCOPED_TRACE(QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString());
        // Copies the canned reply and adds the path, so the same reply can be queued for each of
        // the three services in turn.
        const auto queued = [&](const char* path) {
            QJsonObject canned = reply;
            canned.insert("path", path);
            return s_cloud->queueReply(canned);
        };
        ASSERT_TRUE(queued("/sdk/v1/devcenter/quality"));
        EXPECT_EQ(center.UpdateVideoQuality({ "sdk-demo-0001", sdkToken(), "" }, 1), pel::kSdkRequestFailed);
        ASSERT_TRUE(queued("/sdk/v1/devcenter/name"));
        EXPECT_EQ(center.UpdateDeviceName({ "sdk-demo-0001", sdkToken(), "" }, "Lobby"), pel::kSdkRequestFailed);
        // The token is read before the refresh, to show that a failed refresh keeps it.
        const std::string token = api->Token();
        ASSERT_TRUE(queued("/sdk/v1/user/refresh"));
        EXPECT_EQ(api->RefreshToken(), pel::kSdkRequestFailed);
        EXPECT_EQ(api->Token(), token);
    }
}

// Records the message service's callbacks.
class RecordingMessage : public pel::IMessage {
public:
    // StopMessageService is called while the recording members still exist, before the base
    // destructor runs.
    ~RecordingMessage() override { StopMessageService(); }
    void Onlogin(int result) override
    {
        QMutexLocker lock(&mutex);
        logins.push_back(result);
    }
    void OnDeviceStatus(const std::string& id, int status) override
    {
        QMutexLocker lock(&mutex);
        statuses.emplace_back(id, status);
        // Overwritten on each status callback, so it holds the thread of the last one.
        statusThread = QThread::currentThread();
    }
    void OnKickout(const std::string& account, const std::string& reason, int64_t time) override
    {
        QMutexLocker lock(&mutex);
        kickouts.push_back(account + "|" + reason + "|" + std::to_string(time));
    }
    // Locks while reading the size, so the wait loops can poll while callbacks append on another
    // thread.
    template <typename T> size_t sizeOf(const std::vector<T>& list)
    {
        QMutexLocker lock(&mutex);
        return list.size();
    }
    QMutex mutex;
    std::vector<int> logins;
    std::vector<std::pair<std::string, int>> statuses;
    std::vector<std::string> kickouts;
    QThread* statusThread = nullptr;
};

TEST_F(SdkServicesTest, MessageServiceReceivesPushedStatusesAndKickouts)
{
    RecordingMessage service;
    ASSERT_EQ(service.Login({ sdkToken(), "demoAppId000" }), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.IsConnected(); }, 10000));
    // Login's 0 only means it started. The result of the login itself arrives in Onlogin.
    EXPECT_EQ(service.logins, std::vector<int> { 0 });

    // A count of 1 means this service's stream was the one open stream the push reached.
    EXPECT_EQ(push({ { "type", "status" }, { "deviceId", "sdk-demo-0002" }, { "code", 0 } }), 1);
    EXPECT_EQ(push({ { "type", "status" }, { "deviceId", "sdk-demo-0003" }, { "code", 7 } }), 1);
    EXPECT_EQ(
        push({ { "type", "kickout" }, { "account", "demo" }, { "reason", "elsewhere" }, { "time", 1700000000 } }), 1);
    // Waiting only for the kickout, pushed last, before reading the statuses relies on pushes
    // arriving in order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.sizeOf(service.kickouts) == 1; }, 10000));
    ASSERT_EQ(service.statuses.size(), 2u);
    EXPECT_EQ(service.statuses[0], std::make_pair(std::string("sdk-demo-0002"), 0));
    EXPECT_EQ(service.statuses[1], std::make_pair(std::string("sdk-demo-0003"), 7));
    EXPECT_NE(service.statusThread, QThread::currentThread());
    EXPECT_EQ(service.kickouts[0], "demo|elsewhere|1700000000");

    EXPECT_EQ(service.PtzCtrl("sdk-demo-0001", pel::PTZ_PRESS, pel::PTZ_LEFT), 0);
    const QJsonObject ptz = QJsonDocument::fromJson(
        s_cloud->requests("/sdk/v1/message/ptz").last().toObject().value("body").toString().toUtf8())
                                .object();
    // A left press is sent to the cloud as mode 1 and direction 3.
    EXPECT_EQ(ptz.value("mode").toInt(), 1);
    EXPECT_EQ(ptz.value("direction").toInt(), 3);
    EXPECT_EQ(service.PtzCtrl("no-such-device", pel::PTZ_PRESS, pel::PTZ_LEFT), 40400);

    ASSERT_EQ(service.Logout(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.IsConnected(); }, 10000));
    // The server lets go of the stream: a push reaches nobody.
    ASSERT_TRUE(QTest::qWaitFor([&] { return push({ { "type", "ping" } }) == 0; }, 10000));
    EXPECT_NE(service.PtzCtrl("sdk-demo-0001", pel::PTZ_PRESS, pel::PTZ_LEFT), 0);
}

TEST_F(SdkServicesTest, MessageLoginWithBadTokenOpensNoStream)
{
    RecordingMessage service;
    // Login still returns 0. The token failure is reported only through Onlogin, and no stream
    // request reaches the cloud.
    ASSERT_EQ(service.Login({ "stale", "demoAppId000" }), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.sizeOf(service.logins) == 1; }, 10000));
    EXPECT_EQ(service.logins[0], pel::SDK_CODE_TOKEN_EXPIRED);
    EXPECT_FALSE(service.IsConnected());
    EXPECT_TRUE(s_cloud->requests("/sdk/v1/message/stream").isEmpty());
}

TEST_F(SdkServicesTest, BrokenStreamIsOpenedAgain)
{
    RecordingMessage service;
    // A short delay keeps the reopening quick enough for the 10-second waits.
    service.SetReconnectDelayMs(50);
    ASSERT_EQ(service.Login({ sdkToken(), "demoAppId000" }), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.IsConnected(); }, 10000));
    // Stopping the cloud breaks the stream. After the restart, the service reopens it by itself,
    // and a new status push must reach it.
    s_cloud->stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.IsConnected(); }, 10000));
    QString error;
    ASSERT_TRUE(s_cloud->start(&error)) << error.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.IsConnected(); }, 10000));
    EXPECT_EQ(push({ { "type", "status" }, { "deviceId", "sdk-demo-0001" }, { "code", 1 } }), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.sizeOf(service.statuses) == 1; }, 10000));
}

} // namespace
