// The voice-call engine, its wrapper and the microphone check, against the demo cloud.
#include "cloud/ZRHttpData.h"
#include "devicerecords/CameraInfoCache.h"
#include "media/CMMNotificationClient.h"
#include "media/PlayAppCode.h"
#include "media/VideoLiveInfo.h"
#include "media/VoIPIntegrateMgr.h"
#include "media/ZRDeviceTalk.h"
#include "provider/logbase/AppPaths.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "provider/voip/VoipAudioInput.h"
#include "provider/voip/VoipEngine.h"
#include "tests/support/DemoCloudFixture.h"
#include "tests/support/LogCapture.h"

#include <QAudioDeviceInfo>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// The account phone for every login, and one of the strings that must never show up in the log.
const char* const kPhone = "13800000000";
// The box number the demo cloud returns for product prod-cam-a1, with the talk suffix added;
// without the suffix, it is also the number that may call back.
const char* const kBoxA = "8610000000101_ims_Talk";

// A microphone that opens (or not) without any audio hardware.
struct FakeMicrophone : VoipAudioInput {
    static std::atomic<int> opened;
    static std::atomic<bool> available;
    bool start(std::string* error) override
    {
        // Writes through `error` with no null check, so a caller must always pass a string to
        // fill.
        if (!available) {
            *error = "none";
            return false;
        }
        ++opened;
        return true;
    }
    // Each stop undoes one start, so `opened` returns to 0 only when every call that opened the
    // microphone has closed it.
    void stop() override { --opened; }
};
std::atomic<int> FakeMicrophone::opened { 0 };
std::atomic<bool> FakeMicrophone::available { true };

// Returns the same state for every default-endpoint query, whatever the data flow, so input and
// output checks see the same answer.
struct FixedProbe : IAudioEndpointProbe {
    explicit FixedProbe(AudioEndpointState s)
        : state(s)
    {
    }
    AudioEndpointState defaultEndpoint(EDataFlow) override { return state; }
    AudioEndpointState state;
};

class VoiceCallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One demo cloud serves the whole suite; if it cannot start, its error text goes into the
        // failure message.
        s_cloud = std::make_unique<vntest::DemoCloudFixture>();
        QString error;
        ASSERT_TRUE(s_cloud->start(&error)) << error.toStdString();
    }
    static void TearDownTestSuite() { s_cloud.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(s_cloud) << "demo cloud not started";
        // Reset between tests so each test's request counts, such as exactly one register in the
        // login test, start from zero and queued codes do not carry over.
        s_cloud->resetControl();
        FakeMicrophone::opened = 0;
        FakeMicrophone::available = true;
        // Makes the engine open a FakeMicrophone; TearDown, and the real-device test, set the
        // factory back to null to use the real input path.
        SetVoipAudioInputFactory([] { return std::make_unique<FakeMicrophone>(); });
        Base::CSingleton<ZRHttpData>::Instance().setPhone(QString::fromLatin1(kPhone));
        // A settle delay of zero lets a login return as soon as the cloud answers.
        mgr().setLoginSettleMs(0);
        // Logging out in SetUp as well as TearDown means every test starts logged out, even after
        // one that stopped partway.
        mgr().logout();
    }
    void TearDown() override
    {
        mgr().logout();
        SetVoipAudioInputFactory(nullptr);
        CMMNotificationClient::SetProbe(nullptr);
    }
    static VoIPIntegrateMgr& mgr() { return Base::CSingleton<VoIPIntegrateMgr>::Instance(); }
    static std::unique_ptr<vntest::DemoCloudFixture> s_cloud;
};
std::unique_ptr<vntest::DemoCloudFixture> VoiceCallTest::s_cloud;

// Waits (bounded) for a condition that an engine-thread callback makes true.
template <typename Condition> bool eventually(Condition condition)
{
    // Polls every 5 ms, at most 200 times (about one second), then checks once more, so a
    // condition that becomes true during the last sleep still counts.
    for (int i = 0; i < 200 && !condition(); ++i)
        QThread::msleep(5);
    return condition();
}

