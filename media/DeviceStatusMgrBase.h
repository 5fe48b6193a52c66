#pragma once

#include <QMap>
#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>

// Which window plays a started device and whether it waits to come back
// (status 1). A device that is not registered is never replayed.
class DeviceStatusMgrBase {
public:
    struct Entry {
        void* player = nullptr; // opaque, never dereferenced
        int32_t window = 0;
        int32_t status = 0;
    };
    using ReplayHandler = std::function<void(const QString& id, int window)>;

    // The core's replay entry points; called with the registry unlocked.
    void setReplayHandlers(ReplayHandler replaySd, ReplayHandler replayZr, std::function<void()> stopReplay);

    bool addDevice(QString id, const int& window, void* player, const int& status);
    bool removeDevice(QString id);
    bool updateStatus(QString id, const int& status);
    bool contains(QString id);
    void clear();
    // Replays a device that waits for its return, once, in its window.
    void onDeviceOnline(QString id, const int& status);
    void replay(QString id);
    void stopReplay();
    Entry entry(const QString& id);

protected:
    DeviceStatusMgrBase() = default;

private:
    std::mutex m_mutex; // a standard one, which ThreadSanitizer sees through
    QMap<QString, Entry> m_devices;
    ReplayHandler m_replaySd;
    ReplayHandler m_replayZr;
    std::function<void()> m_stopReplay;
};
