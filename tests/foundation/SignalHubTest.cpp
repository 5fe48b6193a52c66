/*
 * Fixes the reflected signal lists of the two hubs, CSignalCtrlMsg and VnGrpc, and checks that a
 * signal emitted on a short-lived worker thread reaches a receiver on the main thread only once
 * that thread processes events. The signature checks compare every method the class itself
 * declares, in declaration order, so adding, removing, reordering or retyping a signal fails them.
 * The delivery checks rely on the hub singletons and the receivers living on the main thread, so
 * an emit from another thread is queued and needs processEvents to arrive.
 */
#include "foundation/CSignalCtrlMsg.h"
#include "provider/push/VnGrpc.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QMetaMethod>
#include <QThread>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Starts at methodOffset so that inherited QObject methods are skipped. Any declared method that
// is not a signal, such as a slot or an invokable, is reported as a failure, because each hub is
// expected to hold only signals.
std::vector<QByteArray> signalSignatures(const QMetaObject& meta)
{
    std::vector<QByteArray> result;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        EXPECT_EQ(method.methodType(), QMetaMethod::Signal) << method.methodSignature().constData();
        result.push_back(method.methodSignature());
    }
    return result;
}

void expectSignatures(const QMetaObject& meta, const std::vector<const char*>& expected)
{
    const std::vector<QByteArray> actual = signalSignatures(meta);
    // ASSERT_EQ returns from this helper on a count mismatch, so the loop below never indexes past
    // the shorter vector.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i], QByteArray(expected[i])) << "signal index " << i;
}

// Runs fn on a thread of its own and waits for it.
template <typename Fn> void runOnWorker(Fn fn)
{
    // wait() blocks until fn has returned, so every emit inside fn has finished, and anything it
    // queued is pending for the caller, before this helper returns. Deleting only after wait()
    // means a running QThread is never destroyed.
    QThread* worker = QThread::create(fn);
    worker->start();
    worker->wait();
    delete worker;
}

} // namespace