TEST_F(VoiceCallTest, LoginRegistersOnceAndKeepsKeysOutOfTheLog)
{
    vntest::LogCapture log;
    // A fresh login returns 0, and a second one returns 1 without a second register request
    // reaching the cloud.
    EXPECT_EQ(VoIPAccountLogin(), 0);
    EXPECT_TRUE(mgr().isLoggedIn());
    EXPECT_EQ(VoIPAccountLogin(), 1) << "a second login returns at once";
    EXPECT_EQ(s_cloud->requests("/sdk/v1/voip/register").size(), 1);
    const std::string lines = log.text();
    // Neither the registration key pair nor the phone number may appear anywhere in the captured
    // log text.
    for (const char* secret : { "devvoipreg0key01", "devvoipreg0sec01", kPhone })
        EXPECT_EQ(lines.find(secret), std::string::npos) << secret;
}

TEST_F(VoiceCallTest, RefusedRegistrationIsNotALogin)
{
    // A key pair the cloud rejects gives a nonzero result, and callout refuses with -1 while
    // nobody is logged in.
    EXPECT_NE(mgr().login("wrongkey00000000", "wrongsecret00000", kPhone), 0);
    EXPECT_FALSE(mgr().isLoggedIn());
    EXPECT_EQ(mgr().callout(kBoxA), -1) << "no call without a login";
    // The queued code makes only the next register fail, so the following login, with nothing
    // queued, succeeds.
    s_cloud->queueCode("/sdk/v1/voip/register", 40300);
    EXPECT_NE(VoIPAccountLogin(), 0);
    EXPECT_FALSE(mgr().isLoggedIn());
    EXPECT_EQ(VoIPAccountLogin(), 0) << "a later talk tries again";
}

TEST_F(VoiceCallTest, BoxNumberGetsTheTalkSuffixOnlyForAKnownProduct)
{
    EXPECT_EQ(mgr().getBoxNumber("prod-cam-a1"), QString(kBoxA));
    EXPECT_TRUE(mgr().getBoxNumber("prod-unknown").isEmpty());
    EXPECT_TRUE(mgr().getBoxNumber("").isEmpty());
    // A reply with an empty data object gives no box number, and so does one with HTTP status 500,
    // even though it carries code 0 and a number.
    s_cloud->queueReply(QJsonObject { { "path", "/sdk/v1/voip/boxnum" }, { "code", 0 }, { "data", QJsonObject {} } });
    EXPECT_TRUE(mgr().getBoxNumber("prod-cam-a1").isEmpty()) << "an empty box text is no number";
    s_cloud->queueReply(QJsonObject { { "path", "/sdk/v1/voip/boxnum" }, { "httpStatus", 500 }, { "code", 0 },
        { "data", QJsonObject { { "boxNum", "10086" } } } });
    EXPECT_TRUE(mgr().getBoxNumber("prod-cam-a1").isEmpty()) << "an HTTP error is no answer";
}

TEST_F(VoiceCallTest, CallOpensTheMicrophoneAndHangupClosesIt)
{
    ASSERT_EQ(VoIPAccountLogin(), 0);
    EXPECT_EQ(mgr().callout(kBoxA), 0);
    EXPECT_EQ(FakeMicrophone::opened.load(), 1);
    EXPECT_EQ(mgr().callHangup(), 0);
    EXPECT_EQ(FakeMicrophone::opened.load(), 0);
    EXPECT_EQ(mgr().callHangup(), -1) << "hang-up without a call";
    // The cloud rejects an unknown box, and the microphone count stays at zero afterwards.
    EXPECT_NE(mgr().callout("8619999999999_ims_Talk"), 0) << "the cloud knows no such box";
    EXPECT_EQ(FakeMicrophone::opened.load(), 0);
}

TEST_F(VoiceCallTest, CallWithoutMicrophoneFailsCleanly)
{
    ASSERT_EQ(VoIPAccountLogin(), 0);
    FakeMicrophone::available = false;
    // When the microphone cannot open, callout returns kVoipNoMicrophone and leaves no session, so
    // hang-up finds nothing and the next call goes through.
    EXPECT_EQ(mgr().callout(kBoxA), kVoipNoMicrophone);
    EXPECT_EQ(mgr().callHangup(), -1);
    FakeMicrophone::available = true;
    EXPECT_EQ(mgr().callout(kBoxA), 0) << "the failed call left no session behind";
    EXPECT_EQ(mgr().callHangup(), 0);
}

