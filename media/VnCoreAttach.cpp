/*
 * Starts, stops and lays out live video in the cells of the grid, keeping the per-cell playing
 * flags, the stored play rows and the current selection in step. AttachDeviceAsync checks the
 * cell, queues the request while StopAll runs and stops whatever the cell held. It then hands the
 * camera to the second-platform player or the SDK player according to its factory type, stores a
 * row for it and moves the selection to the next free cell. StopVideo undoes this for one cell and
 * StopAll for the whole grid; StopAll then replays the attaches queued while it ran. The selection
 * fields are written under one mutex and the flags under another.
 */
#include "MediaModule.h"
#include "VnCore.h"
#include "VnCore_p.h"

#include "KVDeviceStatusMgr.h"
#include "PlayAppCode.h"
#include "VideoLiveInfo.h"
#include "VideoManagerPlus.h"
#include "ZRDeviceStatusMgr.h"
#include "ZRVideoManagerPlus.h"
#include "cloud/ZRHttpData.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ZREventName.h"
#include "foundation/ZRTools.h"
#include "provider/database/DbRecords.h"
#include "provider/database/FixedText.h"
#include "provider/database/VnDataBase.h"
#include "provider/logbase/LogBase.h"

#include <cstring>

using namespace mediamodule;

namespace {

// Camera status that isDeviceTurnedOff compares GetCameraStatus against.
constexpr int kStatusTurnedOff = 7;
// Size of the heap buffer startSdkPlay hands to GetDeviceConfig, and the bound given to
// WriteFixedText when the device ID is written into it.
constexpr int kConfigBufferSize = 128;

VnDataBase& database()
{
    return Base::CSingleton<VnDataBase>::Instance();
}

// Name from the camera cache, or an empty string when the ID is not cached.
QString cachedName(const QString& deviceId)
{
    CameraInfo info;
    return FindCameraInfo(deviceId, &info) ? info.name : QString();
}

} // namespace

// Phone of the current user, used as the key of the stored play rows and split mode and as the
// user of usage records.
QString VnCore::currentPhone()
{
    return Base::CSingleton<ZRHttpData>::Instance().phone();
}

