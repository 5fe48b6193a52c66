// Device lists of both platforms, capabilities and renaming.
#include "VnDataCore.h"

#include "DeviceInfoCache.h"
#include "DeviceMarks.h"
#include "ModelFollow.h"
#include "ModelHistory.h"
#include "ModelInspection.h"
#include "ModelStore.h"
#include "VnDataCore_p.h"
#include "cloud/LogMask.h"
#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "devicerecords/CameraInfoCache.h"
#include "devicerecords/ZRDeviceAbilitySet.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ZRTools.h"
#include "provider/logbase/LogBase.h"
#include "provider/user/IThirdUserApi.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtConcurrent/QtConcurrentRun>

#include <cstring>
#include <thread>
#include <utility>

namespace {

constexpr char kTag[] = "VnDataCore";
constexpr int kDeviceListAttempts = 3;
constexpr int kDeviceIdBufferSize = 128;

int sdkStatus(const pel::_DeviceInfo& row)
{
    // E.g. available with On gives 1, available with OffByManual gives 7, and anything unavailable
    // or any other word gives 0.
    if (row.availability != "available")
        return 0;
    if (row.statusWord == "OffByManual")
        return 7;
    return row.statusWord == "On" ? 1 : 0;
}

QList<ZR_VIDEO_QUALITY_E> qualitiesOf(const QStringList& words)
{
    QList<ZR_VIDEO_QUALITY_E> qualities;
    // Unknown words are skipped and duplicates kept: [sd, fhd, uhd] gives [0, 2, 2].
    for (const QString& word : words) {
        if (word == QLatin1String("sd"))
            qualities.append(ZR_VIDEO_QUALITY_E(0));
        else if (word == QLatin1String("hd"))
            qualities.append(ZR_VIDEO_QUALITY_E(1));
        else if (word == QLatin1String("fhd") || word == QLatin1String("uhd"))
            qualities.append(ZR_VIDEO_QUALITY_E(2));
    }
    return qualities;
}

// The device id as zero-terminated text in a buffer the configuration answer frees.
char* deviceIdBuffer(const QString& deviceId)
{
    // Zero-filled, so at most 127 id bytes are copied and the last byte always ends the text.
    char* buffer = new char[kDeviceIdBufferSize]();
    const QByteArray id = deviceId.toUtf8();
    std::memcpy(buffer, id.constData(), std::min<size_t>(id.size(), kDeviceIdBufferSize - 1));
    return buffer;
}

} // namespace

void VnDataCore::GetDeviceInfo()
{
    // The result is dropped; callers that need to know whether the session ended use
    // fetchSessionDevices.
    fetchSessionDevices();
}

bool VnDataCore::fetchSessionDevices()
{
    // One fetch at a time; a second caller waits here until the first has replaced the cache.
    std::lock_guard<std::mutex> run(d->m_listMutex);
    VN_LOG_INFO(kTag, "#GetDeviceInfo#");
    // Read before the slow fetches: clearSessionDevices raises it, so a different value afterwards
    // means a log-out happened during them.
    const int session = d->m_session.load();
    const std::vector<CameraInfo> before = GetAllCameraInfo();
    std::vector<CameraInfo> listed;
    // Each platform's list in turn, and whether it came; a platform whose list failed keeps its cameras.
    const std::pair<int, bool> results[] = { { 0, fetchSdkDevices(&listed) }, { 3, fetchZrDevices(&listed) } };
    bool failed = false;
    // The initializers above run in order, SDK list first. E.g. the SDK list fails and the second
    // platform lists 2: listed holds those 2 plus every factory type 0 camera from before.
    for (const auto& [factoryType, fetched] : results) {
        if (fetched)
            continue;
        failed = true;
        for (const CameraInfo& info : before) {
            if (info.factoryType == factoryType)
                listed.push_back(info);
        }
    }
    // In one step: a reader while the lists come (a history row, a play) still finds the cameras.
    ReplaceCameraInfo(listed);
    // After a log-out the fresh lists are thrown away and the cache emptied again, and no
    // capability fetch starts.
    if (session != d->m_session.load()) {
        VN_LOG_INFO(kTag, "the device lists of a session that ended meanwhile are dropped");
        ClearCameraInfo();
        return false;
    }
    if (failed) {
        // Told on the GUI thread, where log-outs happen: one in between drops it.
        onGuiThread([this, session] {
            if (session == d->m_session.load())
                emit signalDeviceListFailed();
        });
    }
    // Capabilities are asked for the cameras just listed; if a run is already under way, one more
    // is queued after it.
    getCapabilitySet4Devices();
    return true;
}