TEST_F(VoiceCallTest, RealMicrophonePathFailsCleanlyWithoutDevice)
{
    // This test runs only on machines without a default input device; clearing the factory makes
    // the engine try the real microphone.
    if (!QAudioDeviceInfo::defaultInputDevice().isNull())
        GTEST_SKIP() << "this machine has a microphone";
    SetVoipAudioInputFactory(nullptr);
    ASSERT_EQ(VoIPAccountLogin(), 0);
    EXPECT_EQ(mgr().callout(kBoxA), kVoipNoMicrophone);
    EXPECT_FALSE(CMMNotificationClient::CheckAudioInputDevice());
}

TEST_F(VoiceCallTest, OnlyTheCalledDeviceMayCallBack)
{
    ASSERT_EQ(VoIPAccountLogin(), 0);
    // An incoming call from a number nobody called is hung up without talking, and the microphone
    // is never opened for it.
    const int stranger = VoipOfferIncomingCall("8617777777777", 1);
    ASSERT_GE(stranger, 0);
    ASSERT_TRUE(eventually([&] { return !VoipSessionOpen(stranger); })) << "the stranger's call is hung up";
    EXPECT_FALSE(VoipSessionTalking(stranger));
    EXPECT_FALSE(mgr().hasIncomingSession());
    EXPECT_EQ(FakeMicrophone::opened.load(), 0) << "an unsolicited call never opens the microphone";

    ASSERT_EQ(mgr().callout(kBoxA), 0);
    // After kBoxA is called, a call from the same number without the talk suffix is accepted and
    // talks until both sides are hung up.
    const int callBack = VoipOfferIncomingCall("8610000000101", 1);
    ASSERT_GE(callBack, 0);
    ASSERT_TRUE(eventually([&] { return mgr().hasIncomingSession(); }));
    EXPECT_TRUE(VoipSessionTalking(callBack));
    EXPECT_EQ(mgr().hangupIncoming(), 0);
    EXPECT_EQ(mgr().callHangup(), 0);
}

TEST_F(VoiceCallTest, CallbacksComeOnTheEngineThread)
{
    // Records which thread the login callback runs on; the other callbacks are needed to complete
    // the observer and do nothing.
    struct Recorder : externalSignalingObserver {
        std::atomic<QThread*> thread { nullptr };
        void OnUserLoginSucceedFromIMSServer(const char*) override { thread = QThread::currentThread(); }
        void OnRecvCall(int, const char*, const char*, int, int, int, int) override { }
        void OnRecvHangup(int, int, const char*, int, int) override { }
    } recorder;
    RegisterSignalingObserver(&recorder);
    char out[100];
    // The engine writes the account address it registered into `out`.
    EXPECT_EQ(RegisterUser2IMSServerByVirtualAccount(kPhone, "devvoipreg0key01", "devvoipreg0sec01", out), 0);
    EXPECT_STREQ(out, "+8613800000000@ims.demo");
    ASSERT_TRUE(eventually([&] { return recorder.thread.load() != nullptr; }));
    EXPECT_NE(recorder.thread.load(), QThread::currentThread());
    // Puts the manager back as the signaling observer, so later tests get their callbacks again.
    RegisterSignalingObserver(&mgr());
}

TEST_F(VoiceCallTest, CallTellsOfItsRingAndOfTheHangupsAcknowledgement)
{
    vntest::LogCapture log;
    ASSERT_EQ(VoIPAccountLogin(), 0);
    ASSERT_EQ(mgr().callout(kBoxA), 0);
    ASSERT_EQ(mgr().callHangup(), 0);
    // The hang-up's end is the last of the four callbacks, so once it is logged, the order of all
    // four can be checked.
    ASSERT_TRUE(eventually([&] { return log.text().find("VoIPIntegrateMgr::OnHangupEnd") != std::string::npos; }));
    const std::string lines = log.text();
    size_t last = 0;
    for (const char* callback : { "VoIPIntegrateMgr::OnRecvRing", "VoIPIntegrateMgr::OnRecvAnswer",
             "VoIPIntegrateMgr::OnRecvHangupAck", "VoIPIntegrateMgr::OnHangupEnd" }) {
        // Each callback must be found no earlier in the log than the one before it.
        const size_t at = lines.find(callback);
        ASSERT_NE(at, std::string::npos) << callback;
        EXPECT_GE(at, last) << callback;
        last = at;
    }
    EXPECT_EQ(lines.find(kBoxA), std::string::npos) << "the called number is masked";
}

