#pragma once

#include "Context.h"
#include "UsageRecord.h"
#include "provider/database/DbRecords.h"
#include "provider/devcenter/DeviceCenter.h"
#include "provider/logbase/CSingleton.h"
#include "provider/logbase/VnTypes.h"
#include "provider/message/IMessage.h"

#include <QModelIndex>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class DeviceInfoCache;
class MgrDevThumbnail;
class ModelFollow;
class ModelHistory;
class ModelInspection;
class ModelStore;
class QAbstractItemView;
class VnDataCorePrivate;
struct CameraInfo;
struct InspectionOrder;
struct StruAlarmMsgInfo;

// What the media core does with the play registries when a device's state
// changes; it installs these, the data core only calls them.
struct PlayRegistryHooks {
    std::function<void(const QString& deviceId)> deviceOnline; // replays a device that waits for its return
    std::function<void(const QString& deviceId)> deviceOffline; // marks a registered device as waiting
    // A cell's play failed: a second-platform device is marked as waiting; the cell tries again.
    std::function<void(const QString& deviceId)> retryZrPlay;
};

// The process-wide device data core: device models, login follow-up with
// the provider's user and message services, device lists of both
// platforms, the device-centre and message callbacks and the analytics queue.
class VnDataCore : public QObject,
                   public Base::CSingleton<VnDataCore>,
                   public pel::DeviceCenter,
                   public pel::IMessage,
                   public Context<UsageRecord> {
    Q_OBJECT
public:
    ~VnDataCore() override;

    // Builds the models and starts the worker thread; once, on the GUI thread.
    void Initialize();
    // Asks the worker thread to quit without waiting for it.
    void UnInitialize();
    // Queues a usage record of the logged-in user for the analytics sender.
    void PushUsageEvent(const QString& eventId);

    void setStoreModelTo(QAbstractItemView* view);
    void setFollowModelTo(QAbstractItemView* view);
    void setHistoryModelTo(QAbstractItemView* view);
    // Capability and talk marks of the devices; any thread.
    DeviceInfoCache* deviceFlags() const;

    void setCamerasMode(int mode);
    int camerasMode() const;
    void setCurrentMenuIndex(int index);
    int currentMenuIndex() const;
    void setPlayRegistryHooks(PlayRegistryHooks hooks);
    // The media core's device-picture manager, handed in at start-up as a child of the core.
    void setThumbnailManager(MgrDevThumbnail* manager);
    MgrDevThumbnail* thumbnailManager() const;

    int RequestDownLoadBigFile(std::string url, std::string savePath,
        std::function<void(void* userData, double total, double now)> progress, void* userData);
    void CancelDownLoad();
    void ReleaseDownLoad();

    // A cell's play of the device failed: it tries again once the cloud lists the device online.
    void retryZrDevicePlay(QString deviceId);
    std::tuple<QString, int> ChangeInspectionDevice() const;
    void updateDeviceList();

    // Device lists, capabilities and renaming.
    void GetDeviceInfo();
    void RefreshDevices();
    // A log-out: the cameras of the ended session leave the cache and the
    // store and inspection trees, and the trees list all cameras again.
    void clearSessionDevices();
    // RefreshDevices without blocking the caller: the lists are fetched on the
    // global pool and the inspection tree is rebuilt on the GUI thread, which
    // then runs done. False (nothing started) while an earlier one runs.
    bool RefreshDevicesInBackground(std::function<void()> done);
    void RefreshInspectionTree();
    void AppendInspectionFaceDevices();
    void getCapabilitySet4Devices();
    // Renames on the device's own platform (SDK devices and second-platform
    // devices); other kinds have no rename call and get kRenameUnsupported.
    int ChangeDeviceName(QString deviceId, QString newName);
    static constexpr int kRenameUnsupported = -3;
    void ChangeInspcDevName(QString deviceId, QString newName);
    // Whether the platform's device list answers and shows the device online (the first: second platform).
    bool IsZRDevOffline(QString deviceId);
    bool IsSdkDevOnline(QString deviceId);

    // Device-centre and message-service callbacks (their own threads).
    void OnGetDeviceConfig(int code, std::shared_ptr<pel::DeviceConfig> config, void* userData) override;
    void Onlogin(int result) override;
    void OnDeviceStatus(const std::string& deviceId, int status) override;
    void OnKickout(const std::string& text1, const std::string& text2, int64_t number) override;

public: // for tests
    // The models behind the views.
    ModelStore* storeModel() const;
    ModelHistory* historyModel() const;
    ModelFollow* followModel() const;
    ModelInspection* inspectionModel() const;
    // True while a capability fetch runs.
    bool isFetchingCapabilities() const;

signals:
    void signalRefreshCamerasList();
    void signalFaceDetectionDevList();
    void signalAppendDevLists();
    void signalExpandStoreDevNode(QModelIndex aIndex);
    void signalExpandStoreNode(QModelIndex aIndex);
    void signalExpandZrStoreNode(QModelIndex aIndex);
    void signalExpandFollowNode(QModelIndex aIndex);
    void signalExpandPollingNode(QModelIndex aIndex);
    void signalLoginFinish();
    void signalLoginRespErr(std::string resp);
    void signalGetHistory(std::vector<StruHistoryInfo> vecHistory);
    void signalAlarmMessage(std::shared_ptr<StruAlarmMsgInfo> spInfo, bool);
    void signalBindCameraInfoFinish();
    void signalShowNetworkNotConnect();
    void signalCheckUpdate();
    void signalUpdateAlarmView();
    void signalDownloadOperation(QString strSavePath);
    void signal_DevicePackageInfo(VnStatus status, QString deviceId, int fhd);
    void signalUpdateHistoryWidget();
    void signalUnbindDevice(QString aDeviceId);
    void signalUnshareDevice(QString aDeviceId);
    void signalSaveRecord(QString aDeviceId);
    void signalGetDeviceInfo();
    // A platform's device list could not be fetched; its cameras shown before
    // stay. Emitted on the GUI thread, never after the session has ended.
    void signalDeviceListFailed();
    void signalStopNotifyGetDeviceInfo();

public slots:
    void slotLoginSuccess();
    void slotAddHistoryRecord(QString aDeviceId);
    void slotDelHistoryRecord(QString aDeviceId);
    void slotDelDbData();
    void slotDeviceNameChange(QString strDeviceId, QString strNewDeviceName);
    void slotAppendDevLists();
    void slotAppendFaceDetectionDevLists();
    void slotRefreshCameraList();

private:
    friend class Base::CSingleton<VnDataCore>;
    VnDataCore();

    void initConnect();
    // The login follow-up; a retry of the device list runs it without a further list fetch.
    void loginFollowUp(bool startListFetch);
    // Runs fn on the GUI thread: at once when called there, else queued.
    void onGuiThread(std::function<void()> fn);
    // GetDeviceInfo, and false when the session ended meanwhile (its lists are then dropped).
    bool fetchSessionDevices();
    // Appends the platform's cameras to `listed`; false when it gave no usable list.
    bool fetchSdkDevices(std::vector<CameraInfo>* listed);
    bool fetchZrDevices(std::vector<CameraInfo>* listed);
    void runCapabilityTask();
    void fetchCapabilitiesOnce();
    // Whether a fetch was asked for during the run that ends; clears the mark.
    bool capabilitiesAskedAgain();
    void fetchZrCapabilities(const CameraInfo& device, bool* sawFace);
    void applyDeviceConfig(const QString& deviceId, int code, std::shared_ptr<pel::DeviceConfig> config);
    void applyDeviceStatus(const QString& deviceId, int code);
    void removeNamelessDevices();
    void applyInspectionOrder(const InspectionOrder& order);
    // The inspection model's package-order lookup, which asks the cloud nothing
    // once the session has ended; null without a lookup.
    std::function<std::optional<bool>(const QString&)> sessionOrderLookup(int session) const;
    PlayRegistryHooks playRegistryHooks() const;

    const std::unique_ptr<VnDataCorePrivate> d;
};