bool VnDataCore::fetchSdkDevices(std::vector<CameraInfo>* listed)
{
    pel::IThirdUserApi* userApi = pel::IThirdUserApi::Instance();
    std::vector<pel::_DeviceInfo> rows;
    bool fetched = false;
    // At most kDeviceListAttempts tries; an empty token is only logged and the call is still made.
    for (int attempt = 0; attempt < kDeviceListAttempts && !fetched; ++attempt) {
        if (userApi->Token().empty())
            VN_LOG_WARN(kTag, "IThirdUserApi::Instance()->Token(), token is empty!");
        const int ret = userApi->GetDeviceList(rows);
        fetched = ret == 0;
        if (fetched)
            break;
        VN_LOG_ERROR(kTag, "IThirdUserApi::Instance()->GetDeviceList error, ret is {}", ret);
        if (ret == pel::SDK_CODE_TOKEN_NOT_EXIST)
            VN_LOG_ERROR(kTag, "IThirdUserApi::Instance()->GetDeviceList, token is not existed!");
        else if (ret == pel::SDK_CODE_TOKEN_EXPIRED)
            VN_LOG_ERROR(kTag, "IThirdUserApi::Instance()->GetDeviceList, token is expired!");
        else if (ret == pel::SDK_CODE_PARAM_ERROR)
            VN_LOG_ERROR(kTag, "IThirdUserApi::Instance()->GetDeviceList, token param error!");
        // Rows from a failed call are cleared, so a later success starts from an empty list.
        rows.clear();
        userApi->RefreshToken();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        // A retry signs in again but starts no list fetch of its own.
        loginFollowUp(false);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }

    // listed is left untouched, so fetchSessionDevices puts the old type 0 cameras back.
    if (!fetched) {
        VN_LOG_ERROR(kTag, "the SDK device list failed; the cameras shown before stay");
        return false;
    }
    VN_LOG_INFO(kTag, "get DeviceList size is: {}", rows.size());
    for (const pel::_DeviceInfo& row : rows) {
        CameraInfo info;
        info.factoryType = 0;
        info.statusText = QString::fromStdString(row.statusWord);
        info.deviceId = QString::fromStdString(row.deviceId);
        info.name = QString::fromStdString(row.name);
        info.cloudDid = QString::fromStdString(row.cloudDid);
        info.sdkText5 = QString::fromStdString(row.text5);
        info.displayId = QString::fromStdString(row.displayId);
        info.availability = QString::fromStdString(row.availability);
        info.reservedText = QString::fromStdString(row.text8);
        info.shareId = QString::fromStdString(row.shareId);
        info.shareStatus = QString::fromStdString(row.shareStatus);
        // 1 only when the share status text is exactly 3.
        info.shareFlag = row.shareStatus == "3" ? 1 : 0;
        info.reservedInt = row.value1;
        info.status = sdkStatus(row);
        // The list carries no capabilities, so they come from the flags cache, which configuration
        // answers and capability reads fill.
        info.supportsFaceDetection = d->m_deviceFlags->isFaceDetect(info.deviceId);
        info.supportsTalk = d->m_deviceFlags->isTalk(info.deviceId);
        info.supportsPtz = d->m_deviceFlags->isPtz(info.deviceId);
        info.cloudStatus = d->m_deviceFlags->cloudStatus(info.deviceId);
        VN_LOG_DEBUG(kTag, "cloudStatus={}", info.cloudStatus);
        VN_LOG_INFO(kTag, "{}",
            QStringLiteral("Kovani:devieName=%1,deviceId=%2,iDeviceStatus=%3,shareStatus=%4")
                .arg(info.name, info.deviceId)
                .arg(info.status)
                .arg(info.shareStatus));
        listed->push_back(info);
    }
    return true;
}

