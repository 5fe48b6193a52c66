#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>

// Talking to a second-platform device through the voice engine: the
// microphone check, the device's product id and box number (cached in its
// camera info), the call and the hang-up, and the window's talk state.
// Ends (the user's, the stream's, the engine's) take turns.
class ZRDeviceTalk {
public:
    // Product id of a device from the store service; empty when unknown. Blocking.
    using ProductIdLookup = std::function<QString(const QString& deviceId)>;

    ZRDeviceTalk();
    void setProductIdLookup(ProductIdLookup lookup) { m_lookup = std::move(lookup); }

    // 0 when the call runs; PLAY_APP_CODE_NO_MICROPHONE when no microphone can be used;
    // else -1 (no talk flag, no box number, refused call).
    int start(int window, const QString& deviceId);
    // Hangs up the window's call, if one runs: 0, the window talks no more.
    int stop(int window, const QString& deviceId);
    // As stop(); true when a running call was ended here.
    bool end(int window, const QString& deviceId);
    // The engine says the call on `session` ended without a hang-up of ours: true when it
    // was the window's running call, which is over from here on.
    bool endedFromAfar(int window, int session);
    // The application code that tells why the engine ended a call (its reason).
    static int endCause(int reason);
    // The device's call number, or empty when it cannot be called.
    QString boxNumber(const QString& deviceId);
    // Looks up and caches the product id ahead of the first talk.
    void fetchDeviceTalkInfo(const QString& deviceId);

private:
    ProductIdLookup m_lookup;
    std::mutex m_startMutex;
    std::mutex m_endMutex;
    std::atomic<int> m_session { -1 }; // the engine's session of the window's call
};
