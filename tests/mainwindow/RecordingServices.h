#pragma once

#include "foundation/CSignalCtrlMsg.h"
#include "mainwindow/ClientServices.h"

#include <QSemaphore>
#include <QStringList>

#include <atomic>
#include <functional>
#include <tuple>

// Notes what the main window and the title bar ask of the cores, in order, as
// "name(arguments)". The device-list fetch runs on the title bar's pool: it
// is only counted, and waits while the test holds it.
class RecordingServices : public ClientServices {
public:
    void attachDevice(const QString& deviceId, int window) override
    {
        calls << QStringLiteral("attachDevice(%1,%2)").arg(deviceId).arg(window);
    }
    int selectedWindow() override { return selected; }
    void setSelectedWindow(int window) override
    {
        selected = window;
        calls << QStringLiteral("setSelectedWindow(%1)").arg(window);
    }
    void startPlayback(const QString& deviceId, const QString& deviceName) override
    {
        calls << QStringLiteral("startPlayback(%1,%2)").arg(deviceId, deviceName);
    }
    void stopTalk() override { calls << QStringLiteral("stopTalk()"); }
    void stopPlayback() override { calls << QStringLiteral("stopPlayback()"); }
    void stopAll() override { calls << QStringLiteral("stopAll()"); }
    void setSplitScreenMode(int mode) override { calls << QStringLiteral("setSplitScreenMode(%1)").arg(mode); }
    bool isNetworkConnected() override { return online; }
    void fetchDeviceLists() override
    {
        ++fetches;
        if (holdFetch)
            release.acquire();
    }
    void refreshDevices() override
    {
        calls << QStringLiteral("refreshDevices()");
        if (onRefreshDevices)
            onRefreshDevices();
    }
    std::tuple<QString, int> inspectionCamera() override { return inspected; }
    void recordUsage(const QString& eventId) override { usage << eventId; }
    // The media core's log-out ends by telling everyone.
    void logout() override
    {
        calls << QStringLiteral("logout()");
        emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalLogout();
    }
    // The exit runs on a pool thread while the GUI thread waits behind its mask.
    void endProcess(int exitCode) override
    {
        if (onEndProcess)
            onEndProcess();
        calls << QStringLiteral("endProcess(%1)").arg(exitCode);
    }

    QStringList calls;
    QStringList usage;
    int selected = 0;
    bool online = true;
    std::tuple<QString, int> inspected { QString(), -1 };
    std::function<void()> onRefreshDevices;
    std::function<void()> onEndProcess;
    std::atomic<int> fetches { 0 };
    bool holdFetch = false;
    QSemaphore release;
};