bool VnDataCore::fetchZrDevices(std::vector<CameraInfo>* listed)
{
    QJsonObject reply;
    const int ret = Base::CSingleton<ZRNetManager>::Instance().fetchCameraList(
        Base::CSingleton<ZRHttpData>::Instance().phone(), reply);
    const QJsonValue data = reply.value(QStringLiteral("data"));
    // A non-zero code or a reply without a data array counts as a failed list.
    if (ret != 0 || !data.isArray()) {
        VN_LOG_ERROR(kTag, "getDeviceList error, ret is {}; the cameras shown before stay", ret);
        return false;
    }
    VN_LOG_DEBUG(kTag, "get DeviceList is: {}", LogMask::maskedReply(QJsonDocument(reply).toJson()));
    for (const QJsonValue& value : data.toArray()) {
        const QJsonObject element = value.toObject();
        // Rows without mac_id are skipped, so one bad row does not fail the whole list.
        if (ZRTools::GetJsonString(element, QStringLiteral("mac_id")).isEmpty()) {
            VN_LOG_WARN(kTag, "a device row without mac_id is skipped");
            continue;
        }
        CameraInfo info;
        info.factoryType = 3;
        info.deviceId = ZRTools::GetJsonString(element, QStringLiteral("mac_id"));
        info.name = ZRTools::GetJsonString(element, QStringLiteral("mac_name"));
        // mac_status is kept both as a number and as text.
        info.status = ZRTools::GetJsonInt(element, QStringLiteral("mac_status"));
        info.statusText = ZRTools::GetJsonString(element, QStringLiteral("mac_status"));
        // Shared when share_uid is present and non-zero.
        info.shareFlag = ZRTools::GetJsonInt(element, QStringLiteral("share_uid")) != 0 ? 1 : 0;
        // Unlike the SDK list, cloud status comes from the reply rather than from the flags cache.
        info.cloudStatus = ZRTools::GetJsonInt(element, QStringLiteral("cloud_status"));
        info.jwtoken = ZRTools::GetJsonString(element, QStringLiteral("jwtoken"));
        info.baseUrl = ZRTools::GetJsonString(element, QStringLiteral("baseUrl"));
        info.supportsFaceDetection = d->m_deviceFlags->isFaceDetect(info.deviceId);
        info.supportsTalk = d->m_deviceFlags->isTalk(info.deviceId);
        info.supportsPtz = d->m_deviceFlags->isPtz(info.deviceId);
        VN_LOG_INFO(kTag, "{}",
            QStringLiteral("ZR:devieName=%1,deviceId=%2,iDeviceStatus=%3,iShareDev=")
                .arg(info.name, info.deviceId)
                .arg(info.status));
        VN_LOG_DEBUG(kTag, "hasFaceDetect={}", info.supportsFaceDetection);
        listed->push_back(info);
    }
    return true;
}

void VnDataCore::slotRefreshCameraList()
{
    // The fetch blocks, so it runs on the pool; the signals go to the core's own slots, which are
    // queued and fill the store tree on the core's thread.
    QtConcurrent::run([this] {
        if (!fetchSessionDevices())
            return;
        VN_LOG_INFO(kTag, "mCamerasMode {}", d->m_camerasMode.load());
        if (d->m_camerasMode.load() != 0)
            emit signalFaceDetectionDevList();
        else
            emit signalAppendDevLists();
    });
}

void VnDataCore::RefreshDevices()
{
    // Blocks the caller through both list fetches and the inspection order lookups.
    GetDeviceInfo();
    RefreshInspectionTree();
}

void VnDataCore::clearSessionDevices()
{
    // Raised first, so a fetch or order lookup in flight sees that the session ended.
    ++d->m_session;
    // The next session starts in the full-list mode 0.
    setCamerasMode(0);
    ClearCameraInfo();
    if (d->m_storeModel)
        d->m_storeModel->clear();
    if (d->m_inspectionModel)
        d->m_inspectionModel->clear();
}

void VnDataCore::removeNamelessDevices()
{
    // Removal goes by id, so each nameless camera is gone from the cache and from every list built
    // from it afterwards.
    for (const CameraInfo& info : GetAllCameraInfo()) {
        if (info.name.isEmpty())
            RemoveCameraInfo(info.deviceId);
    }
}

