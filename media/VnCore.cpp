/*
 * Starts the provider's libraries and builds one player of each platform per window, then connects
 * them to the core's signal hub. The constructor prepares two one-thread pools. The task pool
 * keeps library calls in order and begins by reading the TLS trust. The mending pool repairs
 * recordings a crash left behind and hands them out through takeMendedRecordings. The fixed-window
 * attach and getter calls dereference players that only createVideoManagers creates, so Initialize
 * must run before them. Grid players report to the hub only while their cell is selected, and the
 * selection fields are read under the selection mutex.
 */
#include "VnCore.h"
#include "MediaModule.h"
#include "VnCore_p.h"

#include "KVDeviceStatusMgr.h"
#include "VideoManagerPlus.h"
#include "ZRDeviceStatusMgr.h"
#include "ZRVideoManagerPlus.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/CloudAnswers.h"
#include "foundation/ZRTools.h"
#include "provider/devcenter/DeviceCenter.h"
#include "provider/logbase/LogBase.h"
#include "provider/mediaengine/RecordingRecovery.h"
#include "provider/message/IMessage.h"
#include "provider/player/IMediaPlayer.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "provider/tls/TlsTrust.h"
#include "provider/update/IUpdate.h"
#include "provider/user/IBaseUserApi.h"

#include <QCoreApplication>
#include <QtConcurrent/QtConcurrentRun>

using namespace mediamodule;

VnCore::VnCore()
    : d(std::make_unique<VnCorePrivate>())
{
    // With one thread, tasks run one after another in the order they were started.
    d->m_singleTaskPool = std::make_unique<QThreadPool>();
    d->m_singleTaskPool->setMaxThreadCount(1);
    // This pool is separate, so mending a large folder does not queue ahead of library tasks on
    // the task pool.
    d->m_mendingPool = std::make_unique<QThreadPool>();
    d->m_mendingPool->setMaxThreadCount(1);
    clearPlayingFlags();
}

VnCore::~VnCore() = default;

void VnCore::Initialize()
{
    VN_LOG_INFO(kTag, "Initialize");
    createVideoManagers();

    // The libraries read their configuration from the etc folder next to the executable, and the
    // path is passed in the local 8-bit encoding.
    const std::string confDir
        = (QCoreApplication::applicationDirPath() + QStringLiteral("/etc/")).toLocal8Bit().toStdString();
    VN_LOG_INFO(kTag, "conf path is: {}", confDir);
    const std::string appId = ZRTools::GetSdkAppId().toLocal8Bit().toStdString();
    const std::string appKey = ZRTools::GetSdkAppKey().toLocal8Bit().toStdString();

    // All five libraries are initialised even when an earlier one fails. Nonzero results are only
    // logged, and Initialize goes on.
    const int userRet = pel::IBaseUserApi::Init(appId, appKey, confDir);
    const int playerRet = pel::IMediaPlayer::Init(appId, appKey, confDir);
    const int messageRet = pel::IMessage::Init(appId, appKey, confDir);
    const int updateRet = pel::IUpdate::Init(appId, appKey, confDir);
    const int centreRet = pel::DeviceCenter::Init(appId, appKey, confDir);
    if (userRet || playerRet || messageRet || updateRet || centreRet) {
        VN_LOG_ERROR(kTag,
            "IThirdUserApi ret is {}, IMediaPlayer ret is {}, IMessage ret is {}, IUpdate ret is {} , DeviceCenter ret "
            "is {}",
            userRet, playerRet, messageRet, updateRet, centreRet);
    }

    // The data core reports device status changes into the play registries.
    PlayRegistryHooks hooks;
    // Online passes status 0 to the first-platform registry; offline passes status 1.
    hooks.deviceOnline
        = [](const QString& id) { Base::CSingleton<KVDeviceStatusMgr>::Instance().onDeviceOnline(id, 0); };
    hooks.deviceOffline
        = [](const QString& id) { Base::CSingleton<KVDeviceStatusMgr>::Instance().updateStatus(id, 1); };
    // The registry of the device's platform knows its cell.
    hooks.retryZrPlay = [](const QString& id) {
        ZRDeviceStatusMgr& registry = Base::CSingleton<ZRDeviceStatusMgr>::Instance();
        // When the second-platform registry's updateStatus returns false, the first-platform
        // registry replays the device instead.
        if (registry.updateStatus(id, 1))
            registry.replay(id);
        else
            Base::CSingleton<KVDeviceStatusMgr>::Instance().replay(id);
    };
    // The hooks are moved in, so the local object is not used again.
    Base::CSingleton<VnDataCore>::Instance().setPlayRegistryHooks(std::move(hooks));
    installReplayHandlers();
    // The first play should not wait while the trusted authorities are read.
    d->m_singleTaskPool->start([] { vn::TlsTrust::prepare(); });
    // Recordings a crash cut short are mended before anything records again.
    const QString recordFolder = QString::fromStdString(Base::CSingleton<VnLocalConfig>::Instance().GetRecordPath());
    // The folder is read on the calling thread and captured by value, so the worker never reads
    // the configuration itself.
    QtConcurrent::run(d->m_mendingPool.get(), [this, recordFolder] {
        const QStringList mended = vnmedia::RecordingRecovery::recoverFolder(recordFolder);
        if (mended.isEmpty())
            return;
        {
            // The mutex guards the list against takeMendedRecordings on another thread. Appending
            // keeps any results a caller has not taken yet.
            QMutexLocker lock(&d->m_mendedMutex);
            d->m_mendedRecordings += mended;
        }
        // The signal is emitted from the mending thread after the lock is released, so a directly
        // connected listener can call takeMendedRecordings without blocking on the same mutex.
        emit hub().signalRecordingsMended();
    });

    connect(&hub(), &CSignalCtrlMsg::signalDeviceStatusChanged, this, &VnCore::onDeviceStatusChanged);
    connect(&hub(), &CSignalCtrlMsg::signalSectionListFailed, this, &VnCore::slotSectionListFailed);
}