void VnCore::AttachDeviceAsync(QString deviceId, int index)
{
    VN_LOG_INFO(kTag, "AttachDeviceAsync,deviceId:{}", deviceId);
    // Index -1 stands for the selected cell; any other value must name one of the kGridCells
    // cells. With no grid players there is nothing to index into.
    if (deviceId.isEmpty() || index < -1 || index >= kGridCells || d->m_gridPlayers.empty()) {
        VN_LOG_WARN(kTag, "AttachDeviceAsync refused, deviceId:{}, index:{}", deviceId, index);
        return;
    }
    // While StopAll clears the grid the request is kept with its index as given, and StopAll
    // replays the kept requests afterwards in arrival order.
    if (d->m_stoppingAll) {
        d->m_attachesAfterStop.emplace_back(deviceId, index);
        return;
    }
    int playIndex = -1;
    // A camera already shown in some cell is not attached a second time: for a cell that has not
    // failed, the UI is only told which cell holds it.
    if (FindVideoLiveWindow(deviceId, &playIndex)) {
        if (GetLivePlayState(playIndex) != PLAY_STATUS_ERROR) {
            emit hub().signalDeviceAlreadyPlayInIndex(playIndex);
            return;
        }
        // A cell that shows the camera's failure starts it again where it is, without waiting for its retry.
        cancelReplay(playIndex);
        // The failed cell takes precedence over the requested index: a request for cell 5 of a
        // camera failing in cell 2 restarts it in cell 2.
        index = playIndex;
    } else if (index != -1 && getPlayingFlag(index) && FindVideoLiveWindow(deviceId, &playIndex)) {
        return;
    }
    VN_LOG_INFO(kTag, "IsVideoIsPlaying(aDeviceId, iPlayIndex), aDeviceId:{}, iPlayIndex:{}, iIndex: {}", deviceId,
        playIndex, index);
    // From here on index is a real cell, and -1 becomes the currently selected one.
    if (index == -1)
        index = getSelectedWindow();

    // StopVideo clears the cell first, then the cell is marked as live playback and flagged
    // playing before the new camera starts.
    StopVideo(index);
    SetLivePlaybackFlag(index, 0);
    setPlayingFlag(index, true);

    VN_LOG_INFO(kTag, "AttachDeviceAsync,deviceId:{}", deviceId);
    CameraInfo info;
    FindCameraInfo(deviceId, &info);
    // Every factory type other than the SDK one goes to the second-platform player, and only
    // kFactorySecondPlatform also reads its configured quality. A camera missing from the cache
    // keeps the type of a default CameraInfo.
    if (info.factoryType != kFactorySdk) {
        d->m_gridZrPlayers[index]->play(deviceId);
        if (info.factoryType == kFactorySecondPlatform)
            readConfiguredQuality(deviceId);
    } else {
        const bool turnedOff = isDeviceTurnedOff(deviceId);
        VN_LOG_INFO(kTag, "AttachDeviceAsync,isTurnOff:{}", turnedOff);
        // A switched-off SDK camera is not started: the cell is bound to it and marked playing, so
        // it shows the switched-off status instead of an empty cell.
        if (turnedOff) {
            SetLiveDeviceId(index, deviceId);
            SetLivePlayState(index, true);
            d->m_gridPlayers[index]->setPlayStatus(
                PLAY_STATUS_DEVICE_SWITCHED_OFF, QVariant(PLAY_APP_CODE_DEVICE_SWITCHED_OFF));
        } else {
            startSdkPlay(deviceId, index, info.shareId);
        }
    }

    // Every attach that gets this far, whether switched off or started, is added to the history
    // and stored as this user's play row for the cell.
    emit hub().signalAddHistoryRecord(deviceId);
    insertPlayDeviceRow(deviceId, index);
    // The selection moves to the first free cell after this one, so a run of attaches fills the
    // grid in order; when none is free it stays on this cell.
    const int selected = _FindFreeManager(index);
    selectWindow(selected);
    VN_LOG_INFO(kTag, "_FindFreeManager,m_curVideoIndex:{}, iIndex:{}", selected, index);
    emit hub().signalVideoInfoChange();
}

// Asks the data core for the device's configuration and starts the SDK player. The player is
// started whatever GetDeviceConfig returns.
void VnCore::startSdkPlay(const QString& deviceId, int index, const QString& shareId)
{
    pel::_DCAuthInfo auth;
    auth.deviceId = deviceId.toStdString();
    auth.token = Base::CSingleton<ZRHttpData>::Instance().sdkToken().toStdString();
    auth.shareId = shareId.toStdString();
    // The device centre's answer frees the buffer.
    auto* buffer = new char[kConfigBufferSize];
    vn::WriteFixedText(buffer, kConfigBufferSize, deviceId);
    VN_LOG_INFO(kTag, "GetDeviceConfig,chDevId:{}", buffer);
    if (Base::CSingleton<VnDataCore>::Instance().GetDeviceConfig(auth, buffer, false) != 0)
        delete[] buffer; // not queued, so no answer will come for it
    d->m_gridPlayers[index]->Play(deviceId);
}

// Stores the cell, the device, its factory type and the current split mode for this user. The same
// split mode goes into both the mode and the restore mode.
void VnCore::insertPlayDeviceRow(const QString& deviceId, int index)
{
    StruPlayDeviceInfo row;
    row.cell = index;
    vn::WriteFixedText(row.deviceId, deviceId);
    row.factoryType = GetCameraFactoryType(deviceId);
    row.splitMode = getSplitScreenMode();
    row.restoreSplitMode = getSplitScreenMode();
    database().InsertPlayDeviceInfo(row, currentPhone());
}

// Searches only the visible cells after index. With split mode 3 and index 4 it checks cells 5 to
// 8 and returns the first one not live-playing, else index itself. Earlier cells are not tried, so
// index 8 in a 3x3 layout returns 8.
int VnCore::_FindFreeManager(int index)
{
    for (int i = index + 1; i < d->m_splitMode * d->m_splitMode && i < kGridCells; ++i) {
        if (!IsLivePlaying(i))
            return i;
    }
    return index;
}

