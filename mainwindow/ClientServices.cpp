/*
 * Forwards each ClientServices call to the process-wide VnCore or VnDataCore, and keeps the
 * services object that current() hands out. current() builds the core-backed object on its first
 * call unless install() put one there first. install() replaces it, and installing none makes the
 * next current() build a fresh core-backed one. Callers that already hold a pointer keep the
 * object they got.
 */
#include "ClientServices.h"

#include "cloud/ZRHttpData.h"
#include "datacore/VnDataCore.h"
#include "media/VnCore.h"
#include "platform/ProcessExit.h"

#include <mutex>

namespace {

class CoreServices : public ClientServices {
public:
    // A window of -1 is passed through unchanged.
    void attachDevice(const QString& deviceId, int window) override { core().AttachDeviceAsync(deviceId, window); }
    int selectedWindow() override { return core().getSelectedWindow(); }
    void setSelectedWindow(int window) override { core().setSelectedWindow(window); }
    void startPlayback(const QString& deviceId, const QString& deviceName) override
    {
        core().setPlaybackDevice(deviceId, deviceName, true);
    }
    void stopTalk() override { core().slotCall(false); }
    void stopPlayback() override { core().StopPlayback(); }
    void stopAll() override { core().StopAll(); }
    void setSplitScreenMode(int mode) override
    {
        core().SetCurrentSplitScreenMode(mode, VnCore::LayoutOrigin::Restored);
    }

    bool isNetworkConnected() override { return core().isNetworkConnected(); }

    void fetchDeviceLists() override { dataCore().GetDeviceInfo(); }
    void refreshDevices() override { dataCore().RefreshDevices(); }
    std::tuple<QString, int> inspectionCamera() override { return dataCore().ChangeInspectionDevice(); }
    void recordUsage(const QString& eventId) override
    {
        // The user id is read when the record is queued, so the record names whoever is logged in
        // at that moment.
        dataCore().PushContext(UsageRecord { { QStringLiteral("type"), QStringLiteral("recordEvent") },
            { QStringLiteral("eventId"), eventId },
            { QStringLiteral("userId"), Base::CSingleton<ZRHttpData>::Instance().phone() } });
    }

    void logout() override { core().Logout(); }

    void endProcess(int exitCode) override
    {
        // The media core is shut down first, then the data core, and only then does the process
        // end.
        core().UnIntialize();
        dataCore().UnInitialize();
        platform::EndProcessNow(exitCode);
    }

private:
    static VnCore& core() { return Base::CSingleton<VnCore>::Instance(); }
    static VnDataCore& dataCore() { return Base::CSingleton<VnDataCore>::Instance(); }
};

// Guards g_services; current() and install() both take it, which lets fetchDeviceLists callers on
// other threads reach current().
std::mutex g_mutex;
std::shared_ptr<ClientServices> g_services;

} // namespace

std::shared_ptr<ClientServices> ClientServices::current()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_services)
        g_services = std::make_shared<CoreServices>();
    return g_services;
}

void ClientServices::install(std::shared_ptr<ClientServices> services)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_services = std::move(services);
}