TEST_F(VoiceCallTest, LogUploadTakesOnlyTheClientsOwnLogsAndNeedsALogin)
{
    const QDir logs(Base::GetLogPath());
    ASSERT_TRUE(QDir().mkpath(logs.path()));
    const QString own = logs.filePath(QStringLiteral("voip-upload.log"));
    {
        QFile file(own);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("trace line\n");
    }
    const QString path = QStringLiteral("/sdk/v1/voip/log");
    // Before login, an upload is refused with kVoipNotRegistered even though the file exists.
    EXPECT_EQ(mgr().uploadFile(own), kVoipNotRegistered);
    ASSERT_EQ(VoIPAccountLogin(), 0);
    EXPECT_EQ(mgr().uploadFile(own), 0);
    const QJsonArray sent = s_cloud->requests(path);
    ASSERT_EQ(sent.size(), 1);
    // The request body is JSON holding the file's name and its contents in Base64.
    const QJsonObject body = QJsonDocument::fromJson(sent.at(0).toObject().value("body").toString().toUtf8()).object();
    EXPECT_EQ(body.value("name").toString(), QStringLiteral("voip-upload.log"));
    EXPECT_EQ(QByteArray::fromBase64(body.value("content").toString().toLatin1()), QByteArray("trace line\n"));

    QTemporaryFile outside;
    ASSERT_TRUE(outside.open());
    vntest::LogCapture log;
    // An empty path, a temporary file outside the log folder, a path that climbs out with "..",
    // and a missing file in the log folder are each refused with kVoipBadArgument.
    for (const QString& refused : { QString(), outside.fileName(), logs.filePath(QStringLiteral("../x.log")),
             logs.filePath(QStringLiteral("missing.log")) })
        EXPECT_EQ(mgr().uploadFile(refused), kVoipBadArgument) << qPrintable(refused);
    EXPECT_NE(log.text().find("logPath is empty"), std::string::npos);
    // Still one request: none of the refused paths reached the cloud.
    EXPECT_EQ(s_cloud->requests(path).size(), 1) << "nothing else left the computer";
}

// A second-platform device in the camera-info cache; the store answers product ids from a table.
class DeviceTalkTest : public VoiceCallTest {
protected:
    void SetUp() override
    {
        VoiceCallTest::SetUp();
        // Every device-talk test starts with an active microphone endpoint; `lookups` counts
        // product-id queries, and only zr-demo-0001 maps to a product.
        CMMNotificationClient::SetProbe(std::make_shared<FixedProbe>(AudioEndpointState::Active));
        talk.setProductIdLookup([this](const QString& id) {
            ++lookups;
            return id == "zr-demo-0001" ? QString("prod-cam-a1") : QString();
        });
        addDevice("zr-demo-0001", true);
        // Binds the talk window to the demo device; TearDown removes the binding.
        SetLiveDeviceId(kWindow, "zr-demo-0001");
    }
    void TearDown() override
    {
        RemoveVideoLiveInfo(kWindow);
        VoiceCallTest::TearDown();
    }
    static void addDevice(const QString& id, bool talkFlag)
    {
        CameraInfo info;
        info.deviceId = id;
        info.factoryType = 3;
        info.supportsTalk = talkFlag;
        SetCameraInfo(id, info);
    }
    static constexpr int kWindow = 5;
    ZRDeviceTalk talk;
    int lookups = 0;
};

