/*
 * Keeps a mutex-guarded map from device id to its player, window and status, plus three replay
 * callbacks set by the owner. Lookups copy entries out under the lock. The replay methods copy
 * their callback under the lock and call it after releasing it, so a callback may call back into
 * the registry without deadlocking. An id must be added before it can be updated or replayed.
 */
#include "DeviceStatusMgrBase.h"

namespace {
constexpr int kWaitingForDevice = 1;
}

void DeviceStatusMgrBase::setReplayHandlers(
    ReplayHandler replaySd, ReplayHandler replayZr, std::function<void()> stopReplay)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replaySd = std::move(replaySd);
    m_replayZr = std::move(replayZr);
    m_stopReplay = std::move(stopReplay);
}

bool DeviceStatusMgrBase::addDevice(QString id, const int& window, void* player, const int& status)
{
    // Empty ids, null players and negative windows are refused; adding an existing id overwrites
    // its entry.
    if (id.isEmpty() || !player || window < 0)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices[id] = Entry { player, window, status };
    return true;
}

bool DeviceStatusMgrBase::removeDevice(QString id)
{
    if (id.isEmpty())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // QMap::remove returns the number removed, so an unknown id gives false.
    return m_devices.remove(id) > 0;
}

bool DeviceStatusMgrBase::updateStatus(QString id, const int& status)
{
    if (!contains(id))
        return false;
    // Only the status changes; player and window are kept from the stored entry.
    Entry current = entry(id);
    current.status = status;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices[id] = current;
    return true;
}

bool DeviceStatusMgrBase::contains(QString id)
{
    if (id.isEmpty())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_devices.contains(id);
}

void DeviceStatusMgrBase::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices.clear();
}

DeviceStatusMgrBase::Entry DeviceStatusMgrBase::entry(const QString& id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_devices.value(id);
}

void DeviceStatusMgrBase::onDeviceOnline(QString id, const int& status)
{
    if (!contains(id))
        return;
    Entry current = entry(id);
    // Only a device whose stored status is 1 is replayed. The new status is stored before the
    // call, so with status 1, onDeviceOnline(id, 2) stores 2 and replays once, and a repeated
    // report then sees 2 and returns.
    if (current.status != kWaitingForDevice)
        return;
    current.status = status;
    ReplayHandler replaySd;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_devices[id] = current;
        replaySd = m_replaySd;
    }
    if (replaySd)
        replaySd(id, current.window);
}

void DeviceStatusMgrBase::replay(QString id)
{
    // Unlike onDeviceOnline, this replays through the other handler whatever the stored status is.
    if (!contains(id))
        return;
    const Entry current = entry(id);
    ReplayHandler replayZr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        replayZr = m_replayZr;
    }
    if (replayZr)
        replayZr(id, current.window);
}

void DeviceStatusMgrBase::stopReplay()
{
    std::function<void()> stop;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        stop = m_stopReplay;
    }
    // With no stop handler set, nothing happens.
    if (stop)
        stop();
}