void VnDataCore::slotAppendDevLists()
{
    VN_LOG_INFO(kTag, "slotAppendDevLists");
    if (d->m_storeModel) {
        // Nameless cameras leave the cache before the tree is filled, so they show nowhere.
        removeNamelessDevices();
        d->m_storeModel->AppendItems(d->m_storeModel->index(0, 0), GetAllCameraInfo(), 0);
    }
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalExpandAll();
}

void VnDataCore::slotAppendFaceDetectionDevLists()
{
    if (d->m_storeModel) {
        std::vector<CameraInfo> faceDevices;
        for (const CameraInfo& info : GetAllCameraInfo()) {
            // Nameless cameras are only left out of this list; the cache keeps them.
            if (info.supportsFaceDetection && !info.name.isEmpty())
                faceDevices.push_back(info);
        }
        d->m_storeModel->AppendItems(d->m_storeModel->index(0, 0), faceDevices, 1);
    }
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalExpandAll();
}

bool VnDataCore::RefreshDevicesInBackground(std::function<void()> done)
{
    // exchange gives back the old flag: true means a refresh is running, so nothing starts; the
    // flag is cleared only in the GUI step below.
    if (d->m_backgroundRefresh.exchange(true))
        return false;
    const int session = d->m_session.load();
    // Built on the calling thread because it reads the inspection model; once the session ends it
    // answers false without asking the cloud.
    const PackageOrderLookup lookup = sessionOrderLookup(session);
    QtConcurrent::run([this, session, lookup, done] {
        GetDeviceInfo();
        removeNamelessDevices();
        // The order asks the cloud once per device, so it is found here too.
        auto order = std::make_shared<InspectionOrder>(OrderForInspection(GetAllCameraInfo(), lookup));
        onGuiThread([this, session, order, done] {
            // After a log-out the emptied tree is left alone, but the expand signal and done still
            // run.
            if (d->m_inspectionModel && session == d->m_session.load())
                applyInspectionOrder(*order);
            emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalInspectionListExpandAll();
            // Cleared before done runs, so done itself may start the next refresh.
            d->m_backgroundRefresh.store(false);
            if (done)
                done();
        });
    });
    return true;
}

void VnDataCore::RefreshInspectionTree()
{
    if (d->m_inspectionModel) {
        const int session = d->m_session.load();
        removeNamelessDevices();
        // Blocking: the lookup may ask the cloud once per device on this thread.
        const InspectionOrder order = OrderForInspection(GetAllCameraInfo(), sessionOrderLookup(session));
        // A log-out while the orders were asked for (its notice runs inside a
        // question) leaves the emptied tree as it is.
        if (session == d->m_session.load())
            applyInspectionOrder(order);
    }
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalInspectionListExpandAll();
}

PackageOrderLookup VnDataCore::sessionOrderLookup(int session) const
{
    // Null when there is no inspection model or the model has no lookup.
    const PackageOrderLookup lookup = d->m_inspectionModel ? d->m_inspectionModel->packageOrderLookup() : nullptr;
    if (!lookup)
        return nullptr;
    return [this, session, lookup](const QString& macId) {
        // E.g. a lookup made in session 3 asks the cloud while the session is 3; once a log-out
        // makes it 4, it answers false for every device.
        return session == d->m_session.load() ? lookup(macId) : std::optional<bool>(false);
    };
}

void VnDataCore::applyInspectionOrder(const InspectionOrder& order)
{
    // Callers check the inspection model before calling, so it is not checked here.
    d->m_inspectionModel->rebuild(order, 0);
    // Marks are reset to match the new tree: each ordered device gets a false mark under its
    // display id.
    ClearDeviceMarks();
    for (const CameraInfo& info : order.devices)
        SetDeviceMark(info.displayId, false);
}

void VnDataCore::AppendInspectionFaceDevices()
{
    if (d->m_inspectionModel) {
        removeNamelessDevices();
        std::vector<CameraInfo> faceDevices;
        for (const CameraInfo& info : GetAllCameraInfo()) {
            if (info.supportsFaceDetection)
                faceDevices.push_back(info);
        }
        // All top-level rows are removed before the face devices are built in.
        d->m_inspectionModel->removeChildren(QModelIndex());
        d->m_inspectionModel->rebuild(d->m_inspectionModel->index(0, 0), faceDevices, 0);
    }
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalInspectionListExpandAll();
}