TEST_F(DeviceTalkTest, TalkCallsTheDeviceBoxAndHangsUp)
{
    ASSERT_EQ(talk.start(kWindow, "zr-demo-0001"), 0);
    EXPECT_TRUE(GetLiveTalkState(kWindow));
    EXPECT_EQ(FakeMicrophone::opened.load(), 1);
    EXPECT_EQ(GetCameraBoxNumber("zr-demo-0001"), QString(kBoxA));
    EXPECT_EQ(GetCameraProductId("zr-demo-0001"), "prod-cam-a1");
    const QJsonArray calls = s_cloud->requests("/sdk/v1/voip/call");
    ASSERT_EQ(calls.size(), 1);
    // The call request's body names the box number that was resolved from the product id.
    EXPECT_TRUE(calls[0].toObject().value("body").toString().contains(kBoxA));

    EXPECT_EQ(talk.stop(kWindow, "zr-demo-0001"), 0);
    EXPECT_FALSE(GetLiveTalkState(kWindow));
    EXPECT_EQ(FakeMicrophone::opened.load(), 0);
    // A second stop with no call running still returns 0.
    EXPECT_EQ(talk.stop(kWindow, "zr-demo-0001"), 0) << "nothing talks";

    ASSERT_EQ(talk.start(kWindow, "zr-demo-0001"), 0);
    // A second start needs no new product lookup or box-number request, because both were cached
    // by the first.
    EXPECT_EQ(lookups, 1) << "product id and box number are cached";
    EXPECT_EQ(s_cloud->requests("/sdk/v1/voip/boxnum").size(), 1);
}

TEST_F(DeviceTalkTest, TalkFailsWithoutFlagMicrophoneOrBox)
{
    addDevice("zr-no-talk", false);
    // No talk flag, a device missing from the cache, or a device with no product id each fail with
    // -1 before any register request.
    EXPECT_EQ(talk.start(kWindow, "zr-no-talk"), -1);
    EXPECT_EQ(talk.start(kWindow, "not-cached"), -1);
    addDevice("zr-no-product", true);
    EXPECT_EQ(talk.start(kWindow, "zr-no-product"), -1);
    EXPECT_TRUE(s_cloud->requests("/sdk/v1/voip/register").isEmpty()) << "the voice engine is never reached";

    const int lookupsBefore = lookups;
    // With the endpoint missing or inactive, start returns the no-microphone code, and `lookups`
    // stays the same, so the microphone is checked before the product id.
    for (AudioEndpointState state : { AudioEndpointState::Missing, AudioEndpointState::Inactive }) {
        CMMNotificationClient::SetProbe(std::make_shared<FixedProbe>(state));
        EXPECT_EQ(talk.start(kWindow, "zr-demo-0001"), PLAY_APP_CODE_NO_MICROPHONE);
    }
    EXPECT_EQ(lookups, lookupsBefore) << "no microphone stops the talk before anything else";

    CMMNotificationClient::SetProbe(std::make_shared<FixedProbe>(AudioEndpointState::Active));
    FakeMicrophone::available = false;
    // An endpoint listed as active still gives the no-microphone code when the microphone itself
    // fails to open.
    EXPECT_EQ(talk.start(kWindow, "zr-demo-0001"), PLAY_APP_CODE_NO_MICROPHONE) << "listed, but it does not open";
    FakeMicrophone::available = true;
    // A refused call returns -1 and leaves no talk state and no open microphone.
    s_cloud->queueCode("/sdk/v1/voip/call", 40400);
    EXPECT_EQ(talk.start(kWindow, "zr-demo-0001"), -1) << "a refused call";
    EXPECT_FALSE(GetLiveTalkState(kWindow));
    EXPECT_EQ(FakeMicrophone::opened.load(), 0);
}

