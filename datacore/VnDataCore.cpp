/*
 * Runs the core's set-up and teardown, hands its models to views, keeps a few shared settings and
 * does the follow-up after a login. Initialize must run first: it builds the four models and the
 * device-info worker, which lives on the core's own thread and is driven only by signals. Until
 * then every model pointer is null, so each user of one checks it. The login follow-up signs in to
 * the provider's user service, resets the user table, reloads the user's history into the history
 * model and queues a usage event. It may then fetch the device lists on the global pool. Settings
 * read from pool threads are atomics, and the play hooks sit behind a mutex.
 */
#include "VnDataCore.h"

#include "CGetDeviceInfo.h"
#include "DeviceInfoCache.h"
#include "ModelFollow.h"
#include "ModelHistory.h"
#include "ModelInspection.h"
#include "ModelStore.h"
#include "VnDataCore_p.h"
#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ClientVersion.h"
#include "foundation/HttpClient.h"
#include "foundation/ZREventName.h"
#include "foundation/ZRTools.h"
#include "provider/database/FixedText.h"
#include "provider/database/VnDataBase.h"
#include "provider/logbase/LogBase.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "provider/user/IThirdUserApi.h"

#include <QAbstractItemView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>

namespace {

constexpr char kTag[] = "VnDataCore";

} // namespace

VnDataCore::VnDataCore()
    : d(std::make_unique<VnDataCorePrivate>())
{
    // Built here rather than in Initialize, so deviceFlags() returns a non-null cache from
    // construction on, unlike the model getters.
    d->m_deviceFlags = std::make_unique<DeviceInfoCache>();
    d->m_thread.setObjectName(QStringLiteral("VnDataCoreWorker"));
}

VnDataCore::~VnDataCore()
{
    // No provider callback may reach the core while it is taken apart.
    StopMessageService();
    StopDeviceCenter();
    // The direct connection made in Initialize runs the worker's StopNotify on this thread at
    // once, before its thread is asked to quit.
    emit signalStopNotifyGetDeviceInfo();
    d->m_thread.quit();
    d->m_thread.wait();
    // Deleted only after wait() returned, so no slot of the worker can still be running on its
    // thread.
    delete d->m_worker;
}

void VnDataCore::Initialize()
{
    // A second call returns here, so the connections, models and thread start happen once.
    if (d->m_worker)
        return;
    d->m_worker = new CGetDeviceInfo(*this);
    connect(this, &VnDataCore::signalGetDeviceInfo, d->m_worker, &CGetDeviceInfo::NotifyContextInfo);
    // Direct, so StopNotify runs on the emitting thread without waiting for the worker's event
    // loop.
    connect(this, &VnDataCore::signalStopNotifyGetDeviceInfo, d->m_worker, &CGetDeviceInfo::StopNotify,
        Qt::DirectConnection);
    // Moved before the thread starts; from here on, signals to the worker are queued onto that
    // thread.
    d->m_worker->moveToThread(&d->m_thread);

    d->m_storeModel = new ModelStore(this);
    d->m_followModel = new ModelFollow(this);
    d->m_historyModel = new ModelHistory(this);
    d->m_inspectionModel = new ModelInspection(this);
    // The cloud's package orders decide the inspection order and the device the store page opens with.
    d->m_inspectionModel->setPackageOrderLookup([](const QString& macId) {
        // The phone number is read at each call, so the lookup follows whoever is logged in at
        // that moment.
        return Base::CSingleton<ZRNetManager>::Instance().fetchDeviceOrderList(
            macId, Base::CSingleton<ZRHttpData>::Instance().phone());
    });

    // Emitted before start(): the queued call waits in the worker thread's queue and runs as soon
    // as its loop begins.
    emit signalGetDeviceInfo();
    d->m_thread.start(QThread::InheritPriority);
    // Connections are made last, after the models they point at exist.
    initConnect();
}

void VnDataCore::PushUsageEvent(const QString& eventId)
{
    // The user id is the login phone at the time of the call; no duration, device or org fields
    // are set.
    PushContext(
        UsageRecord { { QStringLiteral("type"), QStringLiteral("recordEvent") }, { QStringLiteral("eventId"), eventId },
            { QStringLiteral("userId"), Base::CSingleton<ZRHttpData>::Instance().phone() } });
}

void VnDataCore::UnInitialize()
{
    VN_LOG_INFO(kTag, "UnIntialize");
    // Only quit: the destructor is what waits for the thread and deletes the worker.
    d->m_thread.quit();
}