QStringList VnCore::takeMendedRecordings()
{
    QMutexLocker lock(&d->m_mendedMutex);
    // std::exchange returns the list and leaves an empty one behind, so a second call with nothing
    // newly mended gets an empty list.
    return std::exchange(d->m_mendedRecordings, QStringList());
}

void VnCore::createVideoManagers()
{
    // Cell i gets one player of each platform, and both vectors are filled in step, so the same
    // index finds the pair in each. The two constructors take index and parent in opposite order.
    for (int i = 0; i < kGridCells; ++i) {
        auto* sdkPlayer = new VideoManagerPlus(i, this);
        auto* zrPlayer = new ZRVideoManagerPlus(this, i);
        connectGridPlayers(i, sdkPlayer, zrPlayer);
        d->m_gridPlayers.push_back(sdkPlayer);
        d->m_gridZrPlayers.push_back(zrPlayer);
    }
    // The fixed windows use -1 and -2, outside the grid range, so getVideoManager refuses them and
    // only their own getters reach them.
    d->m_playbackPlayer = new VideoManagerPlus(kPlaybackWindow, this);
    d->m_playbackZrPlayer = new ZRVideoManagerPlus(this, kPlaybackWindow);
    d->m_eventListPlayer = new VideoManagerPlus(kEventListWindow, this);
    d->m_eventListZrPlayer = new ZRVideoManagerPlus(this, kEventListWindow);
    // Only the first-platform playback player reports the end of its span.
    connect(d->m_playbackPlayer, &VideoManagerPlus::signalPlaybackSpanEnded, this, &VnCore::onPlaybackSpanEnded);
    // The playback bar hears of the playback window's recordings, their ends and failures as well.
    for (VideoMgrBase* player :
        { static_cast<VideoMgrBase*>(d->m_playbackPlayer), static_cast<VideoMgrBase*>(d->m_playbackZrPlayer) })
        connect(player, &VideoMgrBase::signal_UIPlayRecord, &hub(), &CSignalCtrlMsg::signalRecordStatusChange);
    for (VideoManagerPlus* player : { d->m_playbackPlayer, d->m_eventListPlayer })
        connect(player, &VideoManagerPlus::signalCurrentDeviceChanged, this, &VnCore::onPlayerDeviceChanged);
}