// The engine ends a call without our hang-up (outage, refusal, the device): the wrapper
// tells of it once, the window's talk is over, and an end the window did not place or a
// hang-up of our own tells nothing.
TEST_F(DeviceTalkTest, ACallEndedFromAfarEndsTheWindowsTalkOnce)
{
    QSignalSpy ended(&mgr(), &VoIPIntegrateMgr::signalCallEnded);
    ASSERT_EQ(talk.start(kWindow, "zr-demo-0001"), 0);
    const int session = mgr().outgoingSession();
    ASSERT_GE(session, 0);
    EXPECT_FALSE(talk.endedFromAfar(kWindow, session + 1)) << "another session";

    // Called directly, the way the engine reports a remote hang-up: the manager emits
    // signalCallEnded once with the session and cause, clears its outgoing session, and closes the
    // microphone.
    mgr().OnRecvHangup(session, kVoipNoReply, kBoxA, 0, 0);
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended.first(), (QList<QVariant> { session, int(kVoipNoReply) }));
    EXPECT_EQ(mgr().outgoingSession(), -1);
    EXPECT_EQ(FakeMicrophone::opened.load(), 0);
    // endedFromAfar reports a session's remote end once; the second check returns false.
    EXPECT_TRUE(talk.endedFromAfar(kWindow, session));
    EXPECT_FALSE(GetLiveTalkState(kWindow));
    EXPECT_FALSE(talk.endedFromAfar(kWindow, session)) << "told once";
    EXPECT_EQ(talk.stop(kWindow, "zr-demo-0001"), 0) << "nothing is left to hang up";

    ASSERT_EQ(talk.start(kWindow, "zr-demo-0001"), 0);
    const int next = mgr().outgoingSession();
    // end() hangs up our own call once; after it, a hang-up report for that session emits nothing
    // and counts as no end from afar.
    EXPECT_TRUE(talk.end(kWindow, "zr-demo-0001"));
    EXPECT_FALSE(talk.end(kWindow, "zr-demo-0001"));
    mgr().OnRecvHangup(next, kVoipRefused, kBoxA, 0, 0);
    EXPECT_EQ(ended.size(), 1) << "our own hang-up is no end from afar";
    EXPECT_FALSE(talk.endedFromAfar(kWindow, next));

    // endCause maps engine causes to app codes: no reply to network timeout, refusal to service
    // error, and no microphone to no microphone.
    EXPECT_EQ(ZRDeviceTalk::endCause(kVoipNoReply), PLAY_APP_CODE_NETWORK_TIMEOUT);
    EXPECT_EQ(ZRDeviceTalk::endCause(kVoipRefused), PLAY_APP_CODE_SERVICE_ERROR);
    EXPECT_EQ(ZRDeviceTalk::endCause(kVoipNoMicrophone), PLAY_APP_CODE_NO_MICROPHONE);
}

TEST_F(DeviceTalkTest, ProductIdPrefetchStoresOnlyFoundIds)
{
    // An empty id makes no lookup, and an id with no product stores nothing.
    talk.fetchDeviceTalkInfo("");
    EXPECT_EQ(lookups, 0);
    addDevice("zr-no-product", true);
    talk.fetchDeviceTalkInfo("zr-no-product");
    EXPECT_TRUE(GetCameraProductId("zr-no-product").isEmpty());
    talk.fetchDeviceTalkInfo("zr-demo-0001");
    EXPECT_EQ(GetCameraProductId("zr-demo-0001"), "prod-cam-a1");
    talk.fetchDeviceTalkInfo("zr-demo-0001");
    // Two lookups in all, one for zr-no-product and one for the first fetch of zr-demo-0001; the
    // second fetch of zr-demo-0001 uses the cached id.
    EXPECT_EQ(lookups, 2) << "a cached id is not asked again";
}

TEST(AudioDeviceCheck, FollowsTheDefaultEndpointState)
{
    const struct {
        AudioEndpointState state;
        bool expected;
    } cases[] = { { AudioEndpointState::Missing, false }, { AudioEndpointState::Inactive, false },
        { AudioEndpointState::Active, true } };
    for (const auto& c : cases) {
        CMMNotificationClient::SetProbe(std::make_shared<FixedProbe>(c.state));
        EXPECT_EQ(CMMNotificationClient::CheckAudioInputDevice(), c.expected) << int(c.state);
        EXPECT_EQ(CMMNotificationClient::CheckAudioOutputDevice(), c.expected) << int(c.state);
    }
    // This test has no fixture, so it clears the probe itself, so later tests go back to the real
    // device check.
    CMMNotificationClient::SetProbe(nullptr);
}

} // namespace