// Each ID is attached with -1, so it goes to the selected cell, and AttachDeviceAsync then moves
// the selection on to the next free cell. The stop-all control is disabled for the run and enabled
// again after it.
void VnCore::AttachDeviceList(std::vector<QString> deviceIds)
{
    VN_LOG_INFO(kTag, "AttachDeviceList");
    emit hub().signalUIStopAllEnable(false);
    for (const QString& id : deviceIds) {
        AttachDeviceAsync(id, -1);
        waitProcessingEvents(50, 1);
    }
    emit hub().signalUIStopAllEnable(true);
}

// The stored row is deleted before the device is read. SDK and second-platform devices stop both
// players of the cell; for any other type the SDK player is only set to the stopped status. If
// this cell is selected, its device and name are read again into the selection.
void VnCore::StopVideo(int index)
{
    if (!isGridCell(index, "StopVideo"))
        return;
    database().DeletePlayDeviceInfo(index, currentPhone());
    const QString deviceId = GetVideoLiveDeviceId(index);
    if (deviceId.isEmpty())
        VN_LOG_INFO(kTag, "StopVideo device ID is empty...");
    const int factoryType = GetCameraFactoryType(deviceId);
    if (factoryType == kFactorySdk || factoryType == kFactorySecondPlatform) {
        d->m_gridPlayers[index]->Stop();
        d->m_gridZrPlayers[index]->stop();
    } else {
        d->m_gridPlayers[index]->setPlayStatus(PLAY_STATUS_STOPPED, QVariant());
    }
    setPlayingFlag(index, false);
    if (index == getSelectedWindow())
        selectWindow(index);
    emit hub().signal_setDeviceNameLabel(QString());
}

// Removes the cell's device from the status registry of its platform, and the second-platform
// registry also stops its replay. The players are not touched.
void VnCore::DelVideoPlayer(const int& index)
{
    if (!isGridCell(index, "DelVideoPlayer"))
        return;
    const QString deviceId = GetVideoLiveDeviceId(index);
    if (deviceId.isEmpty()) {
        VN_LOG_INFO(kTag, "StopVideo device ID is empty...");
        return;
    }
    const int factoryType = GetCameraFactoryType(deviceId);
    if (factoryType == kFactorySdk) {
        Base::CSingleton<KVDeviceStatusMgr>::Instance().removeDevice(deviceId);
    } else if (factoryType == kFactorySecondPlatform) {
        ZRDeviceStatusMgr& registry = Base::CSingleton<ZRDeviceStatusMgr>::Instance();
        registry.removeDevice(deviceId);
        registry.stopReplay();
    }
}

void VnCore::StopAll()
{
    VN_LOG_INFO(kTag, "###m_pThreadPoolSingleTask,slotStopAll Start");
    // Stopping a second-platform player waits with the event loop turning. A camera
    // started meanwhile would play on in a cell that the clearing below counts as
    // empty, so it starts once everything is stopped.
    d->m_stoppingAll = true;
    stopEverything();
    d->m_stoppingAll = false;
    std::vector<std::pair<QString, int>> attaches;
    // The queue is swapped into a local, so the member is empty before any replayed attach runs.
    attaches.swap(d->m_attachesAfterStop);
    for (const auto& [deviceId, index] : attaches)
        AttachDeviceAsync(deviceId, index);
}

// Players stop first, then the flags, playback, both registries, this user's stored rows and the
// live infos are cleared, and finally the selection returns to cell 0, which reads that cell after
// the clearing.
void VnCore::stopEverything()
{
    for (VideoManagerPlus* player : d->m_gridPlayers)
        player->Stop();
    for (ZRVideoManagerPlus* player : d->m_gridZrPlayers)
        player->stop();
    clearPlayingFlags();
    StopPlayback();
    Base::CSingleton<KVDeviceStatusMgr>::Instance().clear();
    ZRDeviceStatusMgr& zrRegistry = Base::CSingleton<ZRDeviceStatusMgr>::Instance();
    zrRegistry.stopReplay();
    zrRegistry.clear();
    database().DeletePlayDeviceInfos(currentPhone());
    ClearVideoLiveInfos();
    selectWindow(0);
    emit hub().signalVideoInfoChange();
}

