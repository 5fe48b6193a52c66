#pragma once

#include "CGetDeviceInfo.h"
#include "Context.h"
#include "provider/database/DbRecords.h"
#include "provider/devcenter/DeviceCenter.h"
#include "provider/logbase/CSingleton.h"
#include "provider/logbase/VnTypes.h"
#include "provider/message/IMessage.h"

#include <QAbstractItemView>
#include <QModelIndex>
#include <QMutex>
#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

class DeviceInfoCache;
class MgrDevThumbnail;
class ModelFollow;
class ModelHistory;
class ModelInspection;
class ModelStore;
struct CameraInfo;
struct StruAlarmMsgInfo;

// What the media core does with the play registries when a device's state
// changes; it installs these, the data core only calls them.
struct PlayRegistryHooks {
    std::function<void(const QString& deviceId)> deviceOnline; // replays a device that waits for its return
    std::function<void(const QString& deviceId)> deviceOffline; // marks a registered device as waiting
    std::function<void(const QString& deviceId)> retryZrPlay; // second platform: mark and replay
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

    void setStoreModelTo(QAbstractItemView* view);
    void setFollowModelTo(QAbstractItemView* view);
    void setHistoryModelTo(QAbstractItemView* view);
    void setInspectionModelTo(QAbstractItemView* view);
    ModelStore* storeModel() const { return m_storeModel; }
    ModelHistory* historyModel() const { return m_historyModel; }
    ModelFollow* followModel() const { return m_followModel; }
    ModelInspection* inspectionModel() const { return m_inspectionModel; }
    DeviceInfoCache* deviceFlags() const { return m_deviceFlags.get(); }

    void setCamerasMode(int mode) { m_camerasMode.store(mode); }
    int camerasMode() const { return m_camerasMode.load(); }
    void setCurrentMenuIndex(int index) { m_currentMenuIndex.store(index); }
    int currentMenuIndex() const { return m_currentMenuIndex.load(); }
    void setPlayRegistryHooks(PlayRegistryHooks hooks);
    // The media core's device-picture manager, handed in at start-up as a child of the core.
    void setThumbnailManager(MgrDevThumbnail* manager) { m_thumbnailManager = manager; }
    MgrDevThumbnail* thumbnailManager() const { return m_thumbnailManager; }

    int RequestDownLoadBigFile(std::string url, std::string savePath,
        std::function<void(void* userData, double total, double now)> progress, void* userData);
    void CancelDownLoad();
    void ReleaseDownLoad();

    void retryZrDevicePlay(QString deviceId);
    std::tuple<QString, int> ChangeInspectionDevice() const;
    void updateDeviceList();

    // Device lists, capabilities and renaming.
    void GetDeviceInfo();
    void RefreshDevices();
    void RefreshInspectionTree();
    void AppendInspectionFaceDevices();
    void getCapabilitySet4Devices();
    int ChangeDeviceName(QString deviceId, QString newName);
    void ChangeInspcDevName(QString deviceId, QString newName);
    bool IsZRDevOffline(QString deviceId);
    // True while a capability fetch runs.
    bool isFetchingCapabilities() const;

    // Device-centre and message-service callbacks (their own threads).
    void OnGetDeviceConfig(int code, std::shared_ptr<pel::DeviceConfig> config, void* userData) override;
    void Onlogin(int result) override;
    void OnDeviceStatus(const std::string& deviceId, int status) override;
    void OnKickout(const std::string& text1, const std::string& text2, int64_t number) override;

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
    void fetchSdkDevices();
    void fetchZrDevices();
    void runCapabilityTask();
    void fetchZrCapabilities(const CameraInfo& device, bool* sawFace);
    void applyDeviceConfig(const QString& deviceId, int code, std::shared_ptr<pel::DeviceConfig> config);
    void applyDeviceStatus(const QString& deviceId, int code);
    void removeNamelessDevices();
    PlayRegistryHooks playRegistryHooks() const;

    CGetDeviceInfo* m_worker = nullptr;
    QThread m_thread;
    ModelStore* m_storeModel = nullptr;
    std::atomic<int> m_camerasMode { 0 };
    ModelHistory* m_historyModel = nullptr;
    ModelFollow* m_followModel = nullptr;
    std::unique_ptr<DeviceInfoCache> m_deviceFlags;
    std::atomic<int> m_currentMenuIndex { -1 };
    ModelInspection* m_inspectionModel = nullptr;
    bool m_fetchingCapabilities = false;
    mutable QMutex m_mutex;
    // Whole device-list runs one after another: a run clears the cache and refills it.
    std::mutex m_listMutex;
    mutable std::mutex m_hooksMutex;
    PlayRegistryHooks m_hooks;
    MgrDevThumbnail* m_thumbnailManager = nullptr;
};