bool VnDataCore::isFetchingCapabilities() const
{
    QMutexLocker lock(&d->m_mutex);
    return d->m_fetchingCapabilities;
}

void VnDataCore::getCapabilitySet4Devices()
{
    {
        QMutexLocker lock(&d->m_mutex);
        // Checked and set under one lock, so two callers never both start a run.
        if (d->m_fetchingCapabilities) {
            // The run under way may have read the cache before a new list filled it; its
            // answers for devices cleared meanwhile are dropped. One more run serves the new list.
            VN_LOG_INFO(kTag, "It is getting Capability Set; once more after it");
            d->m_capabilitiesAgain = true;
            return;
        }
        d->m_fetchingCapabilities = true;
    }
    QtConcurrent::run([this] { runCapabilityTask(); });
}

void VnDataCore::runCapabilityTask()
{
    // Repeats until no request came in during the last run.
    do
        fetchCapabilitiesOnce();
    while (capabilitiesAskedAgain());
}

bool VnDataCore::capabilitiesAskedAgain()
{
    QMutexLocker lock(&d->m_mutex);
    // The request is cleared and the running flag set under the lock that getCapabilitySet4Devices
    // checks. A request arriving after this point sees no run and starts a new task, so it is not
    // lost. Two requests during one run still give only one more run.
    const bool again = std::exchange(d->m_capabilitiesAgain, false);
    d->m_fetchingCapabilities = again;
    return again;
}

void VnDataCore::fetchCapabilitiesOnce()
{
    bool sawFace = false;
    const std::string sdkToken = Base::CSingleton<ZRHttpData>::Instance().sdkToken().toStdString();
    for (const CameraInfo& device : GetAllCameraInfo()) {
        if (device.factoryType == 0) {
            const pel::_DCAuthInfo auth { device.deviceId.toStdString(), sdkToken, device.shareId.toStdString() };
            VN_LOG_INFO(kTag, "deviceId {},shareId {}", device.deviceId, device.shareId);
            // Ownership passes to OnGetDeviceConfig, which frees the buffer; a non-zero return
            // means no answer will come, so it is freed here.
            char* buffer = deviceIdBuffer(device.deviceId);
            if (GetDeviceConfig(auth, buffer, false) != 0)
                delete[] buffer;
            // Its result is not read here.
            GetDeviceType(auth);
        } else if (device.factoryType == 3) {
            // Second-platform devices are read one after another and synchronously on this thread.
            fetchZrCapabilities(device, &sawFace);
        }
    }
    // Only second-platform reads set sawFace; SDK face support arrives later through
    // OnGetDeviceConfig, which appends the face list itself.
    if (sawFace && d->m_camerasMode.load() == 1)
        onGuiThread([this] { slotAppendFaceDetectionDevLists(); });
    // Emitted from the pool thread once every device was asked; SDK configuration answers may
    // still be on their way.
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalDevListRefreshFinish();
}

void VnDataCore::fetchZrCapabilities(const CameraInfo& device, bool* sawFace)
{
    ZRDeviceAbilitySet abilities;
    const int ret = Base::CSingleton<ZRNetManager>::Instance().fetchMacCap(device.deviceId, abilities);
    if (ret != 0) {
        VN_LOG_ERROR(kTag, "fetchZrDeviceMacCap_failed, return_code_is:{},deviceId:{}", ret, device.deviceId);
        // Unread is no "no PTZ": the button stays, and a command the camera cannot follow fails with a tip.
        SetCameraCapabilities(device.deviceId, d->m_deviceFlags->ptzAfterFailedRead(device.deviceId),
            d->m_deviceFlags->isTalk(device.deviceId));
        emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalGotIdNow(device.deviceId);
        return;
    }
    if (abilities.face) {
        // Only ever set true here; a device without face support keeps any earlier mark.
        d->m_deviceFlags->setFaceDetect(device.deviceId, true);
        *sawFace = true;
    }
    // Talk needs both the ccrtc protocol and voice output.
    const bool talk = abilities.talk_protocol == QLatin1String("ccrtc") && abilities.voice_out;
    d->m_deviceFlags->setPtz(device.deviceId, abilities.ptz);
    d->m_deviceFlags->setTalk(device.deviceId, talk);
    // Only the fields fetched here: status and name may have changed since, and a removed device stays removed.
    // The record is what the control bar reads, so the buttons show without a reload.
    SetCameraCapabilities(device.deviceId, abilities.ptz, talk);
    SetCameraVideoQualities(device.deviceId, qualitiesOf(abilities.video_quality));
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalGotIdNow(device.deviceId);
}