void VnDataCore::initConnect()
{
    // Registered because these types cross queued connections; signalGetHistory can be emitted on
    // a pool thread during a list retry and reaches the history model on its own thread.
    qRegisterMetaType<StoreTreeItem*>("MODEL_TREE_ITEM<STORE_ITEM_INFO> *");
    qRegisterMetaType<std::vector<StruHistoryInfo>>("std::vector<StruHistoryInfo>");
    connect(this, &VnDataCore::signalGetHistory, d->m_historyModel, &ModelHistory::slotAddHistoryFromDb);
    // Signals to the core's own slots: when emitted from a pool thread they are queued, so the
    // list slots run on the core's thread.
    connect(this, &VnDataCore::signalAppendDevLists, this, &VnDataCore::slotAppendDevLists);
    connect(this, &VnDataCore::signalFaceDetectionDevList, this, &VnDataCore::slotAppendFaceDetectionDevLists);
    connect(this, &VnDataCore::signalRefreshCamerasList, this, &VnDataCore::slotRefreshCameraList);
    auto& hub = Base::CSingleton<CSignalCtrlMsg>::Instance();
    connect(&hub, &CSignalCtrlMsg::signalUpdateDeviceName, this, &VnDataCore::slotDeviceNameChange);
    connect(&hub, &CSignalCtrlMsg::signalAddHistoryRecord, this, &VnDataCore::slotAddHistoryRecord);
    connect(&hub, &CSignalCtrlMsg::signalDelDbData, this, &VnDataCore::slotDelDbData);
}

