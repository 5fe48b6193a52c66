// The core's media commands against the demo cloud: each reaches the player,
// the message service or the cloud of the device's kind in the right window.
#include "RecordingZRPlayer.h"
#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ZRTools.h"
#include "media/CMMNotificationClient.h"
#include "media/PlayAppCode.h"
#include "media/VideoLiveInfo.h"
#include "media/VideoManagerPlus.h"
#include "media/VnCore.h"
#include "media/ZRVideoManagerPlus.h"
#include "media/ZRVideoManagerPlusWork.h"
#include "provider/mediaengine/RecordingRecovery.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "tests/mediaengine/MediaTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

namespace {

using vntest::waitUntil;

// Device ids matched against the demo cloud's fixture devices by macId in cache(); SetUp caches
// the SDK one with factory type 0 and this one with 3.
const QString kSdkDevice = QStringLiteral("sdk-demo-0001");
const QString kZrDevice = QStringLiteral("zr-demo-0001");
const QString kPhone = QStringLiteral("13800000000");
// Grid cells that SetUp binds to the two devices; cell 0 gets no device, so commands aimed at it
// have no camera to reach.
constexpr int kSdkCell = 1;
constexpr int kZrCell = 2;

// Each test starts with a reset cloud, a login for kPhone, a fresh camera cache and live-info
// table, and a new temporary capture folder. Usage records left from earlier tests are emptied, so
// counts taken later belong to this test alone.
class VnCoreCommandsTest : public vntest::MediaCloudTest {
protected:
    // Runs once per process. getVideoManager(0) returning null is taken to mean the shared core
    // was never initialized, so a core that another suite already set up is not initialized a
    // second time.
    static void SetUpTestSuite()
    {
        MediaCloudTest::SetUpTestSuite();
        if (!core().getVideoManager(0))
            core().Initialize();
    }
    // Rebuilds the login and the cache from scratch instead of relying on SetUpTestSuite, because
    // the shutdown test calls it again after each log-out or shut-down has dropped that state.
    void SetUp() override
    {
        // Asserted first, so no login or cache is built against a cloud whose control state could
        // not be reset.
        ASSERT_TRUE(media->cloud().resetControl());
        ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
        login.setPhone(kPhone);
        login.setToken(media->cloud().currentToken(kPhone));
        login.setSdkToken(QString::fromStdString(media->sdkToken()));
        // Clearing before caching keeps a name changed by an earlier test, such as the path-like
        // name in the snapshot test, from leaking into this one.
        ClearCameraInfo();
        ClearVideoLiveInfos();
        SetGlobalRecordState(false);
        cache(kSdkDevice, 0, QStringLiteral("Door"));
        cache(kZrDevice, 3, QStringLiteral("Yard"));
        SetLiveDeviceId(kSdkCell, kSdkDevice);
        SetLiveDeviceId(kZrCell, kZrDevice);
        // Checked before folder.path() is used for the capture path below.
        ASSERT_TRUE(folder.isValid());
        // Not made yet, as on a first run.
        Base::CSingleton<VnLocalConfig>::Instance().SetCapturePath(captureFolder().toStdString());
        // The returned list is discarded, but drainUsage still checks every leftover record's type
        // and user.
        drainUsage();
    }
    // Waits for queued core jobs first, so none runs after the caches are cleared or against the
    // next test's state.
    void TearDown() override
    {
        core().singleTaskPool()->waitForDone();
        ClearVideoLiveInfos();
        ClearCameraInfo();
    }