int VnDataCore::ChangeDeviceName(QString deviceId, QString newName)
{
    const CameraInfo device = GetCameraInfo(deviceId);
    int result = 0;
    // The rename goes to the platform named by the cached record; the lists are renamed only by
    // slotDeviceNameChange.
    if (device.factoryType == 0) {
        const pel::_DCAuthInfo auth { deviceId.toStdString(),
            Base::CSingleton<ZRHttpData>::Instance().sdkToken().toStdString(), device.shareId.toStdString() };
        result = UpdateDeviceName(auth, newName.toUtf8().toStdString());
    } else if (device.factoryType == 3) {
        result = Base::CSingleton<ZRNetManager>::Instance().renameCamera(deviceId, newName);
    } else {
        // Answering success here would rename the lists while the cloud keeps the old name.
        VN_LOG_WARN(kTag, "no rename for factory type {}", device.factoryType);
        result = kRenameUnsupported;
    }
    // Emitted for every result, kRenameUnsupported included.
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalFinishChangeSetting(result);
    return result;
}

void VnDataCore::slotDeviceNameChange(QString strDeviceId, QString strNewDeviceName)
{
    VN_LOG_INFO(kTag, "slotDeviceNameChange");
    // The inspection tree is not renamed here; ChangeInspcDevName does that.
    if (d->m_followModel)
        d->m_followModel->renameDevice(strDeviceId, strNewDeviceName);
    if (d->m_historyModel)
        d->m_historyModel->renameDevice(strDeviceId, strNewDeviceName);
    if (d->m_storeModel)
        d->m_storeModel->renameDevice(strDeviceId, strNewDeviceName);
    SetCameraName(strDeviceId, strNewDeviceName);
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalVideoInfoChange();
}

void VnDataCore::ChangeInspcDevName(QString deviceId, QString newName)
{
    VN_LOG_INFO(kTag, "slotInspcDevNameChange");
    // Without an inspection model the cache keeps the old name as well.
    if (!d->m_inspectionModel)
        return;
    d->m_inspectionModel->renameDevice(deviceId, newName);
    SetCameraName(deviceId, newName);
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalVideoInfoChange();
}

bool VnDataCore::IsSdkDevOnline(QString deviceId)
{
    std::vector<pel::_DeviceInfo> rows;
    // A fresh, blocking list fetch on each call.
    const int ret = pel::IThirdUserApi::Instance()->GetDeviceList(rows);
    if (ret != 0) {
        VN_LOG_INFO(kTag, "IsSdkDevOnline: no device list, ret {}", ret);
        // A failed fetch reads as not online.
        return false;
    }
    const std::string id = deviceId.toStdString();
    for (const pel::_DeviceInfo& row : rows) {
        // Online means sdkStatus 1, that is available and On; an unlisted device gives false.
        if (row.deviceId == id)
            return sdkStatus(row) == 1;
    }
    return false;
}

bool VnDataCore::IsZRDevOffline(QString deviceId)
{
    QJsonObject reply;
    const int ret = Base::CSingleton<ZRNetManager>::Instance().fetchCameraList(
        Base::CSingleton<ZRHttpData>::Instance().phone(), reply);
    if (ret != 0) {
        VN_LOG_ERROR(kTag, "IsZRDevOffline error, nRet is {}", ret);
        return false;
    }
    VN_LOG_DEBUG(kTag, "get DeviceList is: {}", LogMask::maskedReply(QJsonDocument(reply).toJson()));
    for (const QJsonValue& value : ZRTools::GetJsonArray(reply, QStringLiteral("data"))) {
        const QJsonObject element = value.toObject();
        // True only when a row with this mac_id has mac_status 1; a failed fetch or an unlisted
        // device gives false.
        if (ZRTools::GetJsonString(element, QStringLiteral("mac_id")) == deviceId
            && ZRTools::GetJsonInt(element, QStringLiteral("mac_status")) == 1)
            return true;
    }
    return false;
}