void VnDataCore::onGuiThread(std::function<void()> fn)
{
    // thread() is the thread the core belongs to; the queued path keeps calls posted from one
    // thread in their order.
    if (QThread::currentThread() == thread())
        fn();
    else
        QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

void VnDataCore::setStoreModelTo(QAbstractItemView* view)
{
    // A null view is ignored; before Initialize the view is given a null model.
    if (view)
        view->setModel(d->m_storeModel);
}

void VnDataCore::setFollowModelTo(QAbstractItemView* view)
{
    if (view)
        view->setModel(d->m_followModel);
}

void VnDataCore::setHistoryModelTo(QAbstractItemView* view)
{
    if (view)
        view->setModel(d->m_historyModel);
}

ModelStore* VnDataCore::storeModel() const
{
    return d->m_storeModel;
}

ModelHistory* VnDataCore::historyModel() const
{
    return d->m_historyModel;
}

ModelFollow* VnDataCore::followModel() const
{
    return d->m_followModel;
}

ModelInspection* VnDataCore::inspectionModel() const
{
    return d->m_inspectionModel;
}

DeviceInfoCache* VnDataCore::deviceFlags() const
{
    return d->m_deviceFlags.get();
}

void VnDataCore::setCamerasMode(int mode)
{
    // Atomic because pool threads read it while the GUI thread sets it; non-zero selects the
    // face-detection lists in updateDeviceList and slotRefreshCameraList.
    d->m_camerasMode.store(mode);
}

int VnDataCore::camerasMode() const
{
    return d->m_camerasMode.load();
}

void VnDataCore::setCurrentMenuIndex(int index)
{
    d->m_currentMenuIndex.store(index);
}

int VnDataCore::currentMenuIndex() const
{
    return d->m_currentMenuIndex.load();
}

void VnDataCore::setThumbnailManager(MgrDevThumbnail* manager)
{
    d->m_thumbnailManager = manager;
}

MgrDevThumbnail* VnDataCore::thumbnailManager() const
{
    return d->m_thumbnailManager;
}

void VnDataCore::setPlayRegistryHooks(PlayRegistryHooks hooks)
{
    std::lock_guard<std::mutex> lock(d->m_hooksMutex);
    // The lock is held only to copy hooks in or out; callers run their copy outside it, so a hook
    // may set new hooks without deadlock.
    d->m_hooks = std::move(hooks);
}

PlayRegistryHooks VnDataCore::playRegistryHooks() const
{
    std::lock_guard<std::mutex> lock(d->m_hooksMutex);
    return d->m_hooks;
}

void VnDataCore::slotLoginSuccess()
{
    loginFollowUp(true);
}

void VnDataCore::loginFollowUp(bool startListFetch)
{
    auto& login = Base::CSingleton<ZRHttpData>::Instance();
    const QString phone = login.phone();
    QJsonObject info { { QStringLiteral("phone"), phone }, { QStringLiteral("appName"), ZRTools::GetAppName() },
        { QStringLiteral("deviceId"), ZRTools::GetComputerId() },
        { QStringLiteral("version"), QString::fromLatin1(vn::kClientVersion) },
        { QStringLiteral("deviceType"), QStringLiteral("PC") }, { QStringLiteral("token"), login.token() } };
    // Serialized before phone and token are overwritten with masked values, so the provider gets
    // the real values while only the logged copy is masked.
    const QByteArray infoText = QJsonDocument(info).toJson(QJsonDocument::Indented);
    info.insert(QStringLiteral("phone"), Base::MaskSecret(phone));
    info.insert(QStringLiteral("token"), Base::MaskSecret(login.token()));
    VN_LOG_INFO(kTag, "Login info is: {}", QJsonDocument(info).toJson(QJsonDocument::Compact));

    pel::IThirdUserApi* userApi = pel::IThirdUserApi::Instance();
    // On a non-zero result the SDK token kept from before stays, and the login below still runs
    // with it.
    const int ret = userApi->Login(infoText.toStdString());
    if (ret != 0) {
        VN_LOG_ERROR(kTag, "IThirdUserApi::Instance()->Login() nRet:{}", ret);
    } else {
        login.setSdkToken(QString::fromStdString(userApi->Token()));
        VN_LOG_INFO(kTag, "IThirdUserApi::Instance()->get token is  {}", Base::MaskSecret(userApi->Token()));
    }

    Login(pel::_LoginInfo { login.sdkToken().toStdString(), ZRTools::GetSdkAppId().toStdString() });

    auto& database = Base::CSingleton<VnDataBase>::Instance();
    // Emptied here and refilled with one row below, so the table holds only the current user.
    database.DeleteUserTable();

    // Whether run at once or queued, the clear reaches the history model before the history signal
    // emitted below.
    onGuiThread([this] {
        if (d->m_historyModel)
            d->m_historyModel->clear();
    });
    std::vector<StruHistoryInfo> history;
    database.QueryAllHistory(phone, history);
    // Nothing is emitted for an empty history, which leaves the model empty.
    if (!history.empty())
        emit signalGetHistory(history);

    _StruUserInfo user;
    vn::WriteFixedText(user.userId, phone);
    // Stored as 1 or 0.
    user.onlinePlatform = Base::CSingleton<VnLocalConfig>::Instance().IsOnlinePlatForm() ? 1 : 0;
    database.InsertUserInfo(user);

    PushUsageEvent(ZREventName::getInstance().pcpersonal_login_success);

    // False when called as a retry from inside a list fetch, which would otherwise start yet
    // another fetch.
    if (!startListFetch)
        return;
    // On the global pool because the fetch blocks; when the session ended meanwhile nothing is
    // emitted.
    QtConcurrent::run([this] {
        if (!fetchSessionDevices())
            return;
        VN_LOG_INFO(kTag, "slotLoginSuccess signalAppendDevLists mCamerasMode={}", d->m_camerasMode.load());
        emit signalAppendDevLists();
    });
}

void VnDataCore::slotAddHistoryRecord(QString aDeviceId)
{
    VN_LOG_INFO(kTag, "slotAddHistoryRecord,aDeviceId:{}", aDeviceId);
    if (aDeviceId.isEmpty()) {
        VN_LOG_WARN(kTag, "Device id empty");
        return;
    }
    // A row without a name would show as an empty card at every later login.
    CameraInfo device;
    if (!FindCameraInfo(aDeviceId, &device) || device.name.isEmpty()) {
        VN_LOG_WARN(kTag, "no name known for {}: no history row", aDeviceId);
        return;
    }
    // Before Initialize the record is dropped.
    if (d->m_historyModel)
        d->m_historyModel->AddHistoryRecord(device);
}

void VnDataCore::slotDelHistoryRecord(QString aDeviceId)
{
    VN_LOG_INFO(kTag, "slotDelHistoryRecord,aDeviceId:{}", aDeviceId);
    if (aDeviceId.isEmpty()) {
        VN_LOG_WARN(kTag, "Device id empty");
        return;
    }
    // A device already gone from the cache still leaves the history by its id.
    CameraInfo device;
    if (!FindCameraInfo(aDeviceId, &device))
        device.deviceId = aDeviceId;
    if (d->m_historyModel)
        d->m_historyModel->DelHistoryRecord(device);
}

void VnDataCore::slotDelDbData()
{
    auto& database = Base::CSingleton<VnDataBase>::Instance();
    // Only the database is emptied; the history model keeps its rows until the next login clears
    // it.
    database.DeleteUserTable();
    database.DeleteAllHistoryData();
}

int VnDataCore::RequestDownLoadBigFile(std::string url, std::string savePath,
    std::function<void(void* userData, double total, double now)> progress, void* userData)
{
    VN_LOG_INFO(kTag, "RequestDownLoadFile");
    // Blocks until the download ends and returns its code; progress is called with userData and
    // the total and current amounts.
    return vn::DownloadFileBlocking(url, savePath, std::move(progress), userData);
}

void VnDataCore::CancelDownLoad()
{
    vn::CancelDownload();
}

void VnDataCore::ReleaseDownLoad()
{
    vn::DownloadStub();
}

void VnDataCore::retryZrDevicePlay(QString deviceId)
{
    // Run from a copy, so the hook executes without the hooks mutex held.
    const PlayRegistryHooks hooks = playRegistryHooks();
    if (hooks.retryZrPlay)
        hooks.retryZrPlay(deviceId);
}

std::tuple<QString, int> VnDataCore::ChangeInspectionDevice() const
{
    // Before Initialize this gives an empty id and -1.
    return d->m_inspectionModel ? d->m_inspectionModel->currentInspectionDevice() : std::make_tuple(QString(), -1);
}

void VnDataCore::updateDeviceList()
{
    VN_LOG_INFO(kTag, "mCamerasMode {}", d->m_camerasMode.load());
    // A non-zero mode shows only face-detection devices; 0 shows all of them.
    if (d->m_camerasMode.load() != 0)
        slotAppendFaceDetectionDevLists();
    else
        slotAppendDevLists();
}