    static VnCore& core() { return Base::CSingleton<VnCore>::Instance(); }
    // A path under the temporary folder; the fixture never creates it.
    QString captureFolder() const { return QDir(folder.path()).filePath(QStringLiteral("capture")); }
    // Builds a CameraInfo with status 1 and a base URL of the cloud root plus "api". The jwtoken
    // comes from the fixture device whose macId equals id. With no match it keeps its default, and
    // with several matches the last one wins.
    static void cache(const QString& id, int kind, const QString& name)
    {
        CameraInfo info;
        info.deviceId = id;
        info.factoryType = kind;
        info.status = 1;
        info.name = name;
        info.baseUrl = media->cloud().root() + QStringLiteral("api");
        for (const QJsonValue& device : media->cloud().fixtureData().value("devices").toArray()) {
            if (device.toObject().value("macId").toString() == id)
                info.jwtoken = device.toObject().value("jwtoken").toString();
        }
        SetCameraInfo(id, info);
    }
    // Pops records until PopContext returns false and returns their event ids in pop order. Each
    // record must be a "recordEvent" for kPhone.
    static QStringList drainUsage()
    {
        QStringList events;
        UsageRecord record;
        while (Base::CSingleton<VnDataCore>::Instance().PopContext(record)) {
            EXPECT_EQ(record.value("type").toString(), "recordEvent");
            EXPECT_EQ(record.value("userId").toString(), kPhone);
            events.append(record.value("eventId").toString());
        }
        return events;
    }
    static QJsonArray requests(const QString& path) { return media->cloud().requests(path); }
    // The request's body is stored as text and parsed as JSON. A body that is not JSON yields an
    // empty object, so every lookup on it then fails its expectation.
    static QJsonObject bodyOf(const QJsonValue& request)
    {
        return QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
    }
    // Parses the text after the first '?'. With no '?', indexOf gives -1, so mid(0) parses the
    // whole target as a query.
    static QUrlQuery queryOf(const QJsonValue& request)
    {
        const QString target = request.toObject().value("target").toString();
        return QUrlQuery(target.mid(target.indexOf('?') + 1));
    }

