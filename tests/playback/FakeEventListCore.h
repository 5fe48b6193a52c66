/*
 * Stands in for the media core of the event-list pop-up player. Each action override appends a
 * readable entry, with its arguments formatted in, to one shared call list, so a test can compare
 * the exact sequence of requests. The query overrides answer from public fields that a test fills
 * in beforehand. The two window setters also keep the handle they were given, so a test can check
 * which widget each player draws into. The player getters return whatever pointers the test
 * assigned.
 */
#pragma once

#include "playback/EventListCore.h"

#include <QMap>
#include <QStringList>

// Records what the pop-up player asks of the media core, in order.
class FakeEventListCore : public EventListCore {
public:
    void attachEventListWindow(HWND window) override
    {
        calls << QStringLiteral("attachEventListWindow");
        sdkWindow = window;
    }
    void attachEventListZrWindow(HWND window) override
    {
        calls << QStringLiteral("attachEventListZrWindow");
        zrWindow = window;
    }
    // The entry carries the id and both bounds in milliseconds since the epoch, so an assertion
    // can check the exact range that a start or seek asked for.
    void AttachEventListDevice(const QString& id, qint64 startMs, qint64 endMs) override
    {
        calls << QStringLiteral("AttachEventListDevice(%1,%2,%3)").arg(id).arg(startMs).arg(endMs);
    }
    // The address is appended last, so an empty one leaves a trailing comma, and the tests'
    // expected strings include that comma.
    void AttachZrEventListDevice(const QString& id, qint64 startMs, qint64 endMs, const QString& url) override
    {
        calls << QStringLiteral("AttachZrEventListDevice(%1,%2,%3,%4)").arg(id).arg(startMs).arg(endMs).arg(url);
    }
    void stopEventListVideo() override { calls << QStringLiteral("stopEventListVideo"); }
    void stopEventListZrVideo() override { calls << QStringLiteral("stopEventListZrVideo"); }
    void closeEventListZrVideo() override { calls << QStringLiteral("closeEventListZrVideo"); }
    void slotChangeVolumeEventList(int volume) override { calls << QStringLiteral("volume(%1)").arg(volume); }
    void slotMuteStateChange(int window, bool mute) override
    {
        // The flag is formatted as a number, so tests expect 1 for muted and 0 for sound on.
        calls << QStringLiteral("mute(%1,%2)").arg(window).arg(mute);
    }
    void pausePlay(int type) override { calls << QStringLiteral("pause(%1)").arg(type); }
    void resumePlay(int type) override { calls << QStringLiteral("resume(%1)").arg(type); }
    void changeVideoSpeed(int speed) override { calls << QStringLiteral("speed(%1)").arg(speed); }
    QString getSelectedDeviceId() override { return selectedDevice; }
    // A device the test did not register reports -1.
    int factoryType(const QString& id) override { return types.value(id, -1); }
    int homeMenuId() override { return menu; }
    VideoManagerPlus* eventListPlayer() override { return sdkPlayer; }
    ZRVideoManagerPlus* eventListZrPlayer() override { return zrPlayer; }

    // Every action override appends here in call order; tests clear it between steps so they see
    // only what their own step caused.
    QStringList calls;
    // The windows the players now draw into.
    HWND sdkWindow = nullptr;
    HWND zrWindow = nullptr;
    QString selectedDevice;
    QMap<QString, int> types;
    int menu = 0;
    VideoManagerPlus* sdkPlayer = nullptr;
    ZRVideoManagerPlus* zrPlayer = nullptr;
};
