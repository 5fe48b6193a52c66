#pragma once

#include <QString>

#include <memory>
#include <tuple>

// What the main window and its title bar ask of the media core, of the data
// core's device lists and analytics queue, and of the process. The client
// uses the process-wide cores; a test installs its own before it builds a
// window. Calls come from the GUI thread, fetchDeviceLists from any thread.
class ClientServices {
public:
    virtual ~ClientServices() = default;

    // Starts the device in the grid window; -1 is the selected window.
    virtual void attachDevice(const QString& deviceId, int window) = 0;
    virtual int selectedWindow() = 0;
    virtual void setSelectedWindow(int window) = 0;
    virtual void startPlayback(const QString& deviceId, const QString& deviceName) = 0;
    // Ends talking on the selected window.
    virtual void stopTalk() = 0;
    virtual void stopPlayback() = 0;
    virtual void stopAll() = 0;
    // The layout read back at login: neither stored again nor counted as a usage event.
    virtual void setSplitScreenMode(int mode) = 0;

    // False only when the computer is known to be offline.
    virtual bool isNetworkConnected() = 0;

    // Rebuilds the camera cache from both device lists; blocks until done.
    virtual void fetchDeviceLists() = 0;
    // Re-reads the device lists and rebuilds the device models; blocks until done.
    virtual void refreshDevices() = 0;
    // The inspection list's first camera: its id and factory type, or an empty id and -1.
    virtual std::tuple<QString, int> inspectionCamera() = 0;
    // Queues a usage record of the logged-in user for the analytics sender.
    virtual void recordUsage(const QString& eventId) = 0;

    // Stops every player, logs out of the message service and forgets the login.
    virtual void logout() = 0;

    // Every exit ends here: both cores let go, then the process ends with the code.
    virtual void endProcess(int exitCode) = 0;

    static std::shared_ptr<ClientServices> current();
    // Replaces the process-wide services; none restores the cores.
    static void install(std::shared_ptr<ClientServices> services);
};