    // Owned by each fixture instance and deleted with its contents when the test ends.
    QTemporaryDir folder;
};

// The same six pad events go first to the SDK cell, then to the second-platform cell, and each row
// holds the expected wire values for both.
TEST_F(VnCoreCommandsTest, PtzPadReachesTheMessageServiceOrThePlatformInItsWords)
{
    // direction, pressed and shortClick are the inputs. mode and code are expected in the SDK JSON
    // body, and action, zrDirection and ctrlType in the platform's query. For example, the first
    // row, right pressed as a short click, must become SDK mode 0 and direction 2, and platform
    // action "start", direction "4", ctrlType "0".
    struct Case {
        int direction;
        bool pressed;
        bool shortClick;
        int mode;
        int code;
        const char* action;
        const char* zrDirection;
        const char* ctrlType;
    };
    const Case cases[] = {
        { PTZ_DIRECTION_RIGHT, true, true, 0, 2, "start", "4", "0" },
        { PTZ_DIRECTION_LEFT, true, false, 1, 1, "start", "3", "1" },
        { PTZ_DIRECTION_LEFT, false, false, 2, 1, "stop", "3", "1" },
        { PTZ_DIRECTION_UP, true, false, 1, 3, "start", "1", "1" },
        { PTZ_DIRECTION_DOWN, true, false, 1, 4, "start", "2", "1" },
        { PTZ_DIRECTION_NONE, false, false, 2, -1, "stop", "-1", "1" },
    };
    core().setSelectedWindow(kSdkCell);
    for (const Case& c : cases)
        core().slotChangePtz(PTZ_DIRECTION(c.direction), c.pressed, c.shortClick);
    const QJsonArray sdk = requests("/sdk/v1/message/ptz");
    // Exactly one SDK request per event, in the order the events were sent, so the index i pairs
    // each request with its case.
    ASSERT_EQ(sdk.size(), int(std::size(cases)));
    for (int i = 0; i < sdk.size(); ++i) {
        const QJsonObject body = bodyOf(sdk[i]);
        EXPECT_EQ(body.value("deviceId").toString(), kSdkDevice);
        // The -9 default makes a missing field fail, since no case expects -9.
        EXPECT_EQ(body.value("mode").toInt(-9), cases[i].mode) << i;
        EXPECT_EQ(body.value("direction").toInt(-9), cases[i].code) << i;
    }
    // While the SDK cell is selected, nothing may reach the platform's PTZ path.
    EXPECT_TRUE(requests("/api/dcs/device/ptzControl").isEmpty());

    core().setSelectedWindow(kZrCell);
    for (const Case& c : cases)
        core().slotChangePtz(PTZ_DIRECTION(c.direction), c.pressed, c.shortClick);
    const QJsonArray zr = requests("/api/dcs/device/ptzControl");
    ASSERT_EQ(zr.size(), int(std::size(cases)));
    for (int i = 0; i < zr.size(); ++i) {
        const QUrlQuery query = queryOf(zr[i]);
        EXPECT_EQ(query.queryItemValue("macId"), kZrDevice);
        EXPECT_EQ(query.queryItemValue("action"), cases[i].action) << i;
        EXPECT_EQ(query.queryItemValue("direction"), cases[i].zrDirection) << i;
        EXPECT_EQ(query.queryItemValue("ctrlType"), cases[i].ctrlType) << i;
    }
    // The second round must not add any SDK requests.
    EXPECT_EQ(requests("/sdk/v1/message/ptz").size(), sdk.size());
    const QStringList usage = drainUsage();
    // One usage event per command on both cells: 2 × 6 = 12, and all of them must be
    // pcpersonal_live_ptz.
    EXPECT_EQ(usage.size(), 2 * int(std::size(cases)));
    EXPECT_EQ(usage.count("pcpersonal_live_ptz"), usage.size());

    // An empty cell: nothing is sent, nothing is counted.
    core().setSelectedWindow(0);
    core().slotChangePtz(PTZ_DIRECTION_UP, true, true);
    EXPECT_EQ(requests("/sdk/v1/message/ptz").size(), sdk.size());
    EXPECT_EQ(requests("/api/dcs/device/ptzControl").size(), zr.size());
    EXPECT_TRUE(drainUsage().isEmpty());
}

// Run once for each device kind. Request counts start at zero for each kind because the two kinds
// use different paths.
TEST_F(VnCoreCommandsTest, QualityChangeIsKeptForItsCameraOnceTheServiceTookIt)
{
    const struct {
        int cell;
        QString device;
        const char* path;
    } kinds[] = { { kSdkCell, kSdkDevice, "/sdk/v1/devcenter/quality" },
        { kZrCell, kZrDevice, "/api/dcs/device/setConfig" } };
    QSignalSpy told(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalVideoQualityChanged);
    // Waits for the core's pool, then delivers queued signals, so the spy sees any change that the
    // finished job emitted.
    const auto settle = [] {
        core().singleTaskPool()->waitForDone();
        QCoreApplication::processEvents();
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.path);
        told.clear();
        core().setSelectedWindow(k.cell);
        // -1 means no quality is known for the device yet.
        EXPECT_EQ(core().videoQualityOf(k.device), -1);

        // A raw value of 3 passed through the enum must produce no request and no signal.
        core().slotChangeVideoQuality(ZR_VIDEO_QUALITY_E(3));
        settle();
        EXPECT_TRUE(requests(k.path).isEmpty()) << "quality 3 makes no call";
        EXPECT_TRUE(told.isEmpty());

        core().slotChangeVideoQuality(ZR_VIDEO_QUALITY_HD);
        settle();
        ASSERT_EQ(requests(k.path).size(), 1);
        ASSERT_EQ(told.count(), 1);
        EXPECT_EQ(told.first().at(0).value<ZR_VIDEO_QUALITY_E>(), ZR_VIDEO_QUALITY_HD);
        EXPECT_EQ(core().videoQualityOf(k.device), ZR_VIDEO_QUALITY_HD);

        // Queues a 500 status for the next request on this path, so the FHD change below is
        // refused.
        ASSERT_TRUE(media->cloud().queueCode(k.path, 500));
        core().slotChangeVideoQuality(ZR_VIDEO_QUALITY_FHD);
        settle();
        EXPECT_EQ(requests(k.path).size(), 2);
        EXPECT_EQ(told.count(), 1) << "a refused change keeps the old quality";
        EXPECT_EQ(core().videoQualityOf(k.device), ZR_VIDEO_QUALITY_HD);

        // The user frames another cell before the change is done: it is still the chosen camera's.
        core().slotChangeVideoQuality(ZR_VIDEO_QUALITY_SD);
        core().setSelectedWindow(0);
        settle();
        ASSERT_EQ(requests(k.path).size(), 3);
        // The SDK kind sends a JSON body with deviceId. The platform kind sends a form-encoded
        // body, so macId is read as a query item.
        const QString sentFor = k.cell == kSdkCell
            ? bodyOf(requests(k.path).last()).value("deviceId").toString()
            : QUrlQuery(requests(k.path).last().toObject().value("body").toString())
                  .queryItemValue(QStringLiteral("macId"));
        EXPECT_EQ(sentFor, k.device);
        EXPECT_EQ(told.count(), 1) << "the framed cell's quality did not change";
        EXPECT_EQ(core().videoQualityOf(k.device), ZR_VIDEO_QUALITY_SD);
    }
}