// mode is the number of cells per side and mode*mode must fit in kGridCells, so mode 3 needs at
// least 9 cells. The selection returns to cell 0 on every accepted change.
void VnCore::SetCurrentSplitScreenMode(int mode, LayoutOrigin origin)
{
    if (mode < 1 || mode * mode > kGridCells)
        return;
    VN_LOG_INFO(kTag, "SetCurrentSplitScreenMode mode:{}", mode);
    d->m_splitMode = mode;
    selectWindow(0);
    emit hub().signalSplitScreenModeChange(static_cast<SPLIT_SCREEN_MODE>(mode));
    emit hub().signalVideoInfoChange();
    const QString phone = currentPhone();
    // Set at log-out: there is no user to store the layout for or count it against.
    if (phone.isEmpty() || origin == LayoutOrigin::Restored)
        return;
    database().UpdateSplitScreenMode(mode, phone);
    // A restored layout is neither stored nor counted; a layout from an origin other than User is
    // stored but not counted.
    if (origin != LayoutOrigin::User)
        return;

    const ZREventName& names = ZREventName::getInstance();
    // Indexed by mode - 1, so mode 2 picks the 4-screen event and mode 3 the 9-screen one; only
    // modes 1 to 4 have an entry.
    const QString events[] = { names.pcpersonal_live_1_screen, names.pcpersonal_live_4_screen,
        names.pcpersonal_live_9_screen, names.pcpersonal_live_16_screen };
    Base::CSingleton<VnDataCore>::Instance().PushContext(
        UsageRecord { { QStringLiteral("type"), QStringLiteral("recordEvent") },
            { QStringLiteral("eventId"), events[mode - 1] }, { QStringLiteral("userId"), phone } });
}

void VnCore::setSelectedWindow(int index)
{
    if (isGridCell(index, "setSelectedWindow"))
        selectWindow(index);
}

void VnCore::selectWindow(int index)
{
    // Read before the selection's lock: the registry and the camera cache take locks of their own.
    const QString deviceId = GetVideoLiveDeviceId(index);
    const QString name = cachedName(deviceId);
    // Device, name and index change together under one lock, so a locked read sees all three from
    // the same call.
    QMutexLocker lock(&d->m_selectionMutex);
    d->m_currentDeviceId = deviceId;
    d->m_currentDeviceName = name;
    d->m_selectedWindow = index;
}

void VnCore::onPlayerDeviceChanged(QString deviceId)
{
    // A player that lets its device go hands the bar back to the selected cell.
    if (deviceId.isEmpty())
        selectWindow(getSelectedWindow());
    else
        setCurrentDevice(deviceId);
}

// Changes the shown device and its name but leaves the selected index as it is.
void VnCore::setCurrentDevice(QString deviceId)
{
    const QString name = cachedName(deviceId);
    QMutexLocker lock(&d->m_selectionMutex);
    d->m_currentDeviceId = deviceId;
    d->m_currentDeviceName = name;
}

void VnCore::setPlayingFlag(const int& index, const bool& flag)
{
    if (index < 0 || index >= kGridCells) {
        VN_LOG_WARN(kTag, "VnCore#SetPlayingFlag index : {}", index);
        return;
    }
    QMutexLocker lock(&d->m_flagMutex);
    if (d->m_playingFlags[index] != flag)
        d->m_playingFlags[index] = flag;
}

// Returns false for an index outside the grid, so such a cell reads as not playing.
bool VnCore::getPlayingFlag(const int& index)
{
    if (index < 0 || index >= kGridCells) {
        VN_LOG_WARN(kTag, "VnCore#SetPlayingFlag index : {}", index);
        return false;
    }
    QMutexLocker lock(&d->m_flagMutex);
    return d->m_playingFlags[index];
}

// Zeroing the array under the flag lock sets every cell's flag to false.
void VnCore::clearPlayingFlags()
{
    QMutexLocker lock(&d->m_flagMutex);
    std::memset(d->m_playingFlags, 0, sizeof(d->m_playingFlags));
}

bool VnCore::isDeviceTurnedOff(QString deviceId)
{
    return GetCameraStatus(deviceId) == kStatusTurnedOff;
}