TEST(SignalHub, EventHubSignalsKeepTheirIndexNameAndTypes)
{
    // Entries are in declaration order and are compared as exact text. The trailing numbers mark
    // indexes so that a "signal index N" failure can be found in the list.
    const std::vector<const char*> expected = {
        "signalSwitchHomeMenu(int)", // 0
        "signalShowLoginWiget()",
        "signalForceUpdate()",
        "signalSelectedVideo(int)",
        "signalSplitScreenModeChange(SPLIT_SCREEN_MODE)",
        "signalGetDeviceSpecificRegion(std::string,VnInt64,VnInt64)", // 5
        "signalScreenShotFinish(VnStatus,QString)",
        "signalGetSectionAndEventListStart()",
        "signalGetSectionAndEventListFinish(SpecificRegionList,SpecificRegionList)",
        "signalZRGetSectionAndEventListFinish(SpecificRegionList,SpecificRegionList)",
        "signalEventListFinish(QString,EventList)", // 10
        "signalThumbnail(QString,QPixmap)",
        "signalClearSectionAndEventLis()",
        "signalResetCalenderDate(QDate)",
        "signalPlaybackAlreadyPlaying()",
        "signalDeviceAlreadyPlayInIndex(int)", // 15
        "signalVideoModeChange(VIDEO_MODE)",
        "signalRecordStatusChange(bool,VnStatus,QString)",
        "signalPlayStatusChange(PLAY_STATUS_E,QVariant)",
        "signalTalkStatusChange(VnBoolean,VnStatus)",
        "signalUIMuteChange(VnBoolean)", // 20
        "signalDeviceAlreadyPlayback()",
        "signalVideoInfoChange()",
        "signalAddHistoryRecord(QString)",
        "signalDelDbData()",
        "sginallUILanDeviceVerifyResult(VnUInt32)", // 25
        "signalLogout()",
        "signalCheckAndSetCurrentPlaybackTime(VnInt64,bool)",
        "signalAddGbDeviceThumbnail(QString)",
        "signalUIHasDeviceRecord()",
        "signalUIOpenAlreadySaveFile(QString,QString)", // 30
        "signalUIOpenDownloadAlreadySaveFile(QString)",
        "signalUIStopAllEnable(bool)",
        "signalChangeSplitScreenVideoSound(bool)",
        "signalAppendLanVerify(QString,QString,QString,QString)",
        "signalSetOsdVisible(VnBoolean)", // 35
        "signalSearchFinish()",
        "signalChangePlaybackUtcOffset(int)",
        "signalShowNetworkNotConnect()",
        "signalDeviceNameChange(QString)",
        "signalChangeVideoQuality(VnBoolean)", // 40
        "signalKickout()",
        "signalKickPassModify()",
        "signalKickoutByDeleted()",
        "signalCameraOSDInfoChanged(QString)",
        "signalMainWindowStateChanged(Qt::WindowStates)", // 45
        "signalDeviceAlarm(QJsonObject)",
        "signalSwitchOrg()",
        "signalSwitchMap()",
        "signalExpandAll()",
        "signalConfigureCoordinates(QString,QString,int,QString,QString)", // 50
        "signalVideoQualityChanged(ZR_VIDEO_QUALITY_E)",
        "signal_zr_supportVideoQualityList(QList<ZR_VIDEO_QUALITY_E>)",
        "signal_changeAppName(QString)",
        "signal_appTabConfigs(QString)",
        "signal_currentDeviceSupport4K(bool)", // 55
        "signal_changeTabTo(int)",
        "signal_pressedEscKey()",
        "signalNeedUpdate()",
        "signal_showGuangboTab(bool)",
        "signalShowDeviceName()", // 60
        "signal_setPlaybackSpeed(VIDEO_SPEED)",
        "signal_move_event()",
        "signal_setDeviceNameLabel(QString)",
        "signalModifyStartTime(qlonglong)",
        "signalShowSettings(std::string,std::string,std::string)", // 65
        "signalShowTips(QString,bool)",
        "signalExit()",
        "signalShowDlgWaiting(int)",
        "signal_zr_UIChangeTimelineDate(VnInt64)",
        "signal_zr_UIChangeTimelineTime(VnInt64)", // 70
        "signal_yunGuangboLoginDidFinished()",
        "signal_recordPlayTime(PLAY_STATUS_E)",
        "signal_showYanganWgt(QString,QString)",
        "signalAlarmWgtClose()",
        "signalFinishChangeSetting(VnStatus)", // 75
        "signalUpdateDeviceName(QString,QString)",
        "signalVoiceButtonMuteChange(bool)",
        "signalNotifyPopVideoTip(bool)",
        "signalClearVideoUI()",
        "signalRefreshDeviceList()", // 80
        "signalDeviceStatusChanged(QString,ZR_DEV_STATUS_E)",
        "signalNotifyControlSetPlayBackVolumn()",
        "signalUpdataDigitalSet()",
        "signalChangeTimeLineGetConnect(bool)",
        "signalChangeStopRecordBtn()", // 85
        "signalInitControlWgt()",
        "signalPlaybackUISetMute()",
        "signalInspectionListExpandAll()",
        "signalClearMemberInfo()",
        "signalGotIdNow(QString)", // 90
        "signalDevListRefreshFinish()",
        "signalNetworkResultCode(int)",
        "signalWindowPlayTime(int,VnInt64)",
        "signalShowCheckUpdateWnd()",
        "signalSectionListFailed(VnInt64)", // 95
        "signalEventMarksFailed()",
        "signalRecordWriteFailed(VnStatus,QString)", // 97
        "signalRecordingsMended()",
        "signalVideoQualityChangeFailed()", // 99
        "signalPtzControlFailed()",
        "signalTalkEnded(VnStatus)", // 101
    };
    const QMetaObject& meta = CSignalCtrlMsg::staticMetaObject;
    // The class name matches only if the class has its own meta-object. Without that,
    // staticMetaObject would be the base's and the signature list would belong to the base.
    EXPECT_STREQ(meta.className(), "CSignalCtrlMsg");
    expectSignatures(meta, expected);
}

TEST(SignalHub, PushHubSignalsKeepTheirIndexNameAndTypes)
{
    const std::vector<const char*> expected = {
        "signalRecvMsg(QString)",
        "signalVnGrpcMsg(int,QString)",
        "signal_loginSucess()",
        "signal_loginFailure(int)",
        "signal_userDidKicked()",
        "signal_cameraOSDInfoChanged(QString)",
        "signal_userPermissionsDidChanged()",
        "signal_DeviceAlarm(QJsonObject)",
        "signal_KickPassModify()",
        "signal_KickoutByDeleted()",
        "signal_ShowAlarm(QMap<QString,QString>,int)",
    };
    EXPECT_STREQ(VnGrpc::staticMetaObject.className(), "VnGrpc");
    expectSignatures(VnGrpc::staticMetaObject, expected);
}

TEST(SignalHub, HubsAreProcessWideSingletons)
{
    // Instance() returns a reference, and equal addresses from two calls show that the same object
    // is handed out each time.
    EXPECT_EQ(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &Base::CSingleton<CSignalCtrlMsg>::Instance());
    EXPECT_EQ(&Base::CSingleton<VnGrpc>::Instance(), &Base::CSingleton<VnGrpc>::Instance());
}