// Every reply that is no success is told once, and never as a changed quality.
TEST_F(VnCoreCommandsTest, RefusedQualityChangesAndPtzCommandsAreTold)
{
    // Each kind's paths of a quality change and a PTZ command.
    const struct {
        // The quality and PTZ paths of one kind, and the cell and device that reach them.
        const char* quality;
        const char* ptz;
        int cell;
        QString device;
    } kinds[] = { { "/sdk/v1/devcenter/quality", "/sdk/v1/message/ptz", kSdkCell, kSdkDevice },
        { "/api/dcs/device/setConfig", "/api/dcs/device/ptzControl", kZrCell, kZrDevice } };
    // Three shapes of non-success reply: an HTTP error status, an error code in the body, and a
    // body with no code at all. Each must count as a failure.
    const vntest::ReplyShape failures[] = {
        { "HTTP 500", { { "httpStatus", 500 } } },
        { "error code", { { "code", 1002 } } },
        { "no code", { { "body", R"({"msg":"ok","data":{}})" } } },
    };
    // The SDK's PTZ commands carry the message service's session.
    VnDataCore& data = Base::CSingleton<VnDataCore>::Instance();
    // Login must return 0, then the test waits up to 10 s for the connection before sending any
    // PTZ command.
    ASSERT_EQ(data.Login(pel::_LoginInfo { media->sdkToken(), ZRTools::GetSdkAppId().toStdString() }), 0);
    ASSERT_TRUE(waitUntil([&data] { return data.IsConnected(); }, 10000));
    CSignalCtrlMsg& hub = Base::CSingleton<CSignalCtrlMsg>::Instance();
    QSignalSpy changed(&hub, &CSignalCtrlMsg::signalVideoQualityChanged);
    QSignalSpy qualityFailed(&hub, &CSignalCtrlMsg::signalVideoQualityChangeFailed);
    QSignalSpy ptzFailed(&hub, &CSignalCtrlMsg::signalPtzControlFailed);
    const auto settle = [] {
        core().singleTaskPool()->waitForDone();
        QCoreApplication::processEvents();
    };
    for (const auto& k : kinds) {
        core().setSelectedWindow(k.cell);
        for (const auto& failure : failures) {
            SCOPED_TRACE(std::string(k.quality) + ", " + failure.name);
            changed.clear();
            qualityFailed.clear();
            ptzFailed.clear();
            const int before = core().videoQualityOf(k.device);
            // The queued reply applies to the next request on this path only.
            ASSERT_TRUE(media->cloud().queueReply(QLatin1String(k.quality), failure.reply));
            // Always asks for a quality other than the current one. If before is HD the request is
            // SD, otherwise HD, including the first pass when before is -1.
            core().slotChangeVideoQuality(before == ZR_VIDEO_QUALITY_HD ? ZR_VIDEO_QUALITY_SD : ZR_VIDEO_QUALITY_HD);
            settle();
            EXPECT_EQ(qualityFailed.count(), 1);
            EXPECT_EQ(changed.count(), 0);
            EXPECT_EQ(core().videoQualityOf(k.device), before);

            ASSERT_TRUE(media->cloud().queueReply(QLatin1String(k.ptz), failure.reply));
            core().slotChangePtz(PTZ_DIRECTION_UP, true, false);
            // Checked without settle(), so the PTZ failure must already be signalled when
            // slotChangePtz returns.
            EXPECT_EQ(ptzFailed.count(), 1);
        }
        qualityFailed.clear();
        ptzFailed.clear();
        // After the failure replies are used up, a real change must signal once. The PTZ release
        // sent next must raise no failure.
        core().slotChangeVideoQuality(ZR_VIDEO_QUALITY_HD);
        core().slotChangePtz(PTZ_DIRECTION_UP, false, false);
        settle();
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(qualityFailed.count(), 0) << k.quality << ": what was taken is no failure";
        EXPECT_EQ(ptzFailed.count(), 0) << k.ptz;
    }
    data.Logout();
}