void VnCore::onPlaybackSpanEnded()
{
    StopPlayback();
    // The player showed the end before the core stopped it again; the end is what stays shown.
    d->m_playbackPlayer->setPlayStatus(PLAY_STATUS_FINISHED, QVariant());
}

// Only the selected cell's players speak to the hub; the cells listen to their own players.
void VnCore::connectGridPlayers(int index, VideoManagerPlus* sdkPlayer, ZRVideoManagerPlus* zrPlayer)
{
    // A cell that plays again starts its next retries from the first pause; it had failed, so the cloud is back.
    for (VideoMgrBase* player : { static_cast<VideoMgrBase*>(sdkPlayer), static_cast<VideoMgrBase*>(zrPlayer) }) {
        // erase returns how many entries it removed, so CloudAnswers is notified only when the
        // cell was listed as failing. Later PLAYING reports find nothing to erase.
        connect(player, &VideoMgrBase::signal_PlayStatusChanged, this, [this, index](PLAY_STATUS_E status) {
            if (status == PLAY_STATUS_PLAYING && d->m_retryFailures.erase(index) > 0)
                CloudAnswers::notify();
        });
    }
    // The selection is checked when each report arrives, not at connect time, so forwarding
    // follows the selection as it moves. While -1 or -2 is selected the getters return nullptr,
    // the comparison fails, and no grid report reaches the hub.
    auto selectedSdk = [this, sdkPlayer] { return sdkPlayer == getVideoManager(d->m_selectedWindow); };
    auto selectedZr = [this, zrPlayer] { return zrPlayer == getZrVideoManager(d->m_selectedWindow); };

    connect(sdkPlayer, &VideoMgrBase::signal_UIPlayRecord, this,
        [selectedSdk](VnBoolean start, VnStatus status, QString path) {
            if (selectedSdk())
                emit hub().signalRecordStatusChange(start != 0, status, path);
        });
    connect(
        sdkPlayer, &VideoMgrBase::signal_PlayStatusChanged, this, [selectedSdk](PLAY_STATUS_E status, QVariant detail) {
            if (selectedSdk())
                emit hub().signalPlayStatusChange(status, detail);
        });
    connect(sdkPlayer, &VideoMgrBase::signal_UIPlayTalk, this, [selectedSdk](bool start, VnStatus status) {
        if (selectedSdk())
            emit hub().signalTalkStatusChange(start, status);
    });
    connect(sdkPlayer, &VideoMgrBase::signal_MuteStatusChanged, this, [selectedSdk](bool muted) {
        if (selectedSdk())
            emit hub().signalUIMuteChange(muted);
    });

    connect(zrPlayer, &VideoMgrBase::signal_UIPlayRecord, this,
        [selectedZr](VnBoolean start, VnStatus status, QString path) {
            if (selectedZr())
                emit hub().signalRecordStatusChange(start != 0, status, path);
        });
    // Saved-file reports are forwarded from every cell, selected or not.
    connect(zrPlayer, &VideoMgrBase::signal_UIOpenAlreadySaveFile, this,
        [](QString folder, QString thumbnail) { emit hub().signalUIOpenAlreadySaveFile(folder, thumbnail); });
    connect(zrPlayer, &VideoMgrBase::signal_MuteStatusChanged, this, [selectedZr](bool muted) {
        if (selectedZr())
            emit hub().signalUIMuteChange(muted);
    });
    // The report is tagged with the quality session current when it arrives on this thread.
    connect(zrPlayer, &VideoMgrBase::signal_videoQualityChanged, this, [this, selectedZr](ZR_VIDEO_QUALITY_E quality) {
        if (selectedZr())
            noteVideoQuality(getSelectedDeviceId(), quality, d->m_qualitySession.load());
    });
    connect(zrPlayer, &VideoMgrBase::signal_supportVideoQualities, this, [selectedZr](QList<ZR_VIDEO_QUALITY_E> list) {
        if (selectedZr())
            emit hub().signal_zr_supportVideoQualityList(list);
    });
    connect(zrPlayer, &VideoMgrBase::signal_UIPlayTalk, this, [selectedZr](bool start, VnStatus status) {
        if (selectedZr())
            emit hub().signalTalkStatusChange(start, status);
    });
}