// A receiver that connects by signature text, as the playback pages do, on the GUI thread.
class StatusReceiver : public QObject {
    Q_OBJECT
public:
    QString deviceId;
    // The default differs from the SWITCHED_OFF value emitted below, so a match proves that the
    // slot overwrote it.
    ZR_DEV_STATUS_E status = ZR_DEV_STATUS_OFFLINE;
    // Stays null until the slot has run, which is how the test tells whether delivery has happened
    // yet.
    QThread* thread = nullptr;

public slots:
    void onDeviceStatusChanged(QString id, ZR_DEV_STATUS_E devStatus)
    {
        deviceId = id;
        status = devStatus;
        thread = QThread::currentThread();
    }
};

TEST(SignalHub, DeviceStatusFromWorkerThreadReachesGuiReceiverQueued)
{
    // Queued delivery must copy the enum argument, and the text-based connection looks the type up
    // by this exact name. If the type is unregistered, Qt cannot queue the call and does not
    // deliver it.
    qRegisterMetaType<ZR_DEV_STATUS_E>("ZR_DEV_STATUS_E");
    auto& hub = Base::CSingleton<CSignalCtrlMsg>::Instance();
    StatusReceiver receiver;
    // This is an AutoConnection. Because the emit happens on a thread other than the receiver's,
    // Qt posts the call instead of invoking the slot directly.
    ASSERT_TRUE(QObject::connect(&hub, SIGNAL(signalDeviceStatusChanged(QString, ZR_DEV_STATUS_E)), &receiver,
        SLOT(onDeviceStatusChanged(QString, ZR_DEV_STATUS_E))));

    // The worker has ended when runOnWorker returns, yet the slot has not run: the call is waiting
    // in the main thread's event queue.
    runOnWorker([&hub] { emit hub.signalDeviceStatusChanged("dev-81", ZR_DEV_STATUS_SWITCHED_OFF); });
    EXPECT_EQ(receiver.thread, nullptr) << "delivery must wait for the GUI event loop";

    // processEvents runs the posted call on this thread, which is the application's main thread.
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.deviceId, "dev-81");
    EXPECT_EQ(receiver.status, ZR_DEV_STATUS_SWITCHED_OFF);
    EXPECT_EQ(receiver.thread, QCoreApplication::instance()->thread());
}

TEST(SignalHub, RegionListsCrossThreadsQueuedAsCopies)
{
    // Registered so that the two-list signal can be queued across threads.
    qRegisterMetaType<SpecificRegionList>("SpecificRegionList");
    auto& hub = Base::CSingleton<CSignalCtrlMsg>::Instance();
    QObject context;
    SpecificRegionList gotSections;
    SpecificRegionList gotEvents;
    QThread* deliveredOn = nullptr;
    // The lambda is bound to context, which lives on this thread, so an emit from elsewhere is
    // queued here. Without a context object the functor would run on the emitting thread.
    QObject::connect(&hub, &CSignalCtrlMsg::signalGetSectionAndEventListFinish, &context,
        [&](const SpecificRegionList& sections, const SpecificRegionList& events) {
            gotSections = sections;
            gotEvents = events;
            deliveredOn = QThread::currentThread();
        });

    runOnWorker([&hub] {
        // The list holds shared pointers to SPECIFIC_REGION. The queued call keeps its own copy of
        // the list, so the region with times 1000 and 2000 is still readable after the worker's
        // lists go out of scope.
        SpecificRegionList sections { std::make_shared<SPECIFIC_REGION>() };
        sections[0]->startTime = 1000;
        sections[0]->endTime = 2000;
        SpecificRegionList events;
        emit hub.signalGetSectionAndEventListFinish(sections, events);
        // The worker's lists are gone before the GUI thread sees the signal.
    });
    QCoreApplication::processEvents();

    ASSERT_EQ(gotSections.size(), 1u);
    EXPECT_EQ(gotSections[0]->startTime, 1000);
    EXPECT_EQ(gotSections[0]->endTime, 2000);
    // An empty list crosses the thread boundary as an empty list.
    EXPECT_TRUE(gotEvents.empty());
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
}

TEST(SignalHub, PushedAlarmFromLibraryThreadReachesGuiReceiver)
{
    // QJsonObject is a built-in Qt metatype, so this signal can be queued without any
    // registration.
    auto& push = Base::CSingleton<VnGrpc>::Instance();
    QObject context;
    QJsonObject received;
    QObject::connect(&push, &VnGrpc::signal_DeviceAlarm, &context, [&](const QJsonObject& obj) { received = obj; });

    runOnWorker([&push] { emit push.signal_DeviceAlarm(QJsonObject { { "deviceId", "smoke-1" } }); });
    // Still empty after the worker has finished, which shows the alarm was queued rather than
    // delivered on the emitting thread.
    EXPECT_TRUE(received.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(received.value("deviceId").toString(), "smoke-1");
}

#include "SignalHubTest.moc"