TEST_F(VnCoreCommandsTest, SecondPlatformCameraBringsItsConfiguredQualityAndALogoutForgetsIt)
{
    // The word the client sends for its best quality is read back as that quality.
    ASSERT_EQ(Base::CSingleton<ZRNetManager>::Instance().setVideoQuality(kZrDevice, ZR_VIDEO_QUALITY_FHD), 0);
    QWidget window;
    window.resize(160, 90);
    window.show();
    core().attachZrWindow(kZrCell, &window);
    core().AttachDeviceAsync(kZrDevice, kZrCell);
    // Waits up to 10 s, and on failure prints the quality that was read.
    EXPECT_TRUE(waitUntil([] { return core().videoQualityOf(kZrDevice) == ZR_VIDEO_QUALITY_FHD; }, 10000))
        << core().videoQualityOf(kZrDevice);
    // The attach made exactly one configuration read.
    EXPECT_EQ(requests("/api/dcs/device/getConfigInfo").size(), 1);

    // A reading of the last session that lands after the log-out is dropped.
    core().StopVideo(kZrCell);
    core().AttachDeviceAsync(kZrDevice, kZrCell);
    core().Logout();
    core().singleTaskPool()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(core().videoQualityOf(kZrDevice), -1);
    // The second attach did request the configuration, so the -1 above shows its late result was
    // discarded after the log-out.
    EXPECT_EQ(requests("/api/dcs/device/getConfigInfo").size(), 2);
}

TEST_F(VnCoreCommandsTest, OnlyOneWindowRecordsAtATime)
{
    // A second-platform cell is recording. Every start is then refused with -1, including a start
    // on that same cell and a playback recording.
    SetLiveRecordState(kZrCell, true);
    for (int cell : { kZrCell, kSdkCell }) {
        core().setSelectedWindow(cell);
        EXPECT_EQ(core().ScreenRecord(true), -1) << cell;
    }
    EXPECT_EQ(core().ScreenRecordPlayBack(true), -1);
    SetLiveRecordState(kZrCell, false);
    SetGlobalRecordState(true);
    // Also refused with no live cell recording, because the global state is set.
    EXPECT_EQ(core().ScreenRecord(true), -1) << "the playback window records";
    EXPECT_TRUE(drainUsage().isEmpty()) << "a refused start is no usage";
    SetGlobalRecordState(false);

    // With nothing recording the start goes to the player, which refuses for want of a stream.
    QSignalSpy records(core().getVideoManager(kSdkCell), &VideoMgrBase::signal_UIPlayRecord);
    // 0 only means the start was handed on. The player's refusal arrives later as a non-zero
    // second argument of signal_UIPlayRecord.
    EXPECT_EQ(core().ScreenRecord(true), 0);
    ASSERT_TRUE(waitUntil([&] { return records.count() > 0; }, 3000));
    EXPECT_NE(records.first().at(1).toInt(), 0);
    EXPECT_FALSE(GetLiveRecordState(kSdkCell));
    EXPECT_EQ(core().ScreenRecord(false), 0);
    // The start and the stop are both counted as usage, even though the player refused the start.
    EXPECT_EQ(drainUsage(), QStringList({ "pcpersonal_live_video", "pcpersonal_live_stop_video" }));
}