bool VnCore::isGridCell(int index, const char* operation)
{
    if (index >= 0 && index < kGridCells)
        return true;
    // Example: -1 and -2 name real windows, so they are refused silently; -3 or 16 are refused and
    // logged.
    if (index < kEventListWindow || index >= kGridCells)
        VN_LOG_WARN(kTag, "{} refused window index {}", operation, index);
    return false;
}

void VnCore::attachWindow(int index, HWND window)
{
    // An index outside the grid gives no player, so the attach is dropped without error.
    if (VideoManagerPlus* player = getVideoManager(index))
        player->AttachWindow(window);
}

void VnCore::attachZrWindow(int index, HWND window)
{
    if (ZRVideoManagerPlus* player = getZrVideoManager(index))
        player->attachWindow(window);
}

void VnCore::attachPlaybackWindow(HWND window)
{
    d->m_playbackPlayer->AttachWindow(window);
}

void VnCore::attachPlaybackZrWindow(HWND window)
{
    d->m_playbackZrPlayer->attachWindow(window);
    // Kind 1 is set for the fixed second-platform windows only; attachZrWindow does not set it for
    // grid cells.
    d->m_playbackZrPlayer->setWindowKind(1);
}

void VnCore::attachEventListWindow(HWND window)
{
    d->m_eventListPlayer->AttachWindow(window);
}

void VnCore::attachEventListZrWindow(HWND window)
{
    d->m_eventListZrPlayer->attachWindow(window);
    d->m_eventListZrPlayer->setWindowKind(1);
}

VideoManagerPlus* VnCore::getVideoManager(int index) const
{
    // The size check also covers calls made before createVideoManagers, while the vector is still
    // empty.
    return isGridCell(index, "getVideoManager") && index < static_cast<int>(d->m_gridPlayers.size())
        ? d->m_gridPlayers[index]
        : nullptr;
}

ZRVideoManagerPlus* VnCore::getZrVideoManager(int index) const
{
    return isGridCell(index, "getZrVideoManager") && index < static_cast<int>(d->m_gridZrPlayers.size())
        ? d->m_gridZrPlayers[index]
        : nullptr;
}

VideoManagerPlus* VnCore::getPlaybackVideoManager() const
{
    return d->m_playbackPlayer;
}

ZRVideoManagerPlus* VnCore::getPlaybackZrVideoManager() const
{
    return d->m_playbackZrPlayer;
}

VideoManagerPlus* VnCore::getEventListVideoManager() const
{
    return d->m_eventListPlayer;
}

ZRVideoManagerPlus* VnCore::getEventListZrVideoManager() const
{
    return d->m_eventListZrPlayer;
}

int VnCore::getSplitScreenMode() const
{
    return d->m_splitMode;
}

bool VnCore::isReplayPending() const
{
    return d->m_replayPending;
}

void VnCore::setReplayPending(bool pending)
{
    d->m_replayPending = pending;
}

QThreadPool* VnCore::singleTaskPool()
{
    return d->m_singleTaskPool.get();
}

VideoManagerPlus* VnCore::getCurrentVideoManager()
{
    // Returns nullptr while the playback or event-list window is the selected one.
    return getVideoManager(getSelectedWindow());
}

ZRVideoManagerPlus* VnCore::getCurrentZrVideoManager()
{
    return getZrVideoManager(getSelectedWindow());
}

QString VnCore::getSelectedDeviceId()
{
    QMutexLocker lock(&d->m_selectionMutex);
    return d->m_currentDeviceId;
}

QString VnCore::getSelectedDeviceName()
{
    // The lock is held across the camera lookup, so the name and the id come from the same
    // selection.
    QMutexLocker lock(&d->m_selectionMutex);
    // A rename since the selection shows at once, in the bar and in the names of saved files.
    CameraInfo info;
    return FindCameraInfo(d->m_currentDeviceId, &info) ? info.name : d->m_currentDeviceName;
}

int VnCore::getSelectedWindow()
{
    QMutexLocker lock(&d->m_selectionMutex);
    return d->m_selectedWindow;
}

QString VnCore::getPlaybackDeviceId()
{
    QMutexLocker lock(&d->m_selectionMutex);
    return d->m_playbackDeviceId;
}