TEST_F(VnCoreCommandsTest, SnapshotIsNamedAfterTheDeviceInsideTheCaptureFolder)
{
    QSignalSpy finished(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalScreenShotFinish);
    // The cached name "Door", a dash, the date and time down to milliseconds in the form
    // yyyy_MM_dd-HH_mm_ss_zzz, then ".jpg".
    const QRegularExpression name(QStringLiteral("^Door-\\d{4}_\\d\\d_\\d\\d-\\d\\d_\\d\\d_\\d\\d_\\d{3}\\.jpg$"));
    core().setSelectedWindow(kSdkCell);
    core().slotScreenShot();
    // Counted without waiting, so for the SDK cell the finish signal comes before slotScreenShot
    // returns.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().at(0).toInt(), PLAY_APP_CODE_SCREENSHOT_FAILED) << "nothing plays, so nothing was captured";
    const QFileInfo shot(finished.first().at(1).toString());
    EXPECT_EQ(shot.absolutePath(), captureFolder());
    EXPECT_TRUE(QFileInfo(captureFolder()).isDir()) << "the players write into it but do not make it";
    EXPECT_TRUE(name.match(shot.fileName()).hasMatch()) << shot.fileName().toStdString();

    // A cloud-given name cannot leave the folder.
    cache(kZrDevice, 3, QStringLiteral("../../etc/x"));
    core().setSelectedWindow(kZrCell);
    core().slotScreenShot();
    // Unlike the SDK cell, this cell's finish signal comes later, so the test waits up to 3 s for
    // it.
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 2; }, 3000));
    EXPECT_EQ(finished.last().at(0).toInt(), PLAY_APP_CODE_SCREENSHOT_FAILED);
    const QFileInfo escaped(finished.last().at(1).toString());
    EXPECT_EQ(escaped.absolutePath(), captureFolder());
    // Both failed snapshots still count as usage.
    EXPECT_EQ(drainUsage(), QStringList({ "pcpersonal_live_screenshot", "pcpersonal_live_screenshot" }));
}

TEST_F(VnCoreCommandsTest, AnEmptySelectedCellSaysItTakesNoSnapshotOrRecording)
{
    // A cell with no live info at all; RemoveVideoLiveInfo makes sure of that.
    constexpr int kEmptyCell = 7;
    RemoveVideoLiveInfo(kEmptyCell);
    core().setSelectedWindow(kEmptyCell);
    CSignalCtrlMsg& hub = Base::CSingleton<CSignalCtrlMsg>::Instance();
    QSignalSpy finished(&hub, &CSignalCtrlMsg::signalScreenShotFinish);
    QSignalSpy records(&hub, &CSignalCtrlMsg::signalRecordStatusChange);

    core().slotScreenShot();
    // Returns 0, yet the failure comes through signalRecordStatusChange: a start (true) with a
    // non-zero code.
    EXPECT_EQ(core().ScreenRecord(true), 0);

    ASSERT_EQ(finished.count(), 1);
    EXPECT_NE(finished.first().at(0).toInt(), 0);
    ASSERT_EQ(records.count(), 1);
    EXPECT_TRUE(records.first().at(0).toBool());
    EXPECT_NE(records.first().at(1).toInt(), 0);
    EXPECT_FALSE(GetLiveRecordState(kEmptyCell));
    EXPECT_TRUE(drainUsage().isEmpty()) << "nothing was taken";
}

TEST_F(VnCoreCommandsTest, TalkStopsTheCallOfAnotherCellBeforeTheSelectedOneStarts)
{
    constexpr int kOtherZrCell = 3;
    // A second device of the platform kind, already marked as talking in its own cell.
    cache(QStringLiteral("zr-demo-0002"), 3, QStringLiteral("Stock room"));
    SetLiveDeviceId(kOtherZrCell, QStringLiteral("zr-demo-0002"));
    SetLiveTalkState(kOtherZrCell, true);
    std::mutex mutex;
    std::vector<std::pair<int, std::string>> order;
    for (int cell : { kZrCell, kOtherZrCell }) {
        // Observers run on the workers' threads, so the shared list is guarded by the mutex. Only
        // the two talk operations are recorded, together with the cell they ran for.
        core().getZrVideoManager(cell)->getWorker()->setOperationObserver([&, cell](const char* operation) {
            const std::string op(operation);
            if (op == "StartTalkInternal" || op == "StopTalkInternal") {
                std::lock_guard<std::mutex> lock(mutex);
                order.emplace_back(cell, op);
            }
        });
    }
    // The observers capture this test's locals.
    const std::unique_ptr<void, void (*)(void*)> unobserve(this, [](void*) {
        for (int cell : { kZrCell, kOtherZrCell })
            core().getZrVideoManager(cell)->getWorker()->setOperationObserver({});
    });
    // A microphone is there: what stops the start is the device.
    struct Microphone : IAudioEndpointProbe {
        AudioEndpointState defaultEndpoint(EDataFlow) override { return AudioEndpointState::Active; }
    };
    CMMNotificationClient::SetProbe(std::make_shared<Microphone>());
    QSignalSpy talks(core().getZrVideoManager(kZrCell), &VideoMgrBase::signal_UIPlayTalk);
    core().setSelectedWindow(kZrCell);
    core().slotCall(true);
    // True once any talk signal reports a start (first argument true). Failed or stop reports do
    // not count.
    auto started = [&] {
        for (const QList<QVariant>& talk : talks) {
            if (talk.at(0).toBool())
                return true;
        }
        return false;
    };
    ASSERT_TRUE(waitUntil(started, 5000));
    EXPECT_EQ(talks.last().at(0).toBool(), true);
    EXPECT_EQ(talks.last().at(1).toInt(), -1) << "the device has no talk flag";
    CMMNotificationClient::SetProbe(nullptr);
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto otherStop
            = std::find(order.begin(), order.end(), std::make_pair(kOtherZrCell, std::string("StopTalkInternal")));
        const auto start
            = std::find(order.begin(), order.end(), std::make_pair(kZrCell, std::string("StartTalkInternal")));
        ASSERT_NE(otherStop, order.end());
        ASSERT_NE(start, order.end());
        // The other cell's stop must be recorded before the selected cell's start.
        EXPECT_LT(otherStop - order.begin(), start - order.begin());
    }
}

TEST_F(VnCoreCommandsTest, EventListSoundAndSpeedFollowTheEventListDevicesKind)
{
    core().setPlaybackDevice(kZrDevice, QStringLiteral("Yard"), 1);
    core().singleTaskPool()->waitForDone();
    // The grid now selects an SDK cell. The commands below must still follow the event list's
    // device, not the selection.
    core().setSelectedWindow(kSdkCell); // the grid's selection is of the other kind

    ZRVideoManagerPlus* zr = core().getEventListZrVideoManager();
    // The core keeps the player it made at the first run of this test for the process.
    static const auto calls = std::make_shared<RecordingZRPlayer::Calls>();
    zr->getWorker()->setPlayerFactory([] { return new RecordingZRPlayer(calls); });
    // Starts playback on a local port that is not expected to serve, only so that a player object
    // exists to record calls.
    zr->getWorker()->StartPlaybackInternal(0, 1000, QStringLiteral("http://127.0.0.1:9/none.flv"));
    zr->taskPool()->waitForDone();
    // Throws away the calls made by the start, so each take() below sees only its own command.
    calls->take();
    QSignalSpy sdkMute(core().getEventListVideoManager(), &VideoMgrBase::signal_MuteStatusChanged);

    core().slotMuteStateChange(VnCore::kPlaybackWindow, true);
    EXPECT_TRUE(calls->take().isEmpty()) << "the playback window has no mute command";
    core().slotMuteStateChange(VnCore::kEventListWindow, true);
    EXPECT_EQ(calls->take(), QStringList { "AudioStop" });
    core().slotChangeVolumeEventList(0);
    // A volume of 0 also stops the audio.
    EXPECT_EQ(calls->take(), QStringList { "AudioStop" });

    const struct {
        int speed;
        const char* call;
    } speeds[] = { { 9, "SetSpeed 4" }, { -5, "SetSpeed 0.25" }, { 2, "SetSpeed 1" } };
    for (const auto& c : speeds) {
        EXPECT_EQ(core().slotChangeEventVideoSpeed(c.speed), 0);
        zr->taskPool()->waitForDone();
        const QStringList made = calls->take();
        ASSERT_FALSE(made.isEmpty()) << c.speed;
        // Only the first call is checked; any calls after it are ignored.
        EXPECT_EQ(made.front(), c.call) << c.speed;
    }
    EXPECT_EQ(sdkMute.count(), 0) << "the SDK player of the event list was never asked";
}

// However the client ends (its shut-down before the process goes, or a log-out), a running recording
// of either platform's camera is finished into its MP4 first: no ".part" is left for the next start
// to mend and speak of.
TEST_F(VnCoreCommandsTest, ShutDownAndLogOutFinishTheRunningRecordingIntoItsFile)
{
    // A record folder inside the temporary dir, removed before each case so each case finds only
    // its own file.
    const QString records = QDir(folder.path()).filePath(QStringLiteral("record"));
    Base::CSingleton<VnLocalConfig>::Instance().SetRecordPath(records.toStdString());
    // Lists the files in the record folder that match a pattern. QDir::System is included in the
    // filter as well.
    const auto inRecords = [&](const char* pattern) {
        return QDir(records).entryList({ QLatin1String(pattern) }, QDir::Files | QDir::System);
    };
    QWidget windows[2];
    for (QWidget& window : windows) {
        window.resize(160, 90);
        window.show();
    }
    // The SDK cell gets a window through attachWindow, the second-platform cell through
    // attachZrWindow.
    core().attachWindow(kSdkCell, &windows[0]);
    core().attachZrWindow(kZrCell, &windows[1]);
    // Both device kinds crossed with both ways of ending the client, four cases in all.
    const struct {
        int cell;
        QString device;
        const char* end;
        std::function<void()> endClient;
    } cases[] = {
        { kSdkCell, kSdkDevice, "shut-down", [] { core().UnIntialize(); } },
        { kZrCell, kZrDevice, "shut-down", [] { core().UnIntialize(); } },
        { kSdkCell, kSdkDevice, "log-out", [] { core().Logout(); } },
        { kZrCell, kZrDevice, "log-out", [] { core().Logout(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device.toStdString() + " " + c.end);
        SetUp(); // a log-out forgot the login and the cameras
        QDir(records).removeRecursively();
        core().AttachDeviceAsync(c.device, c.cell);
        // Recording needs a playing stream, so the test waits up to 15 s for it.
        ASSERT_TRUE(waitUntil([&] { return GetLivePlayState(c.cell) == PLAY_STATUS_PLAYING; }, 15000));
        core().setSelectedWindow(c.cell);
        ASSERT_EQ(core().ScreenRecord(true), 0);
        // Waits for exactly one partial file larger than 20000 bytes, so the end below has real
        // data to finish. On timeout it lists every file present.
        ASSERT_TRUE(waitUntil(
            [&] {
                const QStringList parts = inRecords("*.part");
                return parts.size() == 1 && QFileInfo(QDir(records).filePath(parts.front())).size() > 20000;
            },
            10000))
            << inRecords("*").join(' ').toStdString();

        c.endClient();
        // At once: the process may end right after.
        EXPECT_TRUE(inRecords("*.part").isEmpty()) << inRecords("*").join(' ').toStdString();
        const QStringList saved = inRecords("*.mp4");
        ASSERT_EQ(saved.size(), 1) << inRecords("*").join(' ').toStdString();
        EXPECT_GT(QFileInfo(QDir(records).filePath(saved.front())).size(), 20000);
        // An empty recovery list means no file was left for a later start to repair.
        EXPECT_TRUE(vnmedia::RecordingRecovery::recoverFolder(records).isEmpty()) << "the next start mends nothing";
        EXPECT_FALSE(GetLiveRecordState(c.cell));
        // Ends the stream before the next case runs SetUp again.
        core().StopVideo(c.cell);
    }
}

} // namespace
